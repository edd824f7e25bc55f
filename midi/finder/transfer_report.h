#pragma once
// What Test Transfers found, and what that means in plain words. The check fills the report;
// the texts are a pure function of it, so the CLI and the dialog say the same.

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
    };
    Outcome outcome = Outcome::NoAnswer;
    int configuredDelayMs = 0;
    int longestDelayMs = 0;
    std::optional<int> smallestDelayMs;
    bool portsOpened = true;           // false: the output or input port of the D50 did not open
    bool answersDamaged = false;       // the D50's own answers arrived damaged
    std::vector<TransferTrial> trials; // in the order tried
    bool wrote = false;                // the trials changed the temporary patch
    bool restored = true;              // the original patch was read back intact after the trials
};

// The result in plain words, one paragraph each, for the dialog and the CLI.
std::vector<std::string> DescribeTransfers(const TransferReport& report);
// The delay to offer to store: the smallest that passed, when it differs from the configured.
std::optional<int> SuggestedDelay(const TransferReport& report);
