#include "codec/sysex_messages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using ::testing::ElementsAre;

namespace {

// A Standard MIDI File of the given format with these tracks' event bytes.
Bytes MidiFile(int format, const std::vector<Bytes>& tracks) {
    Bytes file{'M',  'T',
               'h',  'd',
               0,    0,
               0,    6,
               0,    static_cast<std::uint8_t>(format),
               0,    static_cast<std::uint8_t>(tracks.size()),
               0x01, 0xE0};
    for (const Bytes& track : tracks) {
        const auto length = static_cast<std::uint32_t>(track.size());
        file.insert(file.end(),
                    {'M', 'T', 'r', 'k', static_cast<std::uint8_t>(length >> 24),
                     static_cast<std::uint8_t>(length >> 16),
                     static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)});
        file.insert(file.end(), track.begin(), track.end());
    }
    return file;
}

// What a split handed on, each message copied as it came.
struct Collected {
    struct Message {
        std::size_t offset = 0;
        Bytes bytes;
        bool complete = false;
    };
    std::vector<Message> messages;
    std::size_t otherMessages = 0;
    bool midiFile = false;
    bool malformed = false;
};

template <typename Split> Collected Collect(Split split, const Bytes& bytes) {
    Collected collected;
    const sysex::Scan scan = split(bytes, [&collected](const sysex::Message& message) {
        collected.messages.push_back(
            {message.offset, Bytes(message.bytes.begin(), message.bytes.end()), message.complete});
    });
    collected.otherMessages = scan.otherMessages;
    collected.midiFile = scan.midiFile;
    collected.malformed = scan.malformed;
    return collected;
}

Collected SplitRaw(const Bytes& bytes) {
    return Collect(sysex::SplitRaw, bytes);
}

Collected SplitAny(const Bytes& bytes) {
    return Collect(sysex::SplitAny, bytes);
}

} // namespace

TEST(SplitRaw, FindsMessagesBetweenOtherMidiBytes) {
    const Bytes stream{0x90, 0x40, 0x7F,              // note on
                       0xF0, 0x41, 0xF8, 0x10, 0xF7,  // clock inside is dropped
                       0x80, 0x40, 0x00,              // note off
                       0xF0, 0x43, 0x01, 0xB0,        // cut short by a status byte
                       0x07, 0x10, 0xF0, 0x41, 0x20}; // open at the end
    const Collected scan = SplitRaw(stream);
    ASSERT_EQ(scan.messages.size(), 3u);
    EXPECT_THAT(scan.messages[0].bytes, ElementsAre(0xF0, 0x41, 0x10, 0xF7));
    EXPECT_TRUE(scan.messages[0].complete);
    EXPECT_EQ(scan.messages[0].offset, 3u);
    EXPECT_THAT(scan.messages[1].bytes, ElementsAre(0xF0, 0x43, 0x01));
    EXPECT_FALSE(scan.messages[1].complete);
    EXPECT_EQ(scan.messages[2].offset, 17u);
    EXPECT_FALSE(scan.messages[2].complete);
    EXPECT_EQ(scan.otherMessages, 3u); // note on, note off, the control change
    EXPECT_FALSE(scan.midiFile);
}

TEST(SplitMidiFile, ReadsSysExEventsContinuationsEscapesAndRunningStatus) {
    const Bytes tempo{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x2F, 0x00};
    const Bytes events{0x00, 0x90, 0x3C, 0x64,                   // note on
                       0x10, 0x3E, 0x64,                         // running status
                       0x00, 0xF0, 0x03, 0x41, 0x01, 0xF7,       // a whole message in one event
                       0x00, 0xF0, 0x02, 0x41, 0x02,             // opened here ...
                       0x60, 0xF7, 0x02, 0x03, 0xF7,             // ... and ended in a continuation
                       0x00, 0xF7, 0x04, 0xF0, 0x7E, 0x05, 0xF7, // an escape carrying a raw message
                       0x00, 0xC0, 0x05,                         // program change: one data byte
                       0x00, 0xFF, 0x2F, 0x00};
    const Collected scan = SplitAny(MidiFile(1, {tempo, events}));
    EXPECT_TRUE(scan.midiFile);
    EXPECT_FALSE(scan.malformed);
    ASSERT_EQ(scan.messages.size(), 3u);
    EXPECT_THAT(scan.messages[0].bytes, ElementsAre(0xF0, 0x41, 0x01, 0xF7));
    EXPECT_THAT(scan.messages[1].bytes, ElementsAre(0xF0, 0x41, 0x02, 0x03, 0xF7));
    EXPECT_THAT(scan.messages[2].bytes, ElementsAre(0xF0, 0x7E, 0x05, 0xF7));
    for (const Collected::Message& message : scan.messages) {
        EXPECT_TRUE(message.complete);
    }
    EXPECT_EQ(scan.otherMessages, 6u); // 3 meta events, 2 notes, the program change
}

TEST(SplitMidiFile, ATrackCutShortGivesWhatItHolds) {
    Bytes file = MidiFile(0, {{0x00, 0xF0, 0x03, 0x41, 0x01, 0xF7, 0x00, 0xF0, 0x05, 0x41}});
    const Collected scan = SplitAny(file);
    EXPECT_TRUE(scan.malformed);
    ASSERT_EQ(scan.messages.size(), 1u);
    EXPECT_TRUE(scan.messages[0].complete);

    // A length that runs past the end of the file.
    file[21] = 0x7F;
    EXPECT_TRUE(SplitAny(file).malformed);
}
