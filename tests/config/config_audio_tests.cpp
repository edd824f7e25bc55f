// The Audio page: the input chosen among those listed, its level, and Test on the D50.

#include "audio/audio_features.h"
#include "config/config_audio.h"
#include "config_fixture.h"
#include "settings/settings.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

// An input whose level the test sets.
class LevelSource : public AudioSource {
public:
    explicit LevelSource(float* level) : m_level(level) {}
    double SampleRate() const override { return 48000; }
    void Begin() override {}
    std::vector<float> End() override { return {}; }
    std::size_t Kept() const override { return 0; }
    std::size_t QuietTail() const override { return 0; }
    float TakePeak() override { return *m_level; }

private:
    float* m_level;
};

class ConfigAudioTest : public ConfigFixture {
protected:
    std::unique_ptr<Config_Audio> Page() {
        return std::make_unique<Config_Audio>(
            engine, nullptr,
            [] {
                return std::vector<std::string>{"JACK: D50 out", "ALSA: hw:1,0"};
            },
            [this](const std::string& name, std::string& problem) -> std::unique_ptr<AudioSource> {
                opened.push_back(name);
                if (name == "ALSA: hw:1,0") {
                    problem = "The audio input \"ALSA: hw:1,0\" could not be opened: busy";
                    return nullptr;
                }
                return std::make_unique<LevelSource>(&level);
            });
    }

    float level = 0.0f;
    std::vector<std::string> opened;
};

TEST_F(ConfigAudioTest, TheStoredInputIsChosenAndOkStoresTheChoice) {
    Settings::Set_audio_Input(QStringLiteral("JACK: D50 out"));
    auto page = Page();
    EXPECT_EQ(page->InputList()->count(), 3); // (none) and the two inputs
    EXPECT_EQ(page->InputList()->currentText(), QStringLiteral("JACK: D50 out"));
    EXPECT_EQ(opened, std::vector<std::string>{"JACK: D50 out"});
    page->InputList()->setCurrentIndex(0);
    EXPECT_FALSE(page->TestButton()->isEnabled());
    page->OnOk();
    EXPECT_EQ(Settings::audio_Input(), QString());
}

TEST_F(ConfigAudioTest, AnInputThatIsNotThereNowStaysTheChoice) {
    Settings::Set_audio_Input(QStringLiteral("JACK: unplugged"));
    auto page = Page();
    EXPECT_EQ(page->InputList()->currentText(), QStringLiteral("JACK: unplugged (not connected)"));
    page->OnOk();
    EXPECT_EQ(Settings::audio_Input(), QStringLiteral("JACK: unplugged"));
}

TEST_F(ConfigAudioTest, AnInputThatDoesNotOpenSaysWhy) {
    auto page = Page();
    page->InputList()->setCurrentIndex(2);
    EXPECT_THAT(page->Status()->text().toStdString(), HasSubstr("could not be opened: busy"));
    EXPECT_FALSE(page->TestButton()->isEnabled());
}

TEST_F(ConfigAudioTest, TheMeterShowsTheLevelAndTestPlaysTheNoteAndSaysHowItArrived) {
    engine.Open();
    Settings::Set_audio_Input(QStringLiteral("JACK: D50 out"));
    auto page = Page();
    level = 0.5f;
    QTest::qWait(120);
    EXPECT_EQ(page->Meter()->value(), -6);

    // The note a recording plays: the audition's key and velocity.
    Settings::Set_audition_Key(64);
    Settings::Set_audition_Velocity(90);
    backend.ClearSent();
    page->TestButton()->click();
    ASSERT_TRUE(backend.WaitForSent(1));
    EXPECT_EQ(backend.Sent().front().bytes, (std::vector<std::uint8_t>{0x90, 64, 90}));
    EXPECT_FALSE(page->TestButton()->isEnabled());
    QTest::qWait(Config_Audio::kTestNoteMs + 200);
    ASSERT_TRUE(backend.WaitForSent(2));
    EXPECT_EQ(backend.Sent()[1].bytes, (std::vector<std::uint8_t>{0x80, 64, 0}));
    EXPECT_EQ(page->Status()->text(), QStringLiteral("The test note arrived at -6 dBFS."));

    level = 0.0f;
    page->TestButton()->click();
    QTest::qWait(Config_Audio::kTestNoteMs + 200);
    EXPECT_THAT(page->Status()->text().toStdString(),
                HasSubstr("o audio arrives: check the D50's output and the input chosen"));
}

} // namespace
