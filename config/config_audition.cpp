#include "config/config_audition.h"

#include "config/combo_selection.h"
#include "midi/audition_score.h"
#include "midi/backends/midi_backend.h"
#include "model/param_catalogue.h"
#include "settings/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>

namespace {

constexpr int kNotes = 128;
constexpr int kHighestVelocity = 127;

} // namespace

Config_Audition::Config_Audition(MidiBackend& backend, QWidget* parent)
    : ConfigPage(parent), m_kind(new QComboBox(this)), m_key(new QComboBox(this)),
      m_velocity(new QSpinBox(this)), m_length(new QSpinBox(this)),
      m_playOnSelect(new QCheckBox(QStringLiteral("Play on select"), this)),
      m_keyboard(new QComboBox(this)) {
    m_kind->addItems({QStringLiteral("Note"), QStringLiteral("Chord"), QStringLiteral("Phrase")});
    SelectEntry(m_kind, std::clamp(Settings::audition_Kind(), 0, 2));
    for (int note = 0; note < kNotes; ++note) {
        m_key->addItem(QString::fromStdString(NoteName::FromNumber(note)));
    }
    SelectEntry(m_key, std::clamp(Settings::audition_Key(), 0, kNotes - 1));
    m_velocity->setRange(1, kHighestVelocity);
    m_velocity->setValue(Settings::audition_Velocity());
    m_length->setRange(kShortestAuditionMs, kLongestAuditionMs);
    m_length->setSingleStep(100);
    m_length->setSuffix(QStringLiteral(" ms"));
    m_length->setValue(Settings::audition_Length());
    m_playOnSelect->setChecked(Settings::audition_PlayOnSelect());
    m_playOnSelect->setToolTip(
        QStringLiteral("Plays the test whenever another patch is chosen in a list"));

    m_keyboard->addItem(QStringLiteral("(none)"));
    for (const std::string& name : backend.InputDevices()) {
        m_keyboard->addItem(QString::fromStdString(name));
    }
    SelectEntry(m_keyboard, Settings::kbd_InDevice() + 1);

    auto* thruNote =
        new QLabel(QStringLiteral("The keyboard plays the D50 (or D-550) on its channel. The "
                                  "D50's own input is never passed through."),
                   this);
    thruNote->setWordWrap(true);

    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Play:"), m_kind);
    layout->addRow(QStringLiteral("Key:"), m_key);
    layout->addRow(QStringLiteral("Velocity:"), m_velocity);
    layout->addRow(QStringLiteral("Length:"), m_length);
    layout->addRow(QString(), m_playOnSelect);
    layout->addRow(QStringLiteral("Keyboard input:"), m_keyboard);
    layout->addRow(QString(), thruNote);
}

void Config_Audition::OnOk() {
    Settings::Set_audition_Kind(std::max(0, m_kind->currentIndex()));
    Settings::Set_audition_Key(std::max(0, m_key->currentIndex()));
    Settings::Set_audition_Velocity(m_velocity->value());
    Settings::Set_audition_Length(m_length->value());
    Settings::Set_audition_PlayOnSelect(m_playOnSelect->isChecked());
    // The D50's own input selected here counts as none: it is never passed through.
    const int keyboard = m_keyboard->currentIndex() - 1;
    Settings::Set_kbd_InDevice(keyboard == Settings::midi_InDevice() ? -1 : keyboard);
}
