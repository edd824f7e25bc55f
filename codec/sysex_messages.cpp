#include "codec/sysex_messages.h"

#include "codec/midi_status.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace sysex {

namespace {

constexpr std::uint8_t kMeta = 0xFF;

bool IsTrackChunk(std::span<const std::uint8_t> type) {
    static constexpr std::uint8_t kTrack[] = {'M', 'T', 'r', 'k'};
    return std::equal(kTrack, kTrack + 4, type.begin());
}

// Reads big-endian numbers, variable-length quantities and spans, refusing to run past the end.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::size_t Position() const { return m_position; }
    bool AtEnd() const { return m_position >= m_bytes.size(); }

    std::optional<std::uint8_t> Byte() {
        if (AtEnd()) {
            return std::nullopt;
        }
        return m_bytes[m_position++];
    }
    std::optional<std::uint32_t> BigEndian(int count) {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            const auto byte = Byte();
            if (!byte) {
                return std::nullopt;
            }
            value = (value << 8) | *byte;
        }
        return value;
    }
    // At most four bytes, as the file format allows.
    std::optional<std::uint32_t> Quantity() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const auto byte = Byte();
            if (!byte) {
                return std::nullopt;
            }
            value = (value << 7) | (*byte & 0x7F);
            if (!midi_status::IsStatus(*byte)) {
                return value;
            }
        }
        return std::nullopt;
    }
    std::optional<std::span<const std::uint8_t>> Take(std::size_t count) {
        if (count > m_bytes.size() - m_position) {
            return std::nullopt;
        }
        const auto taken = m_bytes.subspan(m_position, count);
        m_position += count;
        return taken;
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_position = 0;
};

// The message being gathered: one buffer serves every message of a stream in turn.
class OpenMessage {
public:
    bool IsOpen() const { return m_open; }
    std::size_t Size() const { return m_bytes.size(); }
    std::uint8_t Last() const { return m_bytes.back(); }

    void Start(std::size_t offset) {
        m_open = true;
        m_offset = offset;
        m_bytes.assign(1, midi_status::kSysExStart);
    }
    void Append(std::uint8_t byte) { m_bytes.push_back(byte); }
    void Append(std::span<const std::uint8_t> bytes) {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    }
    // Hands the message on, if one is open.
    void Finish(bool complete, const MessageSink& sink) {
        if (!m_open) {
            return;
        }
        m_open = false;
        sink(Message{m_offset, m_bytes, complete});
    }

private:
    bool m_open = false;
    std::size_t m_offset = 0;
    std::vector<std::uint8_t> m_bytes;
};

// One track's events. A System Exclusive event left open by its F0 packet takes the following
// F7 packets until one ends with F7; an F7 packet with none open is an escape that may carry raw
// messages of its own. Running status applies to channel messages only, and System Exclusive and
// meta events cancel it.
void ReadTrack(std::span<const std::uint8_t> track, std::size_t trackOffset, Scan& scan,
               OpenMessage& open, const MessageSink& sink) {
    Reader in(track);
    int running = -1; // the status of the last channel message; -1 for none
    while (!in.AtEnd()) {
        if (!in.Quantity()) {
            scan.malformed = true;
            break;
        }
        const std::size_t eventOffset = trackOffset + in.Position();
        const auto first = in.Byte();
        if (!first) {
            scan.malformed = true;
            break;
        }
        if (*first == midi_status::kSysExStart || *first == midi_status::kSysExEnd) {
            running = -1;
            const auto length = in.Quantity();
            const auto data = length ? in.Take(*length) : std::nullopt;
            if (!data) {
                scan.malformed = true;
                break;
            }
            if (*first == midi_status::kSysExStart) {
                open.Finish(false, sink);
                open.Start(eventOffset);
                open.Append(*data);
            } else if (open.IsOpen()) {
                open.Append(*data);
            } else {
                const Scan escaped = SplitRaw(*data, [&sink, eventOffset](const Message& message) {
                    sink(Message{message.offset + eventOffset, message.bytes, message.complete});
                });
                scan.otherMessages += escaped.otherMessages;
            }
            if (open.IsOpen() && open.Size() > 1 && open.Last() == midi_status::kSysExEnd) {
                open.Finish(true, sink);
            }
            continue;
        }
        if (*first == kMeta) {
            running = -1;
            const auto type = in.Byte();
            const auto length = type ? in.Quantity() : std::nullopt;
            if (!length || !in.Take(*length)) {
                scan.malformed = true;
                break;
            }
            ++scan.otherMessages;
            continue;
        }
        std::uint8_t status = *first;
        int dataLeft = 0;
        if (midi_status::IsStatus(*first)) {
            if (*first >= midi_status::kFirstSystem) {
                // Other system messages have no place in a track; nothing after can be trusted.
                scan.malformed = true;
                break;
            }
            running = status;
            dataLeft = midi_status::ChannelDataCount(status);
        } else {
            if (running < 0) {
                scan.malformed = true;
                break;
            }
            status = static_cast<std::uint8_t>(running);
            dataLeft =
                midi_status::ChannelDataCount(status) - 1; // the first data byte was just read
        }
        if (!in.Take(static_cast<std::size_t>(dataLeft))) {
            scan.malformed = true;
            break;
        }
        ++scan.otherMessages;
    }
    open.Finish(false, sink);
}

} // namespace

Scan SplitRaw(std::span<const std::uint8_t> bytes, const MessageSink& sink) {
    Scan scan;
    OpenMessage open;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::uint8_t byte = bytes[i];
        if (byte >= midi_status::kFirstRealTime) {
            continue;
        }
        if (open.IsOpen()) {
            if (!midi_status::IsStatus(byte)) {
                open.Append(byte);
                continue;
            }
            if (byte == midi_status::kSysExEnd) {
                open.Append(byte);
                open.Finish(true, sink);
                continue;
            }
            open.Finish(false, sink);
        }
        if (byte == midi_status::kSysExStart) {
            open.Start(i);
        } else if (midi_status::IsStatus(byte)) {
            ++scan.otherMessages;
        }
    }
    open.Finish(false, sink);
    return scan;
}

bool IsMidiFile(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kHeader[] = {'M', 'T', 'h', 'd'};
    return bytes.size() >= sizeof kHeader && std::equal(kHeader, kHeader + 4, bytes.begin());
}

Scan SplitMidiFile(std::span<const std::uint8_t> bytes, const MessageSink& sink) {
    Scan scan;
    OpenMessage open;
    scan.midiFile = true;
    Reader in(bytes);
    while (!in.AtEnd()) {
        const auto type = in.Take(4);
        const auto length = type ? in.BigEndian(4) : std::nullopt;
        if (!length) {
            scan.malformed = true;
            break;
        }
        const std::size_t chunkOffset = in.Position();
        const auto chunk = in.Take(*length);
        if (!chunk) {
            // A track cut short still gives what it holds.
            scan.malformed = true;
            if (IsTrackChunk(*type)) {
                ReadTrack(bytes.subspan(chunkOffset), chunkOffset, scan, open, sink);
            }
            break;
        }
        if (IsTrackChunk(*type)) {
            ReadTrack(*chunk, chunkOffset, scan, open, sink);
        }
    }
    return scan;
}

Scan SplitAny(std::span<const std::uint8_t> bytes, const MessageSink& sink) {
    return IsMidiFile(bytes) ? SplitMidiFile(bytes, sink) : SplitRaw(bytes, sink);
}

} // namespace sysex
