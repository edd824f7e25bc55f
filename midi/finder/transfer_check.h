#pragma once
// Test Transfers: whether the cable to a found D50 carries full-size packets intact, and the
// packet delay (midi_IpDelay) the instrument needs between them.
//
// The temporary patch is read with RQ1, then written in DT1 packets of 256 data bytes at each
// delay tried and read back, round after round. A D50 acknowledges no DT1 packet, so writing
// the same bytes again would hide a packet that never arrived: each round's write differs from
// what the instrument holds in one byte of each packet, the first letter of a tone name (its
// code XOR 1, still a letter), and the read-back must show exactly that write. The original
// patch goes back at the end, whatever happened, at the longest delay (and, should that not
// verify, in short packets that even a lossy interface carries).
//
// Before the first trial write the original goes to the keeper (a file in the user's data
// folder), which lets it go only once a read-back proved it is back. A patch still kept from a
// check that never ended is the true original: it goes back first, and a check whose keeper
// cannot keep the patch, or holds one for another D50, writes nothing.
//
// The delays tried are a fixed ladder plus the configured one, none longer than
// kLongestTrialMs. The longest goes first, a few rounds: when even that spoils packets the
// interface is lossy and nothing shorter needs a try. Then from the shortest up, each delay
// until one passes kRounds rounds; a delay whose round fails is left at once. A D50 near its
// limit loses a few packets in a hundred, so a delay passes only after enough packets to show
// that. Should none pass before the longest, the longest goes on to kRounds.
//
// Two instruments with one device ID on a merged input both answer every request: the first
// read listens a little longer for a second answer, and any read that sees a packet of the
// temporary patch twice ends the check before anything is written (or at once, should it show
// only later).
//
// The engine pauses midi_IpDelay + 1 ms after each packet's wire time; the check paces its
// packets the same way, so the delay it reports is the one to store.
//
// Threads: Run and WriteBack block their caller (the CLI's thread, or a worker of the
// dialog); Cancel may be called from any thread (not from a signal handler) and wakes every
// wait of the trials at once, but the original patch is still written back before Run returns:
// that restore's waits are bounded by the longest trial delay and the answer time (about two
// seconds, four more should full-size packets fail). The progress callback runs on Run's thread.

#include "midi/finder/d50_finder.h"
#include "midi/finder/find_report.h"
#include "midi/finder/kept_original.h"
#include "midi/finder/transfer_report.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

class TransferCheck {
public:
    using Progress = std::function<void(int done, int total)>;

    static constexpr std::array<int, 6> kLadderMs{0, 2, 5, 10, 20, 50};
    // A D50 that needs more between packets than this is broken, not slow; a configured delay
    // beyond it would make each round last minutes.
    static constexpr int kLongestTrialMs = 100;
    static constexpr int kFirstRounds = 3;
    // 64 packets: a D50 losing 5 % of them passes every round with a chance of 4 %, one losing
    // 10 % with a chance of 0.1 %.
    static constexpr int kRounds = 32;
    static constexpr std::chrono::milliseconds kDefaultAnswerTime{1000};
    // After the first whole answer, how long a second instrument's answer may still come:
    // a merged input passes it on once the first one's packets are through.
    static constexpr std::chrono::milliseconds kSecondAnswerTime{250};

    TransferCheck(D50Finder::BackendFactory factory, const FoundD50& d50, int configuredDelayMs);

    // How long a read waits for the D50's whole answer (448 bytes take 150 ms on a cable).
    void SetAnswerTime(std::chrono::milliseconds time) { m_answerTime = time; }
    // Where the original is kept while the trials run; none keeps nothing (tests of the
    // trials alone).
    void SetKeeper(KeptOriginal* keeper) { m_keeper = keeper; }

    TransferReport Run(const Progress& progress = nullptr);
    // Writes `patch` to the D50's temporary patch and reads it back: true once the read-back
    // equals it. The same writes and fallback as the restore at the end of Run.
    bool WriteBack(const d50::PatchData& patch);
    void Cancel();

    // The delays tried, shortest first: the ladder and the configured delay, bounded.
    static std::vector<int> Delays(int configuredDelayMs);

private:
    class Session;
    bool Cancelled();
    // Sleeps until `until`; an interruptible wait ends at once on Cancel and returns false.
    bool WaitUntil(std::chrono::steady_clock::time_point until, bool interruptible);
    bool Restore(Session& session, const d50::PatchData& patch, int delayMs);

    D50Finder::BackendFactory m_factory;
    FoundD50 m_d50;
    int m_configuredDelayMs;
    std::chrono::milliseconds m_answerTime = kDefaultAnswerTime;
    KeptOriginal* m_keeper = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_cancelled = false;
};
