#pragma once
// The "Audition" page: what the Play command plays after sending a patch (a note, a chord or a
// short phrase, its key, velocity and length), whether every change of row plays it ("Play on
// select", for a D50 or D-550 without keys under the player's hands), and the keyboard passed
// through to the D50 ("Keyboard input": none, or any input port but the D50's own). OK stores
// them; the keyboard's port opens or closes at once.

#include "config/config_page.h"

class MidiBackend;
class QCheckBox;
class QComboBox;
class QSpinBox;

class Config_Audition : public ConfigPage {
    Q_OBJECT
public:
    explicit Config_Audition(MidiBackend& backend, QWidget* parent = nullptr);

    void OnOk() override;

    QComboBox* KindList() const { return m_kind; }       // Note, Chord, Phrase
    QComboBox* KeyList() const { return m_key; }         // the 128 note names, C-1 first
    QSpinBox* VelocityBox() const { return m_velocity; } // 1..127
    QSpinBox* LengthBox() const { return m_length; }     // milliseconds
    QCheckBox* PlayOnSelectBox() const { return m_playOnSelect; }
    QComboBox* KeyboardList() const { return m_keyboard; } // "(none)", then the input ports

private:
    QComboBox* m_kind;
    QComboBox* m_key;
    QSpinBox* m_velocity;
    QSpinBox* m_length;
    QCheckBox* m_playOnSelect;
    QComboBox* m_keyboard;
};
