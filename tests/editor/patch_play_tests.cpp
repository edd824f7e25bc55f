// Play in a patch window of the program: its patch reaches the D50, then the test note on the
// D50's channel; closing the window silences what it played.

#include "tests/editor/editor_fixture.h"

#include "resources/resource_ids.h"
#include "settings/settings.h"

#include <QAction>
#include <QToolBar>

#include <chrono>
#include <thread>

namespace {

class PatchPlayTest : public EditorTest {
protected:
    PatchPlayTest() : EditorTest(Services::Application) {}

    bool HeardCount(std::size_t count) {
        for (int i = 0; i < 500 && d50.Heard().size() < count; ++i) {
            ProcessEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return d50.Heard().size() >= count;
    }
};

TEST_F(PatchPlayTest, PlaySendsThisPatchThenTheChordAndClosingSilences) {
    Settings::Set_audition_Kind(1);
    Settings::Set_audition_Length(5000);
    CEditD50Frame* frame = NewPatchWindow();
    OpenMidi();
    NewPacketsWhenQuiet();
    d50.ForgetHeard();
    d50.ResetCounters();
    ASSERT_NE(frame->findChild<QToolBar*>(QStringLiteral("PlayToolBar")), nullptr);
    QAction* play = frame->Action(cmd::kPlay);
    ASSERT_NE(play, nullptr);
    frame->UpdateCommandUI();
    ASSERT_TRUE(play->isEnabled());
    play->trigger();
    ASSERT_TRUE(HeardCount(3));
    const auto heard = d50.Heard();
    EXPECT_EQ(heard[0].bytes, (std::vector<std::uint8_t>{0x90, 60, 100}));
    EXPECT_EQ(heard[2].bytes, (std::vector<std::uint8_t>{0x90, 67, 100}));
    EXPECT_EQ(heard[0].packetsBefore, 2); // the whole patch, then the notes
    EXPECT_EQ(d50.TemporaryPatch(), DocOf(frame).Bytes());

    frame->close();
    ProcessEvents();
    ASSERT_EQ(d50.Heard().size(), 7u);
    EXPECT_EQ(d50.Heard()[3].bytes, (std::vector<std::uint8_t>{0x80, 60, 64}));
    EXPECT_EQ(d50.Heard()[6].bytes, (std::vector<std::uint8_t>{0xB0, 123, 0}));
}

} // namespace
