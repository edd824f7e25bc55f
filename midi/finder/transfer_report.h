#pragma once
// What Test Transfers found, and what that means in plain words. The check fills the report;
// the texts are a pure function of it, so the CLI and the dialog say the same.

#include "midi/finder/find_report.h"

#include <optional>
#include <string>
#include <vector>

struct TransferTrial {
    int delayMs = 0;
    int roundsPassed = 0;
    bool failed = false; // a round spoiled a packet; no more rounds at this delay
};

struct TransferReport {
    enum class Outcome {
        Intact,   // smallestDelayMs passed every round
        Lossy,    // even the longest delay spoiled packets, or the answers arrive damaged
        NoAnswer, // the D50 did not answer the first read: nothing was written
        Cancelled,
        SeveralInstruments, // one request got two answers: two D50s with one device ID
        KeepFailed,         // the original could not be kept: nothing was written
        KeptWaiting,        // a patch kept by an interrupted check is still to go back
    };
    Outcome outcome = Outcome::NoAnswer;
    int deviceId = 0;
    int configuredDelayMs = 0;
    int longestDelayMs = 0;
    std::optional<int> smallestDelayMs;
    bool portsOpened = true;           // false: the output or input port of the D50 did not open
    bool answersDamaged = false;       // the D50's own answers arrived damaged
    std::vector<TransferTrial> trials; // in the order tried; the longest first
    bool wrote = false;                // the trials changed the temporary patch
    bool restored = true;              // the original patch was read back intact after the trials
    // The file of the kept original while it is still needed (not restored, or a kept patch
    // waiting), and whose patch it is when it could be read.
    std::string keptPath;
    std::optional<FoundD50> keptFor;
    bool keptWriteFailed = false; // a kept patch did not read back after writing it
    bool keptWrittenBack = false; // a kept patch went back before the check
};

// The result in plain words, one paragraph each, for the dialog and the CLI.
std::vector<std::string> DescribeTransfers(const TransferReport& report);
// The delay to store after an intact check: the smallest that passed every round, but at least
// half as much again as the longest that lost packets, never more than the longest tried. A D50
// near its limit loses a few packets in a hundred, which even many rounds may just miss.
std::optional<int> RecommendedDelay(const TransferReport& report);
// The delay to offer to store: the recommended one, when it differs from the configured.
std::optional<int> SuggestedDelay(const TransferReport& report);
