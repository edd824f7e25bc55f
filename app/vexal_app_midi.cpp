// CVexalApp's part in how the program reaches the instrument: Find D50 offered where the D50
// did not answer, and working without an instrument.

#include "app/midi_backend_factory.h"
#include "app/simulated_loopback_backend.h"
#include "app/vexal_app.h"
#include "config/find_d50_command.h"
#include "framework/app_messages.h"
#include "framework/document.h"
#include "framework/document_frame.h"
#include "framework/document_template.h"
#include "midi/backends/switching/switching_backend.h"
#include "midi/controller_port.h"
#include "midi/keyboard_port.h"
#include "midi/midi_failure.h"
#include "settings/settings.h"

#include <QMetaObject>
#include <QObject>

InstrumentReach CVexalApp::Reach() {
    return {*m_engine, *m_backend, *m_receivers, ProbeBackendFactory(),
            [this] { UpdateAllCommandUI(); }};
}

AppMessages::WayOut CVexalApp::FindD50Offer() {
    if (CanFindD50()) {
        return {QStringLiteral("Find D50..."), [this] { RunFindD50(CommandWindow(), Reach()); }};
    }
    return {};
}

QString CVexalApp::StatusNote() const {
    // The simulator's notes are heard as its test signal: say so, lest it pass for the D50.
    return Settings::midi_Simulated()
               ? QStringLiteral("Working without an instrument (notes play a test signal)")
               : QString();
}

SimulatedD50* CVexalApp::StandingInD50() const {
    MidiBackend* backend = m_backend.get();
    if (auto* switching = dynamic_cast<SwitchingBackend*>(backend)) {
        backend = switching->UsesStandIn() ? &switching->StandIn() : nullptr;
    }
    auto* simulated = dynamic_cast<SimulatedLoopbackBackend*>(backend);
    return simulated ? &simulated->D50() : nullptr;
}

StandInPanel CVexalApp::SimulatedPanel() {
    return {[this] { return StandingInD50() != nullptr; },
            [this](bool handshake) {
                SimulatedD50* d50 = StandingInD50();
                if (!d50) {
                    return;
                }
                if (!handshake) {
                    d50->BulkDump();
                    return;
                }
                d50->EnterBulkDump();
                d50->OfferDump();
            },
            [this] {
                if (SimulatedD50* d50 = StandingInD50()) {
                    d50->EnterBulkLoad();
                }
            }};
}

void CVexalApp::FollowSimulatedSetting() {
    // Heard synchronously, before whoever stored the value reopens MIDI: that open already
    // reaches the chosen service.
    if (auto* switching = dynamic_cast<SwitchingBackend*>(m_backend.get())) {
        switching->UseStandIn(Settings::midi_Simulated());
    }
    QMetaObject::invokeMethod(
        m_queue.get(), [this] { RefreshStatusNotes(); }, Qt::QueuedConnection);
}

void CVexalApp::RefreshStatusNotes() {
    for (DocumentTemplate* kind : Templates()) {
        for (Document* document : kind->Documents()) {
            if (DocumentFrame* frame = document->Frame()) {
                frame->RefreshStatusNote();
            }
        }
    }
}

void CVexalApp::FollowControllerPort() {
    // Said, not kept quiet: a controller that edits nothing would look broken otherwise.
    if (!m_controllerPort->Follow(Settings::ctl_InDevice(), Settings::midi_InDevice())) {
        AppMessages::ReportProblem(
            QString::fromStdString(UserSentence(MidiFailure::ControllerInputOpen)));
    }
}

void CVexalApp::FollowKeyboardPort() {
    if (!m_keyboardPort->Follow(Settings::kbd_InDevice(), Settings::midi_InDevice())) {
        AppMessages::ReportProblem(
            QString::fromStdString(UserSentence(MidiFailure::KeyboardInputOpen)));
    }
}
