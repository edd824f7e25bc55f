// MIDI input as a driver hands it to the engine: events of short messages and System Exclusive
// of any length and content, packed or not, with and without an armed receive. The engine must
// not crash, must not read or write outside its buffers, and must keep its memory bounded by
// its rings. The splitter that cuts each event into messages must hand over only whole
// messages: a short one with its status and data bytes only, System Exclusive from F0 to its
// first F7 or to the end of the event. The same events reach the controllers' path, from the
// D50's input and as a port of their own: every control change posted must unpack to a channel
// 1..16 and data bytes.
//
// Input: byte 0 selects the receive (bit 0: arm one; bits 1-2: buffer size), byte 1 the buffer
// count; then messages, each a two-byte little-endian length and that many bytes.

#include "midi/backends/loopback/loopback_backend.h"
#include "midi/midi_engine.h"
#include "midi/midi_event_splitter.h"

#include <array>
#include <cstdlib>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr ReceiverHandle kDialog = 1;
constexpr ReceiverHandle kPage = 2;
constexpr ReceiverHandle kBankView = 3;
constexpr ReceiverHandle kControllerDesk = 4;

// Keeps the reported receive slots of one run, so that the harness reads them back as the
// Download dialog would; bounded because a run reports at most 256 buffers.
class SlotPoster : public MessagePoster {
public:
    void Post(ReceiverHandle target, int message, int wParam) override {
        if (message == WM_CONTROL_CHANGE &&
            PackControlChange(UnpackControlChange(wParam)) != wParam) {
            std::abort();
        }
        std::lock_guard lock(m_mutex);
        if (target == kDialog && message == WM_MIDI_PROGRESS && m_slots.size() < 4096) {
            m_slots.push_back(wParam);
        }
    }
    std::vector<int> Take() {
        std::lock_guard lock(m_mutex);
        std::vector<int> slots;
        slots.swap(m_slots);
        return slots;
    }

private:
    std::mutex m_mutex;
    std::vector<int> m_slots;
};

struct Harness {
    LoopbackBackend backend;
    SlotPoster poster;
    MidiEngine engine{backend, poster};

    Harness() {
        engine.SetErrorHook([](const std::string&) {});
        engine.SuspendStreaming(); // nothing to stream; keep the worker quiet
        engine.Open();
        engine.SetCaptureTarget(kPage);
        engine.SetRemoteTarget(kBankView);
        engine.SetControllerTarget(kControllerDesk);
        MidiOptions options = engine.Options();
        options.controllersOnD50Input = true;
        engine.ApplyOptions(options);
    }
};

Harness& TheHarness() {
    // Never destroyed: libFuzzer may exit from any thread.
    static Harness* harness = new Harness();
    return *harness;
}

void CheckMessage(std::span<const std::uint8_t> message) {
    if (message.empty()) {
        std::abort();
    }
    const std::uint8_t status = message[0];
    if (status == 0xF0) {
        for (std::size_t i = 1; i + 1 < message.size(); ++i) {
            if (message[i] == 0xF7) {
                std::abort(); // System Exclusive ends at its first F7
            }
        }
        return;
    }
    if (status < 0x80 || status >= 0xF8 || status == 0xF4 || status == 0xF5 || status == 0xF7 ||
        message.size() > 3) {
        std::abort();
    }
    for (std::size_t i = 1; i < message.size(); ++i) {
        if (message[i] & 0x80) {
            std::abort();
        }
    }
}

void CheckSplit(const std::uint8_t* bytes, std::size_t length) {
    std::size_t messages = 0;
    std::size_t systemExclusiveBytes = 0;
    SplitMidiEvent(std::span<const std::uint8_t>(bytes, length),
                   [&](std::span<const std::uint8_t> message) {
                       CheckMessage(message);
                       ++messages;
                       if (message[0] == 0xF0) {
                           systemExclusiveBytes += message.size();
                       }
                   });
    if (messages > length || systemExclusiveBytes > length) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A private settings store, so that the rctrl_ keys read for every note-on are the
    // defaults and no user file is touched.
    static std::string home = [] {
        char path[] = "/tmp/vexal-fuzz-midi-XXXXXX";
        const char* made = mkdtemp(path);
        return std::string(made != nullptr ? made : "/tmp");
    }();
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    TheHarness();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr std::array<std::size_t, 4> kBufferSizes = {1, 11, 266, 1000};
    Harness& harness = TheHarness();
    if (size < 2) {
        return 0;
    }
    harness.engine.AbandonReceive();
    if (data[0] & 1) {
        harness.engine.StartReceive(kDialog, kBufferSizes[(data[0] >> 1) & 3], data[1] + 1);
    }

    std::size_t offset = 2;
    while (offset + 2 <= size) {
        std::size_t length = data[offset] | (static_cast<std::size_t>(data[offset + 1]) << 8);
        offset += 2;
        length = std::min(length, size - offset);
        CheckSplit(data + offset, length);
        harness.backend.DeliverInput(data + offset, length);
        harness.engine.TakeControllerEvent(data + offset, length);
        // A keyboard passed through: what it forwards is recorded by the loopback, so it is
        // dropped after each event rather than kept for the whole run.
        harness.engine.TakeKeyboardEvent(data + offset, length);
        harness.backend.ClearSent();
        offset += length;

        unsigned sum = 0;
        for (int slot : harness.poster.Take()) {
            for (std::uint8_t byte : harness.engine.ReceivedBuffer(slot)) {
                sum += byte;
            }
        }
        (void)sum;
    }
    return 0;
}
