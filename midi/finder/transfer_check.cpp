#include "midi/finder/transfer_check.h"

#include "codec/d50_memory.h"
#include "codec/dt1_codec.h"
#include "codec/message_fields.h"
#include "codec/midi_wire.h"
#include "codec/patch_reply_receiver.h"
#include "codec/rq1_request.h"
#include "midi/finder/probe_listener.h"
#include "model/patch_record.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;
using Message = std::vector<std::uint8_t>;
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

enum class ReadResult { Whole, Damaged, None, Several, Interrupted };

// A D50 packet of this device's temporary patch: part of an answer, or of a write.
bool IsPatchPacket(const Message& message, std::uint8_t deviceId) {
    return message.size() > dt1::kHeaderSize && message[0] == midi_status::kSysExStart &&
           message[dt1::kManufacturerAt] == dt1::kRolandId &&
           message[dt1::kDeviceIdAt] == deviceId && message[dt1::kModelAt] == dt1::kD50ModelId &&
           message[dt1::kCommandAt] == dt1::kCommandDt1 &&
           dt1::ThreeDigitsAt(message, dt1::kAddressAt) < dt1::kTemporaryPatchAddress + kPatchSize;
}

} // namespace

// The two ports of one check: the output to the D50 and the input it answers on.
class TransferCheck::Session {
public:
    Session(TransferCheck& check, const FoundD50& d50)
        : m_check(check), m_output(check.m_factory()), m_listener(check.m_factory(), d50.input),
          m_deviceId(static_cast<std::uint8_t>(d50.deviceId)) {
        m_open = m_listener.IsOpen() && m_output->OpenOutput(d50.output);
    }
    ~Session() { m_output->CloseOutput(); }

    bool IsOpen() const { return m_open; }

    // DT1 packets of at most `perPacket` data bytes, each followed by its wire time and the
    // engine's pause for this delay. False when Cancel interrupted it.
    bool Write(const d50::PatchData& patch, int delayMs, bool interruptible,
               std::size_t perPacket = dt1::kDataPerPacket) {
        m_sent.clear();
        std::vector<std::uint8_t> packet(perPacket + dt1::kPacketOverhead);
        for (std::size_t first = 0; first < patch.size(); first += perPacket) {
            const std::size_t count = std::min(perPacket, patch.size() - first);
            dt1::BuildPacket(patch.data() + first, count, m_deviceId,
                             dt1::kTemporaryPatchAddress + static_cast<std::uint32_t>(first),
                             packet.data());
            m_sent.emplace_back(packet.begin(), packet.begin() + static_cast<std::ptrdiff_t>(
                                                                     count + dt1::kPacketOverhead));
            if (!Send(m_sent.back(), std::chrono::milliseconds(delayMs), interruptible)) {
                return false;
            }
        }
        return true;
    }

    // The D50's answer to a request for its temporary patch. `secondAnswer` keeps listening
    // that long after a whole answer, for an instrument that answers as well.
    ReadResult Read(d50::PatchData& patch, bool interruptible,
                    std::chrono::milliseconds secondAnswer = 0ms) {
        // Whatever came before is no answer to this request; a patch packet after a whole
        // answer, though, is a second instrument's answer to the last request.
        const bool stray = std::ranges::any_of(
            m_listener.Take().messages, [&](const Message& message) { return IsAnswer(message); });
        const bool answeredTwice = stray && m_lastWhole;
        m_lastWhole = false;
        const rq1::Request request = rq1::BuildRequest(m_deviceId, dt1::kTemporaryPatchAddress,
                                                       static_cast<std::uint32_t>(patch.size()));
        if (!Send(Message(request.begin(), request.end()), 0ms, interruptible)) {
            return ReadResult::Interrupted;
        }
        if (answeredTwice) {
            return ReadResult::Several;
        }
        d50::PatchReplyReceiver receiver;
        std::vector<std::uint32_t> addresses;
        // A packet that lost a zero byte still has a valid checksum: the reader takes it as a
        // shorter packet and waits for the byte it leaves out. Exclusive messages that never
        // make a whole patch are a damaged answer, not a missing one.
        bool heard = false;
        std::optional<Clock::time_point> wholeUntil;
        const auto deadline = Clock::now() + m_check.m_answerTime;
        for (;;) {
            for (const Message& message : m_listener.Take().messages) {
                heard = heard || message.front() == midi_status::kSysExStart;
                if (IsAnswer(message)) {
                    const std::uint32_t address = dt1::ThreeDigitsAt(message, dt1::kAddressAt);
                    if (std::ranges::find(addresses, address) != addresses.end()) {
                        return ReadResult::Several;
                    }
                    addresses.push_back(address);
                }
                if (wholeUntil) {
                    continue;
                }
                switch (receiver.Take(message)) {
                case d50::PatchReplyReceiver::State::Whole:
                    patch = receiver.Patch();
                    wholeUntil = Clock::now() + secondAnswer;
                    break;
                case d50::PatchReplyReceiver::State::Damaged:
                    return ReadResult::Damaged;
                case d50::PatchReplyReceiver::State::Waiting:
                    break;
                }
            }
            const auto now = Clock::now();
            if (wholeUntil && now >= *wholeUntil) {
                m_lastWhole = true;
                return ReadResult::Whole;
            }
            if (!wholeUntil && now >= deadline) {
                break;
            }
            if (!m_check.WaitUntil(now + kPoll, interruptible)) {
                return ReadResult::Interrupted;
            }
        }
        return heard ? ReadResult::Damaged : ReadResult::None;
    }

private:
    // An echo of what went out (a thru on the way back) is no answer.
    bool IsAnswer(const Message& message) const {
        return IsPatchPacket(message, m_deviceId) &&
               std::ranges::find(m_sent, message) == m_sent.end();
    }

