#include "midi/finder/transfer_report.h"

#include <string>

namespace {

std::string Ms(int ms) {
    return std::to_string(ms) + " ms";
}

constexpr const char* kLossyAdvice =
    "This MIDI interface loses bytes in long System Exclusive messages. Use the handshake "
    "transfer (Transfer: Handshake on the MIDI page of Configuration), which sends every packet "
    "again until the D50 took it, or another MIDI interface.";

} // namespace

std::optional<int> SuggestedDelay(const TransferReport& report) {
    if (report.outcome != TransferReport::Outcome::Intact || !report.smallestDelayMs ||
        *report.smallestDelayMs == report.configuredDelayMs)
        return std::nullopt;
    return report.smallestDelayMs;
}

std::vector<std::string> DescribeTransfers(const TransferReport& report) {
    std::vector<std::string> lines;
    switch (report.outcome) {
    case TransferReport::Outcome::Intact: {
        const int found = report.smallestDelayMs.value_or(report.longestDelayMs);
        lines.push_back("Packets of 256 bytes arrive intact with a packet delay of " + Ms(found) +
                        " or more.");
        if (found > report.configuredDelayMs)
            lines.push_back("With the packet delay set now, " + Ms(report.configuredDelayMs) +
                            ", the D50 loses packets: set it to " + Ms(found) + ".");
        else if (found < report.configuredDelayMs)
            lines.push_back("The packet delay set now, " + Ms(report.configuredDelayMs) +
                            ", is longer than needed: " + Ms(found) + " makes transfers quicker.");
        break;
    }
    case TransferReport::Outcome::Lossy:
        if (report.answersDamaged && report.trials.empty())
            lines.emplace_back("The D50's answer of 448 bytes arrived damaged every time.");
        else
            lines.push_back("Even with a packet delay of " + Ms(report.longestDelayMs) +
                            ", packets of 256 bytes did not arrive intact.");
        lines.emplace_back(kLossyAdvice);
        break;
    case TransferReport::Outcome::NoAnswer:
        if (!report.portsOpened) {
            lines.emplace_back("The D50's MIDI ports could not be opened, so nothing was tried. "
                               "Close other programs that use them, or search with Find D50 "
                               "again.");
            break;
        }
        lines.emplace_back("The D50 did not answer the request for its patch, so nothing was "
                           "tried. Search with Find D50 again, and check that its exclusive "
                           "reception is on (on the D50: the MIDI function, Exclusive set to ON).");
        break;
    case TransferReport::Outcome::Cancelled:
        lines.emplace_back("The check was cancelled.");
        break;
    }
    if (report.wrote && !report.restored)
        lines.emplace_back("Vexal wrote the D50's patch back as it was before the check, but "
                           "could not read it back to verify: check the patch on the D50, and "
                           "select it again if it sounds wrong.");
    return lines;
}
