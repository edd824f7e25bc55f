#pragma once
// The "Remote Control" page: the five keys of the remote control, chosen by playing them. While
// the page exists it is the engine's capture target: every key played on the MIDI input shows
// its note name in the field last chosen with a Capture button ("Toggle:" at first). A device
// change on the MIDI page reopens the engine, which then has no capture target, and the page
// does not take it again. Below the keys: whether a patch chosen on the D50 selects its slot
// in the bank window the remote control steps through, and whether a patch played from a bank
// window shows the bank's title and the slot in the D50's tone names.

#include "config/config_page.h"
#include "midi/receiver_registration.h"

#include <array>

class MidiEngine;
class QCheckBox;
class QLineEdit;
class QPushButton;

class Config_Remote : public ConfigPage {
    Q_OBJECT
public:
    // The fields top to bottom.
    enum Key { Toggle, BankUp, BankDown, PatchUp, PatchDown, KeyCount };

    Config_Remote(MidiEngine& engine, ReceiverRegistry& receivers, QWidget* parent = nullptr);
    ~Config_Remote() override;

    void OnOk() override;

    QLineEdit* Field(Key key) const { return m_fields[key]; }
    QPushButton* CaptureButton(Key key) const { return m_captureButtons[key]; }
    Key Destination() const { return m_destination; }
    QCheckBox* FollowProgramBox() const { return m_followProgram; }
    QCheckBox* ToneNameOverlayBox() const { return m_toneNameOverlay; }

private:
    void OnMessage(int message, int wParam);
    void ShowNote(Key key, int note);

    MidiEngine& m_engine;
    std::array<QLineEdit*, KeyCount> m_fields{};
    std::array<QPushButton*, KeyCount> m_captureButtons{};
    // The note each field shows. Stored as numbers, not read back from the names: the names of
    // the lowest octave (C-1 .. B-1, notes 0..11) do not convert back to their notes.
    std::array<int, KeyCount> m_notes{};
    Key m_destination = Toggle;
    QCheckBox* m_followProgram = nullptr;
    QCheckBox* m_toneNameOverlay = nullptr;
    ReceiverRegistration m_registration;
};
