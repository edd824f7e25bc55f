#include "midi/finder/transfer_check.h"

#include "codec/dt1_codec.h"
#include "codec/midi_wire.h"
#include "codec/patch_reply_receiver.h"
#include "codec/rq1_request.h"
#include "midi/finder/probe_listener.h"
#include "model/patch_record.h"

#include <algorithm>
#include <memory>
#include <thread>
#include <utility>

namespace {

using Patch = d50::PatchData;
using namespace std::chrono_literals;

// One byte in each 256-byte packet of the temporary patch: the first letter of the upper tone
// name (packet 1, 00-00-00..00-01-7F) and of the lower one (packet 2, 00-02-00..00-03-3F).
// Name codes run 0..63, so XOR 1 gives another letter and never a value the D50 refuses.
constexpr std::array<std::size_t, 2> kMarkers{kUpperToneNameOffset, kLowerToneNameOffset};
// Short enough for any interface that carries the finder's requests and answers.
constexpr std::size_t kShortPacketData = 16;
// The engine's pause after a packet's wire time is midi_IpDelay plus this.
constexpr std::chrono::milliseconds kEnginePause{1};
constexpr std::chrono::milliseconds kPoll{2};
constexpr int kReadAttempts = 2;

enum class ReadResult { Whole, Damaged, None };

} // namespace

// The two ports of one check: the output to the D50 and the input it answers on.
class TransferCheck::Session {
public:
    Session(const D50Finder::BackendFactory& factory, const FoundD50& d50,
            std::chrono::milliseconds answerTime)
        : m_output(factory()), m_listener(factory(), d50.input),
          m_deviceId(static_cast<std::uint8_t>(d50.deviceId)), m_answerTime(answerTime) {
        m_open = m_listener.IsOpen() && m_output->OpenOutput(d50.output);
    }
    ~Session() { m_output->CloseOutput(); }

    bool IsOpen() const { return m_open; }

    // DT1 packets of at most `perPacket` data bytes, each followed by its wire time and the
    // engine's pause for this delay.
    void Write(const Patch& patch, int delayMs, std::size_t perPacket = dt1::kDataPerPacket) {
        std::vector<std::uint8_t> packet(perPacket + dt1::kPacketOverhead);
        for (std::size_t first = 0; first < patch.size(); first += perPacket) {
            const std::size_t count = std::min(perPacket, patch.size() - first);
            dt1::BuildPacket(patch.data() + first, count, m_deviceId,
                             dt1::kTemporaryPatchAddress + static_cast<std::uint32_t>(first),
                             packet.data());
            Send(packet.data(), count + dt1::kPacketOverhead, std::chrono::milliseconds(delayMs));
        }
    }

    ReadResult Read(Patch& patch) {
        m_listener.Take(); // whatever came before is no answer to this request
        const rq1::Request request = rq1::BuildRequest(m_deviceId, dt1::kTemporaryPatchAddress,
                                                       static_cast<std::uint32_t>(patch.size()));
        Send(request.data(), request.size(), 0ms);
        d50::PatchReplyReceiver receiver;
        // A packet that lost a zero byte still has a valid checksum: the reader takes it as a
        // shorter packet and waits for the byte it leaves out. Exclusive messages that never
        // make a whole patch are a damaged answer, not a missing one.
        bool heard = false;
        const auto deadline = std::chrono::steady_clock::now() + m_answerTime;
        while (std::chrono::steady_clock::now() < deadline) {
            for (const auto& message : m_listener.Take().messages) {
                heard = heard || message.front() == dt1::kSysExStart;
                switch (receiver.Take(message)) {
                case d50::PatchReplyReceiver::State::Whole:
                    patch = receiver.Patch();
                    return ReadResult::Whole;
                case d50::PatchReplyReceiver::State::Damaged:
                    return ReadResult::Damaged;
                case d50::PatchReplyReceiver::State::Waiting:
                    break;
                }
            }
            std::this_thread::sleep_for(kPoll);
        }
        return heard ? ReadResult::Damaged : ReadResult::None;
    }

private:
    void Send(const std::uint8_t* bytes, std::size_t length, std::chrono::milliseconds delay) {
        const auto handOver = std::chrono::steady_clock::now();
        m_output->SendMessage(bytes, length);
        std::this_thread::sleep_until(handOver + midi_wire::WireTime(length) + delay +
                                      kEnginePause);
    }

