#include "midi/finder/find_report.h"

#include "codec/count_text.h"

#include <string>

namespace {

std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

// "Active Sensing and notes": what an input heard, as a musician names it.
std::string WhatArrived(const InputTraffic& traffic) {
    std::vector<std::string> kinds;
    if (traffic.activeSensing) {
        kinds.emplace_back("Active Sensing");
    }
    if (traffic.notes) {
        kinds.emplace_back("notes");
    }
    if (traffic.clock) {
        kinds.emplace_back("MIDI clock");
    }
    if (traffic.other) {
        kinds.emplace_back("other messages");
    }
    std::string text;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (i > 0) {
            text += i + 1 == kinds.size() ? " and " : ", ";
        }
        text += kinds[i];
    }
    return text;
}

std::string DescribeLoop(const MidiLoop& loop) {
    return "MIDI loop: input " + Quoted(loop.inputName) + " received exactly what Vexal sent on " +
           "output " + Quoted(loop.outputName) +
           ". A MIDI thru or soft-thru joins the two; switch it off, or use another pair of "
           "ports.";
}

std::string HexId(int deviceId) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[(deviceId >> 4) & 0x0F], kDigits[deviceId & 0x0F], 'H'};
}

std::string DescribeForeignId(const ForeignIdAnswer& answer) {
    return "An answer with device ID " + HexId(answer.deviceId) + " came on input " +
           Quoted(answer.inputName) + " to the requests on output " + Quoted(answer.outputName) +
           ". A D50's device ID is 00H-0FH (MIDI channel 1-16), so Vexal does not take it for "
           "a D50: another device, or a MIDI merger or filter that changes System Exclusive, "
           "sent it.";
}

} // namespace

std::string DescribeFound(const FoundD50& found) {
    std::string text = "D50 on output " + Quoted(found.outputName) + ", input " +
                       Quoted(found.inputName) + ", MIDI channel " +
                       std::to_string(found.Channel());
    // A patch named all blanks has nothing to show.
    if (!found.patchName.empty()) {
        text += ", playing " + Quoted(found.patchName);
    }
    return text;
}

std::vector<std::string> Diagnose(const FindReport& report, int configuredChannel) {
    std::vector<std::string> lines;
    if (report.outputNames.empty()) {
        lines.emplace_back("There is no MIDI output port. Connect the MIDI interface (and start "
                           "its MIDI system), then search again.");
        return lines;
    }
    for (const FoundD50& found : report.found) {
        lines.push_back(DescribeFound(found) + ".");
        if (found.Channel() != configuredChannel) {
            lines.push_back("This D50 has device ID " + std::to_string(found.deviceId) +
                            ", so it answers on MIDI channel " + std::to_string(found.Channel()) +
                            ", but Vexal is set to MIDI channel " +
                            std::to_string(configuredChannel) + ". Apply sets channel " +
                            std::to_string(found.Channel()) + ".");
        }
    }
    for (const MidiLoop& loop : report.loops) {
        lines.push_back(DescribeLoop(loop));
    }
    for (const ForeignIdAnswer& answer : report.foreignIdAnswers) {
        lines.push_back(DescribeForeignId(answer));
    }
    if (!report.found.empty()) {
        return lines;
    }

    if (report.cancelled) {
        lines.emplace_back(
            "The search was cancelled after " + std::to_string(report.outputsProbed) + " of " +
            CountText(static_cast<std::int64_t>(report.outputNames.size()), "output", "outputs") +
            ".");
    } else {
        lines.emplace_back(report.outputNames.size() == 1
                               ? std::string("No D50 answered on the one MIDI output.")
                               : "No D50 answered on any of the " +
                                     std::to_string(report.outputNames.size()) + " MIDI outputs.");
    }
    for (const InputTraffic& traffic : report.traffic) {
        lines.push_back(
            "MIDI arrives on input " + Quoted(traffic.inputName) + " (" + WhatArrived(traffic) +
            "), but no output got an answer: the D50's MIDI OUT reaches this input, but its MIDI "
            "IN is on none of the outputs, or its exclusive reception is off (on the D50: the "
            "MIDI function, Exclusive set to ON).");
    }
    if (report.damagedAnswers > 0) {
        lines.push_back(CountText(report.damagedAnswers, "answer", "answers") +
                        " arrived damaged: this MIDI interface loses bytes of System Exclusive "
                        "messages.");
    }
    if (report.traffic.empty() && report.damagedAnswers == 0 && report.foreignIdAnswers.empty() &&
        !report.cancelled) {
        if (report.inputNames.empty()) {
            lines.emplace_back("There is no MIDI input port, so no answer could arrive. Connect "
                               "the D50's MIDI OUT to the interface's MIDI IN.");
        } else {
            lines.emplace_back("Nothing arrives on any MIDI input: the D50's MIDI OUT is not "
                               "connected to the computer's MIDI IN.");
        }
    }
    return lines;
}
