#pragma once
// Test Transfers: whether the cable to a found D50 carries full-size packets intact, and the
// packet delay (midi_IpDelay) the instrument needs between them.
//
// The temporary patch is read with RQ1, then written in DT1 packets of 256 data bytes at each
// delay tried and read back, a few rounds each. A D50 acknowledges no DT1 packet, so writing
// the same bytes again would hide a packet that never arrived: each round's write differs from
// what the instrument holds in one byte of each packet, the first letter of a tone name (its
// code XOR 1, still a letter), and the read-back must show exactly that write. The original
// patch goes back at the end, whatever happened, at the longest delay (and, should that not
// verify, in short packets that even a lossy interface carries).
//
// The delays tried are a fixed ladder plus the configured one. The longest goes first: when
// even that spoils packets the interface is lossy and nothing shorter needs a try. Then from
// the shortest up, each delay until one passes every round; a delay whose round fails is left
// at once. So a check takes a few seconds on a real cable.
//
// The engine pauses midi_IpDelay + 1 ms after each packet's wire time; the check paces its
// packets the same way, so the delay it reports is the one to store.
//
// Threads: Run blocks its caller (the CLI's thread, or a worker of the dialog); Cancel may be
// called from any thread and ends the trials at their next step, but the original patch is
// still written back before Run returns. The progress callback runs on Run's thread.

#include "midi/finder/d50_finder.h"
#include "midi/finder/find_report.h"
#include "midi/finder/transfer_report.h"

#include <array>
#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

class TransferCheck {
public:
    using Progress = std::function<void(int done, int total)>;

    static constexpr std::array<int, 6> kLadderMs{0, 2, 5, 10, 20, 50};
    static constexpr int kRounds = 3;
    static constexpr std::chrono::milliseconds kDefaultAnswerTime{1000};

    TransferCheck(D50Finder::BackendFactory factory, const FoundD50& d50, int configuredDelayMs);

    // How long a read waits for the D50's whole answer (448 bytes take 150 ms on a cable).
    void SetAnswerTime(std::chrono::milliseconds time) { m_answerTime = time; }

    TransferReport Run(const Progress& progress = nullptr);
    void Cancel();

    // The delays tried, shortest first: the ladder and the configured delay.
    static std::vector<int> Delays(int configuredDelayMs);

private:
    class Session;
    bool Cancelled();

    D50Finder::BackendFactory m_factory;
    FoundD50 m_d50;
    int m_configuredDelayMs;
    std::chrono::milliseconds m_answerTime = kDefaultAnswerTime;
    std::mutex m_mutex;
    bool m_cancelled = false;
};
