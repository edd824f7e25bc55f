#pragma once
// The "Audio" page: the audio input the D50's output is connected to, for recording previews
// (a JACK client or an ALSA capture device), a level meter of what arrives on it, and "Test",
// which plays the test note on the D50 and says how loud it arrived, or that nothing did.
// The chosen input is open while the page is shown; OK stores the choice.

#include "audio/audio_source.h"
#include "config/config_page.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class MidiEngine;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class EnginePreviewInstrument;

class Config_Audio : public ConfigPage {
    Q_OBJECT
public:
    using InputLister = std::function<std::vector<std::string>()>;
    using InputOpener =
        std::function<std::unique_ptr<AudioSource>(const std::string& name, std::string& problem)>;

    // The lister and opener are the machine's audio inputs unless a test gives its own.
    explicit Config_Audio(MidiEngine& engine, QWidget* parent = nullptr, InputLister lister = {},
                          InputOpener opener = {});
    ~Config_Audio() override;

    void OnOk() override;

    QComboBox* InputList() const { return m_inputs; }
    QProgressBar* Meter() const { return m_meter; }
    QPushButton* TestButton() const { return m_test; }
    QLabel* Status() const { return m_status; }

    // How long Test holds its note.
    static constexpr int kTestNoteMs = 1000;

private:
    void OpenChosen();
    void ShowLevel();
    void StartTest();
    void EndTest();
    std::string Chosen() const;

    MidiEngine& m_engine;
    InputOpener m_opener;
    QComboBox* m_inputs;
    QProgressBar* m_meter;
    QPushButton* m_test;
    QLabel* m_status;
    QTimer* m_poll;
    std::unique_ptr<AudioSource> m_input;
    bool m_testing = false;
    // The note Test plays, as the recording would (the audition's key and velocity), kept so
    // that its note-off ends the very note it began.
    std::unique_ptr<EnginePreviewInstrument> m_testNote;
    float m_testPeak = 0.0f;
};