    std::unique_ptr<MidiBackend> m_output;
    ProbeListener m_listener;
    std::uint8_t m_deviceId;
    std::chrono::milliseconds m_answerTime;
    bool m_open = false;
};

TransferCheck::TransferCheck(D50Finder::BackendFactory factory, const FoundD50& d50,
                             int configuredDelayMs)
    : m_factory(std::move(factory)), m_d50(d50),
      m_configuredDelayMs(std::max(configuredDelayMs, 0)) {}

std::vector<int> TransferCheck::Delays(int configuredDelayMs) {
    std::vector<int> delays(kLadderMs.begin(), kLadderMs.end());
    if (configuredDelayMs >= 0 &&
        std::find(delays.begin(), delays.end(), configuredDelayMs) == delays.end())
        delays.push_back(configuredDelayMs);
    std::sort(delays.begin(), delays.end());
    return delays;
}

void TransferCheck::Cancel() {
    const std::lock_guard lock(m_mutex);
    m_cancelled = true;
}

bool TransferCheck::Cancelled() {
    const std::lock_guard lock(m_mutex);
    return m_cancelled;
}

TransferReport TransferCheck::Run(const Progress& progress) {
    TransferReport report;
    report.configuredDelayMs = m_configuredDelayMs;
    const std::vector<int> delays = Delays(m_configuredDelayMs);
    report.longestDelayMs = delays.back();
    // Reading the original, every round at every delay, and the restoring: the most there is.
    const int total = 2 + static_cast<int>(delays.size()) * kRounds;
    int done = 0;
    const auto step = [&](int steps = 1) {
        done = std::min(done + steps, total);
        if (progress)
            progress(done, total);
    };
    if (progress)
        progress(0, total);

    Session session(m_factory, m_d50, m_answerTime);
    report.portsOpened = session.IsOpen();
    Patch original{};
    ReadResult first = ReadResult::None;
    for (int attempt = 0; session.IsOpen() && attempt < kReadAttempts; ++attempt) {
        if ((first = session.Read(original)) == ReadResult::Whole)
            break;
    }
    step();
    if (first != ReadResult::Whole) {
        report.answersDamaged = first == ReadResult::Damaged;
        report.outcome = report.answersDamaged ? TransferReport::Outcome::Lossy
                                               : TransferReport::Outcome::NoAnswer;
        step(total);
        return report;
    }

    // What the instrument is believed to hold; each write differs from it in every marker.
    Patch held = original;
    const auto round = [&](int delayMs) {
        Patch written = original;
        for (const std::size_t at : kMarkers) {
            if (held[at] == original[at])
                written[at] ^= 1;
        }
        report.wrote = true;
        session.Write(written, delayMs);
        Patch back{};
        const ReadResult result = session.Read(back);
        held = result == ReadResult::Whole ? back : written;
        report.answersDamaged = report.answersDamaged || result == ReadResult::Damaged;
        step();
        return result == ReadResult::Whole && back == written;
    };
    const auto trial = [&](int delayMs) {
        TransferTrial tried{delayMs};
        while (tried.roundsPassed < kRounds && !Cancelled()) {
            if (!round(delayMs)) {
                tried.failed = true;
                break;
            }
            ++tried.roundsPassed;
        }
        report.trials.push_back(tried);
        return !tried.failed && tried.roundsPassed == kRounds;
    };

    if (!trial(report.longestDelayMs)) {
        report.outcome =
            Cancelled() ? TransferReport::Outcome::Cancelled : TransferReport::Outcome::Lossy;
    } else {
        report.outcome = TransferReport::Outcome::Cancelled;
        for (const int delayMs : delays) {
            if (Cancelled())
                break;
            if (delayMs == report.longestDelayMs || trial(delayMs)) {
                report.smallestDelayMs = delayMs;
                report.outcome = TransferReport::Outcome::Intact;
                break;
            }
        }
    }

    // Back to how it was even after Cancel, and even when the last round's write was the
    // original: restoring costs a fraction of a second and leaves no doubt.
    if (report.wrote) {
        Patch back{};
        session.Write(original, report.longestDelayMs);
        report.restored = session.Read(back) == ReadResult::Whole && back == original;
        if (!report.restored) {
            session.Write(original, report.longestDelayMs, kShortPacketData);
            report.restored = session.Read(back) == ReadResult::Whole && back == original;
        }
    }
    step(total);
    return report;
}