    bool Send(const Message& bytes, std::chrono::milliseconds delay, bool interruptible) {
        const auto handOver = Clock::now();
        m_output->SendMessage(bytes.data(), bytes.size());
        return m_check.WaitUntil(
            handOver + midi_wire::WireTime(bytes.size()) + delay + kEnginePause, interruptible);
    }

    TransferCheck& m_check;
    std::unique_ptr<MidiBackend> m_output;
    ProbeListener m_listener;
    std::uint8_t m_deviceId;
    bool m_open = false;
    bool m_lastWhole = false;
    std::vector<Message> m_sent; // the last write's packets
};

TransferCheck::TransferCheck(D50Finder::BackendFactory factory, const FoundD50& d50,
                             int configuredDelayMs)
    : m_factory(std::move(factory)), m_d50(d50),
      m_configuredDelayMs(std::max(configuredDelayMs, 0)) {}

std::vector<int> TransferCheck::Delays(int configuredDelayMs) {
    std::vector<int> delays(kLadderMs.begin(), kLadderMs.end());
    const int tried = std::clamp(configuredDelayMs, 0, kLongestTrialMs);
    if (std::find(delays.begin(), delays.end(), tried) == delays.end()) {
        delays.push_back(tried);
    }
    std::sort(delays.begin(), delays.end());
    return delays;
}

void TransferCheck::Cancel() {
    {
        const std::lock_guard lock(m_mutex);
        m_cancelled = true;
    }
    m_wake.notify_all();
}

bool TransferCheck::Cancelled() {
    const std::lock_guard lock(m_mutex);
    return m_cancelled;
}

bool TransferCheck::WaitUntil(Clock::time_point until, bool interruptible) {
    std::unique_lock lock(m_mutex);
    if (!interruptible) {
        m_wake.wait_until(lock, until, [until] { return Clock::now() >= until; });
        return true;
    }
    return !m_wake.wait_until(lock, until, [this] { return m_cancelled; });
}

bool TransferCheck::Restore(Session& session, const d50::PatchData& patch, int delayMs) {
    d50::PatchData back{};
    session.Write(patch, delayMs, false);
    if (session.Read(back, false) == ReadResult::Whole && back == patch) {
        return true;
    }
    session.Write(patch, delayMs, false, kShortPacketData);
    return session.Read(back, false) == ReadResult::Whole && back == patch;
}

bool TransferCheck::WriteBack(const d50::PatchData& patch) {
    Session session(*this, m_d50);
    return session.IsOpen() && Restore(session, patch, Delays(m_configuredDelayMs).back());
}

