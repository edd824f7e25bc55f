#include "config/config_remote.h"

#include "midi/midi_engine.h"
#include "model/param_catalogue.h"
#include "settings/settings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Config_Remote::Config_Remote(MidiEngine& engine, ReceiverRegistry& receivers, QWidget* parent)
    : ConfigPage(parent), m_engine(engine),
      m_registration(receivers, [this](int message, int wParam) { OnMessage(message, wParam); }) {
    setWindowTitle(QStringLiteral("Remote Control"));

    const std::array<QString, KeyCount> labels = {
        QStringLiteral("Toggle:"), QStringLiteral("Next Bank:"), QStringLiteral("Prev Bank:"),
        QStringLiteral("Next Patch:"), QStringLiteral("Prev Patch:")};
    const std::array<int, KeyCount> notes = {Settings::rctrl_Toggle(), Settings::rctrl_BankUp(),
                                             Settings::rctrl_BankDown(), Settings::rctrl_PatchUp(),
                                             Settings::rctrl_PatchDown()};

    auto* layout = new QGridLayout(this);
    for (int key = Toggle; key < KeyCount; ++key) {
        auto* field = new QLineEdit(this);
        field->setReadOnly(true);
        auto* capture = new QPushButton(QStringLiteral("Capture"), this);
        capture->setAutoDefault(false);
        layout->addWidget(new QLabel(labels[key], this), key, 0);
        layout->addWidget(field, key, 1);
        layout->addWidget(capture, key, 2);
        m_fields[key] = field;
        m_captureButtons[key] = capture;
        ShowNote(static_cast<Key>(key), notes[key]);
        connect(capture, &QPushButton::clicked, this,
                [this, key] { m_destination = static_cast<Key>(key); });
    }
    m_followProgram = new QCheckBox(
        QStringLiteral("Select the patch chosen on the D50 in the bank window"), this);
    m_followProgram->setChecked(Settings::rctrl_FollowProgram());
    layout->addWidget(m_followProgram, KeyCount, 0, 1, 4);
    m_toneNameOverlay = new QCheckBox(
        QStringLiteral("Show the bank's title and the slot in the D50's tone names"), this);
    m_toneNameOverlay->setChecked(Settings::rctrl_ToneNameOverlay());
    layout->addWidget(m_toneNameOverlay, KeyCount + 1, 0, 1, 4);
    layout->setColumnStretch(3, 1);
    layout->setRowStretch(KeyCount + 2, 1);

    m_engine.SetCaptureTarget(m_registration.Handle());
}

Config_Remote::~Config_Remote() {
    m_engine.SetCaptureTarget(kNoReceiver);
}

void Config_Remote::OnMessage(int message, int wParam) {
    if (message == WM_NOTE_CAPTURED) {
        ShowNote(m_destination, wParam);
    }
}

void Config_Remote::ShowNote(Key key, int note) {
    m_notes[key] = note;
    m_fields[key]->setText(QString::fromStdString(NoteName::FromNumber(note)));
}

void Config_Remote::OnOk() {
    // The engine reads the five keys afresh for every note-on, so they apply from the next note.
    Settings::Set_rctrl_Toggle(m_notes[Toggle]);
    Settings::Set_rctrl_BankUp(m_notes[BankUp]);
    Settings::Set_rctrl_BankDown(m_notes[BankDown]);
    Settings::Set_rctrl_PatchDown(m_notes[PatchDown]);
    Settings::Set_rctrl_PatchUp(m_notes[PatchUp]);
    Settings::Set_rctrl_FollowProgram(m_followProgram->isChecked());
    Settings::Set_rctrl_ToneNameOverlay(m_toneNameOverlay->isChecked());
}
