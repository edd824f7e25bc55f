#include "midi/finder/transfer_report.h"

#include <algorithm>
#include <string>

namespace {

// Above a delay that lost packets, by at least this much.
constexpr int kLeastMarginMs = 2;

std::string Ms(int ms) {
    return std::to_string(ms) + " ms";
}

constexpr const char* kLossyAdvice =
    "This MIDI interface loses bytes in long System Exclusive messages. Use the handshake "
    "transfer (Transfer: Handshake on the MIDI page of Configuration), which sends every packet "
    "again until the D50 took it, or another MIDI interface.";

// The longest delay shorter than the smallest passing one at which a round failed.
std::optional<int> LastFailingDelay(const TransferReport& report) {
    std::optional<int> last;
    for (const TransferTrial& trial : report.trials) {
        if (trial.failed && trial.delayMs < report.smallestDelayMs.value_or(0)) {
            last = std::max(last.value_or(trial.delayMs), trial.delayMs);
        }
    }
    return last;
}

void DescribeIntact(const TransferReport& report, std::vector<std::string>& lines) {
    const int found = report.smallestDelayMs.value_or(report.longestDelayMs);
    const int recommended = RecommendedDelay(report).value_or(found);
    std::string first =
        "Packets of 256 bytes arrive intact with a packet delay of " + Ms(found) + " or more.";
    const std::optional<int> failing = LastFailingDelay(report);
    if (failing && recommended > found) {
        first += " At " + Ms(*failing) + " the D50 lost packets: " + Ms(recommended) +
                 " leaves a margin above that.";
    }
    lines.push_back(first);
    const int configured = report.configuredDelayMs;
    if (recommended > configured && configured < found) {
        lines.push_back("With the packet delay set now, " + Ms(configured) +
                        ", the D50 loses packets: set it to " + Ms(recommended) + ".");
    } else if (recommended > configured) {
        lines.push_back("The packet delay set now, " + Ms(configured) +
                        ", leaves no margin above the delay at which the D50 lost packets: set "
                        "it to " +
                        Ms(recommended) + ".");
    } else if (recommended < configured) {
        lines.push_back("The packet delay set now, " + Ms(configured) +
                        ", is longer than needed: " + Ms(recommended) +
                        " makes transfers quicker.");
    }
}

std::string DescribeKeptWaiting(const TransferReport& report) {
    const std::string file = report.keptPath;
    if (report.keptWriteFailed) {
        return "The D50's patch that an interrupted check kept in " + file +
               " could not be written back and read back as it was, so nothing was tried. The "
               "file stays: open it as a patch to send it by hand.";
    }
    if (!report.keptFor) {
        return "The file " + file +
               ", kept by an interrupted check, holds no patch that Vexal can read, so nothing "
               "was tried. Move the file away or delete it.";
    }
    const FoundD50& kept = *report.keptFor;
    std::string owner = "the D50 on MIDI channel " + std::to_string(kept.Channel());
    if (!kept.outputName.empty()) {
        owner += " behind output \"" + kept.outputName + "\"";
    }
    return "The patch that an interrupted check kept in " + file + " belongs to " + owner +
           ", not to this one, so nothing was tried. Vexal offers to write it back at its next "
           "start; or open the file as a patch to send it.";
}

} // namespace

std::optional<int> RecommendedDelay(const TransferReport& report) {
    if (report.outcome != TransferReport::Outcome::Intact || !report.smallestDelayMs) {
        return std::nullopt;
    }
    const int found = *report.smallestDelayMs;
    const std::optional<int> failing = LastFailingDelay(report);
    if (!failing) {
        return found;
    }
    const int margin = std::max((*failing + 1) / 2, kLeastMarginMs);
    return std::max(found, std::min(*failing + margin, report.longestDelayMs));
}

std::optional<int> SuggestedDelay(const TransferReport& report) {
    const std::optional<int> recommended = RecommendedDelay(report);
    if (!recommended || *recommended == report.configuredDelayMs) {
        return std::nullopt;
    }
    return recommended;
}

std::vector<std::string> DescribeTransfers(const TransferReport& report) {
    std::vector<std::string> lines;
    if (report.keptWrittenBack) {
        lines.emplace_back("The D50's patch that an interrupted check kept went back to the D50 "
                           "first, and reads back as it was.");
    }
    switch (report.outcome) {
    case TransferReport::Outcome::Intact:
        DescribeIntact(report, lines);
        break;
    case TransferReport::Outcome::Lossy:
        if (report.answersDamaged && report.trials.empty()) {
            lines.emplace_back("The D50's answer of 448 bytes arrived damaged every time.");
        } else {
            lines.push_back("Even with a packet delay of " + Ms(report.longestDelayMs) +
                            ", packets of 256 bytes did not arrive intact.");
        }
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
    case TransferReport::Outcome::SeveralInstruments:
        lines.push_back(
            "More than one instrument answered on MIDI channel " +
            std::to_string(report.deviceId + 1) +
            ": two D50s with one device ID send to this input, and their answers mix. " +
            (report.wrote ? "The check stopped there." : "Nothing was tried.") +
            " Give each D50 a MIDI channel of its own, or connect only one, and search with Find "
            "D50 again.");
        break;
    case TransferReport::Outcome::KeepFailed:
        lines.push_back("Vexal could not keep a copy of the D50's patch in " + report.keptPath +
                        ", so nothing was tried: the check writes to the D50 only while the "
                        "patch as it was is safe. Check that the folder can be written.");
        break;
    case TransferReport::Outcome::KeptWaiting:
        lines.push_back(DescribeKeptWaiting(report));
        break;
    }
    if (report.wrote && !report.restored) {
        std::string line = "Vexal wrote the D50's patch back as it was before the check, but "
                           "could not read it back to verify: check the patch on the D50, and "
                           "select it again if it sounds wrong.";
        if (!report.keptPath.empty()) {
            line += " The patch as it was stays kept in " + report.keptPath +
                    ": the next Test Transfers, or the next start of Vexal, writes it back.";
        }
        lines.push_back(line);
    }
    return lines;
}
