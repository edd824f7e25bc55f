// The engine runs on the settings it is handed: a stored setting reaches it through the feed,
// one read at a time, and the engine itself never reads the store.

#include "tests/midi/engine_fixture.h"

#include <gtest/gtest.h>

namespace {

using SettingsFeedTest = EngineTest;

TEST_F(SettingsFeedTest, EachStoredSettingReachesTheEngineAndNothingElseIsRead) {
    feed.reset();
    engine->ApplyOptions(MidiOptions{});
    MidiSettingsFeed following(*engine, MidiSettingsFeed::Start::KeepEngine);
    home.WriteIni("");

    Settings::Set_midi_D50Channel(5);
    Settings::Set_rctrl_BankUp(40);
    Settings::Set_print_Font(QStringLiteral("Serif")); // not the engine's
    MidiOptions expected;
    expected.d50Channel = 5;
    expected.remoteKeys.bankUp = 40;
    EXPECT_EQ(engine->Options(), expected);
    // Only what was stored is in the store: following a change reads that one setting alone.
    for (const char* name : {"midi_InDevice", "midi_IpDelay", "rctrl_Toggle"}) {
        EXPECT_FALSE(home.HasValue("1.0", name) || home.HasValue("1.9", name)) << name;
    }
}

TEST_F(SettingsFeedTest, WithoutAFeedTheEngineKeepsItsOptions) {
    feed.reset();
    Settings::Set_midi_D50Channel(16);
    const std::uint8_t value = 1;
    engine->SuspendStreaming();
    engine->Open();
    ASSERT_EQ(engine->Send(kDialog, &value, 1, 0), 0);
    ASSERT_TRUE(backend.WaitForSent(1));
    EXPECT_EQ(backend.Sent()[0].bytes[2], 0x00); // channel 1, as the fixture stored it
}

} // namespace
