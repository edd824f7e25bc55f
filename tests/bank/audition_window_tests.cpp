// Play in a bank window: the patch reaches the D50 and then the test note on its channel, from
// the menu, the tool bar and the Space key; Play on select plays after each change of row;
// what sounds ends on a change of row and when the window closes.

#include "tests/bank/bank_fixture.h"

#include "resources/resource_ids.h"
#include "settings/settings.h"

#include <QAction>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <span>

namespace {

using Heard = std::vector<SimulatedD50::HeardMessage>;

std::vector<std::uint8_t> Message(std::initializer_list<int> values) {
    std::vector<std::uint8_t> bytes;
    for (int value : values) {
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return bytes;
}

class BankAuditionTest : public BankWindowTest {
protected:
    void SetUp() override {
        Settings::Set_midi_D50Channel(4);
        Settings::Set_audition_Key(62);
        Settings::Set_audition_Velocity(90);
        Settings::Set_audition_Length(100);
        ASSERT_TRUE(Start());
        backend->D50().SetDeviceId(3); // channel 4
        frame = BankFrames().front();
        EditBank(DocOf(frame), [](PatchBank& bank) { bank.LoadFactory(); });
        Activate(frame);
        NewPacketsWhenQuiet();
        backend->D50().ForgetHeard();
    }

    std::vector<std::vector<std::uint8_t>> HeardBytes() const {
        std::vector<std::vector<std::uint8_t>> bytes;
        for (const auto& heard : backend->D50().Heard()) {
            bytes.push_back(heard.bytes);
        }
        return bytes;
    }
    bool HeardCount(std::size_t count) {
        return UiEventually([&] { return backend->D50().Heard().size() >= count; });
    }

    CVexalFrame* frame = nullptr;
};

TEST_F(BankAuditionTest, PlaySendsThePatchThenTheNoteOnTheD50sChannel) {
    CVexalView& view = ViewOf(frame);
    QTest::keyClick(&view, Qt::Key_Down);
    // Without Play on select a change of row plays nothing.
    NewPacketsWhenQuiet();
    EXPECT_TRUE(backend->D50().Heard().empty());
    backend->D50().ResetCounters();

    QAction* play = frame->Action(cmd::kPlay);
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(play->isEnabled());
    play->trigger();
    ASSERT_TRUE(HeardCount(2));
    const Heard heard = backend->D50().Heard();
    EXPECT_EQ(heard[0].bytes, Message({0x93, 62, 90}));
    EXPECT_EQ(heard[1].bytes, Message({0x83, 62, 64}));
    // The row's patch came first: two packets, and the D50 holds it.
    EXPECT_GE(heard[0].packetsBefore, 2);
    EXPECT_EQ(backend->D50().TemporaryPatch()[0], DocOf(frame).Bank().At(1).data[0]);
    EXPECT_EQ(backend->D50().TemporaryPatch()[400], DocOf(frame).Bank().At(1).data[400]);
}

TEST_F(BankAuditionTest, SpaceAndTheToolBarPlayToo) {
    CVexalView& view = ViewOf(frame);
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Space);
    ASSERT_TRUE(HeardCount(2));

    auto* bar = frame->findChild<QToolBar*>(QStringLiteral("PlayToolBar"));
    ASSERT_NE(bar, nullptr);
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(frame->Action(cmd::kPlay)));
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_TRUE(HeardCount(4));
}

TEST_F(BankAuditionTest, PlayOnSelectPlaysEachNewRowAndEndsThePreviousNote) {
    Settings::Set_audition_Length(5000);
    Settings::Set_audition_PlayOnSelect(true);
    CVexalView& view = ViewOf(frame);
    QTest::keyClick(&view, Qt::Key_Down);
    ASSERT_TRUE(HeardCount(1));
    QTest::keyClick(&view, Qt::Key_Down);
    ASSERT_TRUE(HeardCount(3));
    const Heard heard = backend->D50().Heard();
    EXPECT_EQ(heard[0].bytes, Message({0x93, 62, 90}));
    // The long note ends at the change, before the next row's patch goes out.
    EXPECT_EQ(heard[1].bytes, Message({0x83, 62, 64}));
    EXPECT_EQ(heard[2].bytes, Message({0x93, 62, 90}));
    EXPECT_GE(heard[2].packetsBefore, heard[1].packetsBefore + 2);
    EXPECT_EQ(view.CurrentItem(), 2);
}

TEST_F(BankAuditionTest, ClosingTheWindowEndsTheNoteAndSilencesTheChannel) {
    Settings::Set_audition_Length(5000);
    frame->Action(cmd::kPlay)->trigger();
    ASSERT_TRUE(HeardCount(1));
    frame->close();
    ProcessEvents();
    EXPECT_EQ(HeardBytes(), (std::vector{Message({0x93, 62, 90}), Message({0x83, 62, 64}),
                                         Message({0xB3, 123, 0})}));
}

TEST_F(BankAuditionTest, PlayIsDisabledWithoutOutput) {
    Engine().Close();
    frame->UpdateCommandUI();
    EXPECT_FALSE(frame->Action(cmd::kPlay)->isEnabled());
}

} // namespace
