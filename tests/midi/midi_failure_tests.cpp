// The sentences a window and vexal-cli both show when a MIDI device fails.

#include "midi/midi_failure.h"

#include <gtest/gtest.h>

namespace {

TEST(MidiFailureTest, EachFailureHasItsOwnSentence) {
    const struct {
        MidiFailure failure;
        const char* sentence;
    } cases[] = {
        {MidiFailure::OutputOpen, "Could not open MIDI for output"},
        {MidiFailure::InputOpen, "Could not open MIDI for input"},
        {MidiFailure::InputStart, "Could not start MIDI input"},
        {MidiFailure::OutputStart, "Could not start MIDI output"},
        {MidiFailure::ControllerInputOpen, "Could not open the controllers' MIDI input"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UserSentence(c.failure), c.sentence);
    }
}

} // namespace