TransferReport TransferCheck::Run(const Progress& progress) {
    using Outcome = TransferReport::Outcome;
    TransferReport report;
    report.deviceId = m_d50.deviceId;
    report.configuredDelayMs = m_configuredDelayMs;
    const std::vector<int> delays = Delays(m_configuredDelayMs);
    report.longestDelayMs = delays.back();
    // Reading the original, every round at every delay, and the restoring: the most there is.
    const int total = 2 + static_cast<int>(delays.size()) * kRounds;
    int done = 0;
    const auto step = [&](int steps = 1) {
        done = std::min(done + steps, total);
        if (progress) {
            progress(done, total);
        }
    };
    const auto end = [&](Outcome outcome) {
        report.outcome = outcome;
        step(total);
        return report;
    };
    if (progress) {
        progress(0, total);
    }

    Session session(*this, m_d50);
    report.portsOpened = session.IsOpen();
    if (!session.IsOpen()) {
        return end(Outcome::NoAnswer);
    }

    if (m_keeper && m_keeper->Exists()) {
        report.keptPath = m_keeper->PatchPath().string();
        const std::optional<KeptOriginal::Kept> kept = m_keeper->Load();
        report.keptFor = kept ? std::optional(kept->d50) : std::nullopt;
        // Another D50's patch would overwrite this one's; an unreadable file is the user's.
        if (!kept || kept->d50.deviceId != m_d50.deviceId ||
            (!kept->d50.outputName.empty() && kept->d50.outputName != m_d50.outputName)) {
            return end(Outcome::KeptWaiting);
        }
        if (!Restore(session, kept->patch, report.longestDelayMs)) {
            report.keptWriteFailed = true;
            return end(Outcome::KeptWaiting);
        }
        m_keeper->Release();
        report.keptWrittenBack = true;
        report.keptPath.clear();
    }

    d50::PatchData original{};
    ReadResult first = ReadResult::None;
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        first = session.Read(original, true, kSecondAnswerTime);
        if (first != ReadResult::None) {
            break;
        }
    }
    step();
    switch (first) {
    case ReadResult::Whole:
        break;
    case ReadResult::Several:
        return end(Outcome::SeveralInstruments);
    case ReadResult::Interrupted:
        return end(Outcome::Cancelled);
    case ReadResult::Damaged:
        report.answersDamaged = true;
        return end(Outcome::Lossy);
    case ReadResult::None:
        return end(Outcome::NoAnswer);
    }
    if (m_keeper && !m_keeper->Keep(original, m_d50)) {
        m_keeper->Release(); // whatever part of it was written
        report.keptPath = m_keeper->PatchPath().string();
        return end(Outcome::KeepFailed);
    }

    // What the instrument is believed to hold; each write differs from it in every marker.
    d50::PatchData held = original;
    bool several = false;
    // True when the round's write came back exactly; false when it did not, or Cancel or a
    // second instrument ended it.
    const auto round = [&](int delayMs) {
        d50::PatchData written = original;
        for (const std::size_t at : kMarkers) {
            if (held[at] == original[at]) {
                written[at] ^= 1;
            }
        }
        report.wrote = true;
        // The D50 may hold the write whole or in part: only a read-back says which.
        held = written;
        if (!session.Write(written, delayMs, true)) {
            return false;
        }
        d50::PatchData back{};
        const ReadResult result = session.Read(back, true);
        several = result == ReadResult::Several;
        if (result == ReadResult::Whole) {
            held = back;
        }
        report.answersDamaged = report.answersDamaged || result == ReadResult::Damaged;
        if (result != ReadResult::Interrupted) {
            step();
        }
        return result == ReadResult::Whole && back == written;
    };
    const auto stopped = [&] { return several || Cancelled(); };
    // Rounds at the trial's delay until it passed `rounds` of them; true when it did.
    const auto trial = [&](std::size_t at, int rounds) {
        while (report.trials[at].roundsPassed < rounds && !stopped()) {
            const bool passed = round(report.trials[at].delayMs);
            if (!passed && !stopped()) {
                report.trials[at].failed = true;
                return false;
            }
            if (passed) {
                ++report.trials[at].roundsPassed;
            }
        }
        return report.trials[at].roundsPassed >= rounds;
    };

    report.trials.push_back({report.longestDelayMs});
    report.outcome = Outcome::Cancelled;
    if (!trial(0, kFirstRounds)) {
        if (report.trials[0].failed) {
            report.outcome = Outcome::Lossy;
        }
    } else {
        for (const int delayMs : delays) {
            if (stopped()) {
                break;
            }
            std::size_t at = 0;
            if (delayMs != report.longestDelayMs) {
                report.trials.push_back({delayMs});
                at = report.trials.size() - 1;
            }
            if (trial(at, kRounds)) {
                report.smallestDelayMs = delayMs;
                report.outcome = Outcome::Intact;
                break;
            }
        }
    }
    if (several) {
        report.outcome = Outcome::SeveralInstruments;
    }

    // Back to how it was even after Cancel, and even when the last round's write was the
    // original: restoring costs a fraction of a second and leaves no doubt.
    if (report.wrote) {
        report.restored = Restore(session, original, report.longestDelayMs);
    }
    if (report.restored && m_keeper) {
        m_keeper->Release();
    } else if (m_keeper) {
        report.keptPath = m_keeper->PatchPath().string();
    }
    step(total);
    return report;
}
