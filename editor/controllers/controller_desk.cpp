#include "editor/controllers/controller_desk.h"

#include "editor/controllers/controller_value.h"
#include "editor/edit_d50_doc.h"
#include "editor/patch_edit_command.h"
#include "midi/midi_engine.h"
#include "midi/receiver_registration.h"
#include "model/param_catalogue.h"
#include "settings/settings.h"

namespace {

const ParamCatalogue& Catalogue() {
    static const ParamCatalogue catalogue;
    return catalogue;
}

int MovementKey(int channel, int controller) {
    return channel * 128 + controller;
}

} // namespace

ControllerDesk::ControllerDesk(MidiEngine& engine, ReceiverRegistry& receivers)
    : m_engine(engine), m_receiver(std::make_unique<ReceiverRegistration>(
                            receivers,
                            [this](int message, int wParam) {
                                if (message == WM_CONTROL_CHANGE) {
                                    OnControlChange(UnpackControlChange(wParam));
                                }
                            })),
      // The assignments are only ever stored together with their count.
      m_settingsListener(
          Settings::AddChangeListener(SettingKeys::ctl_Count, [this] { ReloadAssignments(); })) {
    ReloadAssignments();
    m_engine.SetControllerTarget(m_receiver->Handle());
}

ControllerDesk::~ControllerDesk() {
    Settings::RemoveChangeListener(m_settingsListener);
    if (m_engine.ControllerTarget() == m_receiver->Handle()) {
        m_engine.SetControllerTarget(kNoReceiver);
    }
}

void ControllerDesk::ReloadAssignments() {
    m_assignments = ControllerAssignments::Read();
}

void ControllerDesk::Learn(int index) {
    if (index >= 0 && index < ParamCatalogue::kRows && IsControllable(Catalogue()[index])) {
        m_learning = index;
    }
}

void ControllerDesk::CancelLearning() {
    m_learning = kNotLearning;
}

void ControllerDesk::SetPatchDocument(CEditD50Doc* document) {
    m_document = document;
}

CEditD50Doc* ControllerDesk::PatchDocument() const {
    return m_document.data();
}

void ControllerDesk::SetClock(std::function<Clock::time_point()> clock) {
    m_clock = std::move(clock);
}

void ControllerDesk::OnControlChange(const ControlChange& change) {
    if (m_learning != kNotLearning) {
        const ControllerAssignment assignment{change.channel, change.controller, m_learning,
                                              ControllerMode::Absolute};
        m_learning = kNotLearning;
        ControllerAssignments::Assign(assignment);
        emit Learned(assignment);
        return;
    }
    for (const ControllerAssignment& assignment : m_assignments) {
        if (assignment.channel == change.channel && assignment.controller == change.controller) {
            Play(assignment, change.value);
            return;
        }
    }
}

void ControllerDesk::Play(const ControllerAssignment& assignment, int value) {
    CEditD50Doc* document = m_document;
    if (!document || document->IsComparing()) {
        return;
    }
    const Clock::time_point now = m_clock();
    Movement& movement = m_movements[MovementKey(assignment.channel, assignment.controller)];
    // A pause, or another window, ends the movement: the next value is a step of its own.
    if (movement.session == 0 || movement.document != document ||
        now - movement.last >= kMovementGap) {
        movement.session = PatchEditCommand::NewSession();
        movement.document = document;
    }
    movement.last = now;
    const int index = assignment.byteIndex;
    const int stored =
        ControlledValue(Catalogue()[index], assignment, document->GetByte(index), value);
    document->SetByte(index, stored, movement.session);
}
