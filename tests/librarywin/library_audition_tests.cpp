// Play in the Library window: the row's sound reaches the D50, then the test note; Play on
// select plays each row moved to; closing the window silences what it played.

#include "tests/librarywin/library_window_fixture.h"

#include "librarywin/library_table_view.h"
#include "settings/settings.h"

#include <QAction>
#include <QTest>
#include <QToolBar>

namespace {

std::vector<std::uint8_t> Message(std::initializer_list<int> values) {
    std::vector<std::uint8_t> bytes;
    for (int value : values) {
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return bytes;
}

class LibraryAuditionTest : public LibraryWindowTest {
protected:
    QAction* PlayAction() const {
        auto* bar = window->findChild<QToolBar*>(QStringLiteral("PlayToolBar"));
        return bar && !bar->actions().isEmpty() ? bar->actions().front() : nullptr;
    }
    bool HeardCount(std::size_t count) {
        // Waits for at least count messages, so a test that needs an exact number checks the size
        // itself.
        return UiEventually([&] { return backend->D50().Heard().size() >= count; });
    }
};

TEST_F(LibraryAuditionTest, PlaySendsTheRowsSoundThenTheNote) {
    // A short note, so its note-off soon follows and both messages can be awaited.
    Settings::Set_audition_Length(100);
    const std::vector<d50::PatchData> patches = Seed({{"FIRST"}, {"SECOND"}});
    OpenWindow();
    window->Table()->setFocus();
    SelectTableRows({1});
    // Cleared after the row is selected, so what is heard and the packets counted below come from
    // Play alone.
    backend->D50().ForgetHeard();
    backend->D50().ResetCounters();
    QAction* play = PlayAction();
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(play->isEnabled());
    play->trigger();
    ASSERT_TRUE(HeardCount(2));
    const auto heard = backend->D50().Heard();
    EXPECT_EQ(heard[0].bytes, Message({0x90, 60, 100}));
    EXPECT_EQ(heard[1].bytes, Message({0x80, 60, 64}));
    // The sound's packets must arrive before the note-on, or the note would play the previous
    // sound.
    EXPECT_GE(heard[0].packetsBefore, 2);
    EXPECT_EQ(backend->D50().TemporaryPatch(), patches[1]);
}

TEST_F(LibraryAuditionTest, PlayOnSelectPlaysEachRowAndClosingSilences) {
    Settings::Set_audition_PlayOnSelect(true);
    // Long enough that the note-offs below come from moving on and closing, not from the note
    // running out.
    Settings::Set_audition_Length(5000);
    Seed({{"FIRST"}, {"SECOND"}});
    OpenWindow();
    window->Table()->setFocus();
    SelectTableRows({0});
    // The first note must have begun before the key press, so that moving down has a note to end.
    // The count then goes from 1 to 3: a note-off and the next note-on.
    ASSERT_TRUE(HeardCount(1));
    QTest::keyClick(window->Table(), Qt::Key_Down);
    ASSERT_TRUE(HeardCount(3));
    window.reset();
    // Read without waiting, so closing must have sent its last two messages by the time reset
    // returns: the note-off, then controller 123, MIDI's All Notes Off.
    const auto heard = backend->D50().Heard();
    ASSERT_EQ(heard.size(), 5u);
    EXPECT_EQ(heard[1].bytes, Message({0x80, 60, 64}));
    EXPECT_EQ(heard[2].bytes, Message({0x90, 60, 100}));
    EXPECT_EQ(heard[3].bytes, Message({0x80, 60, 64}));
    EXPECT_EQ(heard[4].bytes, Message({0xB0, 123, 0}));
}

} // namespace
