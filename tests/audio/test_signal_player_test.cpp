// The simulated D50 heard: what the player renders follows the notes it is told.

#include "audio/test_signal_player.h"
#include "tests/audio/test_signal_patch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

float Peak(TestSignalPlayer& player, std::size_t frames) {
    std::vector<float> out(frames, 1.0f);
    player.Render(out.data(), out.size());
    float peak = 0;
    for (const float s : out) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

TEST(TestSignalPlayer, NotesSoundUntilTheirKeyGoesUpAndTheReleaseEnds) {
    TestSignalPlayer player;
    EXPECT_EQ(Peak(player, 4800), 0.0f); // silence, not what the buffer held
    player.Play(60, 100, SignalPatch({.release = 5}));
    EXPECT_GT(Peak(player, 4800), 0.3f);
    player.Play(61, 0, SignalPatch({})); // another key's note off
    EXPECT_GT(Peak(player, 4800), 0.3f);
    player.Play(60, 0, SignalPatch({}));
    Peak(player, 4800); // the 50 ms release
    EXPECT_EQ(Peak(player, 4800), 0.0f);
    player.Play(60, 100, SignalPatch({}));
    player.Play(-1, 0, {}); // All Notes Off
    Peak(player, 4800);
    EXPECT_EQ(Peak(player, 4800), 0.0f);
}

} // namespace
