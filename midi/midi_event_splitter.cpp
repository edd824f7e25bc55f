#include "midi/midi_event_splitter.h"

#include "codec/midi_status.h"

#include <array>
#include <cstddef>

namespace {

constexpr int kNotAMessage = -1;

// The data bytes that follow a status byte other than System Exclusive and real-time.
int DataLength(std::uint8_t status) {
    switch (midi_status::KindOf(status)) {
    case midi_status::kProgramChange:
    case midi_status::kChannelPressure:
        return 1;
    case midi_status::kFirstSystem:
        switch (status) {
        case 0xF1: // time code quarter frame
        case 0xF3: // song select
            return 1;
        case 0xF2: // song position
            return 2;
        case 0xF6: // tune request
            return 0;
        default: // F4, F5 (undefined) and a stray F7
            return kNotAMessage;
        }
    default: // note off and on, key pressure, control change, pitch bend
        return 2;
    }
}

bool IsChannelStatus(std::uint8_t status) {
    return status < midi_status::kFirstSystem;
}

} // namespace

void SplitMidiEvent(std::span<const std::uint8_t> event, const MidiMessageVisitor& visit) {
    std::array<std::uint8_t, 3> message{};
    std::size_t filled = 0;    // bytes of message collected so far, status included
    int needed = kNotAMessage; // data bytes the current status takes; none while there is none
    std::size_t i = 0;
    while (i < event.size()) {
        const std::uint8_t byte = event[i];
        if (byte >= midi_status::kFirstRealTime) {
            ++i;
            continue;
        }
        if (byte == midi_status::kSysExStart) {
            std::size_t end = i + 1;
            while (end < event.size() && event[end] != midi_status::kSysExEnd) {
                ++end;
            }
            end = end < event.size() ? end + 1 : end;
            visit(event.subspan(i, end - i));
            i = end;
            filled = 0;
            needed = kNotAMessage; // System Exclusive ends running status
            continue;
        }
        if (midi_status::IsStatus(byte)) {
            needed = DataLength(byte);
            message[0] = byte;
            filled = 1;
        } else if (needed != kNotAMessage) {
            if (filled == 0) {
                filled = 1; // running status: the status byte of the message before
            }
            message[filled++] = byte;
        }
        ++i;
        if (needed != kNotAMessage && filled == static_cast<std::size_t>(needed) + 1) {
            visit(std::span<const std::uint8_t>(message.data(), filled));
            filled = 0;
            if (!IsChannelStatus(message[0])) {
                needed = kNotAMessage; // system common messages end running status
            }
        }
    }
}
