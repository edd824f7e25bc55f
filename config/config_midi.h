#pragma once
// The "MIDI" page: the input and output devices, the D50's channel, the packet delay and the
// live update frequency, and how bulk transfers run (one way, or with the D50's handshake). A
// device change is stored and takes effect at once (the engine is reopened while the dialog is
// still open); everything else waits for OK.

#include "config/config_page.h"
#include "midi/finder/d50_finder.h"

class MidiBackend;
class MidiEngine;
class QComboBox;
class QLineEdit;
class QPushButton;

class Config_Midi : public ConfigPage {
    Q_OBJECT
public:
    // probeFactory makes the backends Find D50 searches with; without one the button is off.
    Config_Midi(MidiEngine& engine, MidiBackend& backend,
                D50Finder::BackendFactory probeFactory = {}, QWidget* parent = nullptr);

    void OnOk() override;

    QComboBox* InputList() const { return m_inputList; }
    QComboBox* OutputList() const { return m_outputList; }
    QComboBox* ChannelList() const { return m_channelList; }
    QLineEdit* PacketDelayField() const { return m_packetDelay; }
    QLineEdit* UpdateFrequencyField() const { return m_updateFrequency; }
    // "One way" (index 0) or "Handshake" (index 1).
    QComboBox* TransferList() const { return m_transferList; }
    QPushButton* FindButton() const { return m_findButton; }
    // What "Find D50..." does after a D50 was applied: shows its devices and channel here.
    void ShowApplied(const FoundD50& found);

private:
    void Reopen();
    void FindD50();

    MidiEngine& m_engine;
    D50Finder::BackendFactory m_probeFactory;
    QComboBox* m_inputList;
    QComboBox* m_outputList;
    QComboBox* m_channelList;
    QLineEdit* m_packetDelay;
    QLineEdit* m_updateFrequency;
    QComboBox* m_transferList;
    QPushButton* m_findButton;
};
