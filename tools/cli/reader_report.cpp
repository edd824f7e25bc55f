#include "tools/cli/reader_report.h"

#include "codec/count_text.h"
#include "model/slot_number.h"

namespace {

std::string DamageLine(const d50::DamagedPacket& damaged) {
    std::string line = "damaged packet at offset " + std::to_string(damaged.offset);
    if (damaged.address) {
        line += " (address " + d50::AddressText(*damaged.address) + ")";
    }
    line += ": " + damaged.reason;
    if (!damaged.touchedSlots.empty()) {
        line += "; patches " + SlotLabels(damaged.touchedSlots);
    }
    for (std::size_t position : damaged.temporaryPatches) {
        line += "; single patch " + std::to_string(position + 1);
    }
    if (damaged.touchesReverb) {
        line += "; the reverb part";
    }
    return line;
}

std::string Hex(std::size_t value) {
    static const char kDigits[] = "0123456789ABCDEF";
    return {kDigits[(value >> 4) & 0x0F], kDigits[value & 0x0F]};
}

std::string FirstLine(const d50::Contents& contents) {
    if (contents.midiFile) {
        return "MIDI file";
    }
    return contents.hexText ? "System Exclusive data written as hex text" : "System Exclusive data";
}

// A D50 bulk dump sends each address once; a file that sends some again loads into a D50 as
// the last one, and is read here as the first.
std::string RepeatWarning(const d50::Contents& contents) {
    return "warning: the internal memory arrives " + std::to_string(contents.internalDumps) +
           " times, again from offset " + std::to_string(contents.secondDumpOffset) + "; " +
           std::to_string(contents.LaterWholeCount()) +
           " whole patches after the first dump's, which an import puts in their slots";
}

} // namespace

std::string DeviceIdWarning(const std::bitset<0x80>& ids) {
    std::string listed;
    for (std::size_t id = d50::kHighestD50DeviceId + 1; id < ids.size(); ++id) {
        if (ids.test(id)) {
            listed += (listed.empty() ? "" : ", ") + Hex(id);
        }
    }
    if (listed.empty()) {
        return {};
    }
    return "warning: device ID " + listed +
           " is no D50's (a D50 takes 00..0F, its MIDI channel - 1); the data is read all the "
           "same";
}

ReaderReport DescribeContents(const d50::Contents& contents) {
    ReaderReport report;
    auto& lines = report.lines;
    lines.push_back(FirstLine(contents));
    if (contents.malformedMidiFile) {
        lines.push_back("the MIDI file breaks off; what comes before was read");
    }
    const bool internal = contents.WholeSlotCount() > 0 || !contents.incompleteSlots.empty();
    if (internal) {
        lines.push_back("internal memory: " + std::to_string(contents.WholeSlotCount()) +
                        " of 64 patches whole");
        if (!contents.incompleteSlots.empty()) {
            lines.push_back("not whole: patches " + SlotLabels(contents.incompleteSlots));
        }
        lines.push_back(std::string("reverb part: ") +
                        (contents.reverbComplete ? "complete" : "incomplete"));
    }
    if (contents.internalDumps > 1) {
        lines.push_back(RepeatWarning(contents));
        ++report.warnings;
    }
    if (std::string warning = DeviceIdWarning(contents.deviceIds); !warning.empty()) {
        lines.push_back(std::move(warning));
        ++report.warnings;
    }
    if (contents.temporaryPatchCount > 0) {
        lines.push_back("single patches: " + std::to_string(contents.temporaryPatchCount) + " (" +
                        std::to_string(contents.WholeTemporaryCount()) + " whole)");
    }
    for (const d50::DamagedPacket& damaged : contents.damaged) {
        lines.push_back(DamageLine(damaged));
    }
    if (contents.damagedCount > contents.damaged.size()) {
        lines.push_back("damaged packets not listed: " +
                        std::to_string(contents.damagedCount - contents.damaged.size()));
    }
    if (contents.outsideMap > 0) {
        lines.push_back("D50 packets outside the patch memory: " +
                        std::to_string(contents.outsideMap));
    }
    if (contents.skippedMessages > 0) {
        lines.push_back("other messages passed over: " + std::to_string(contents.skippedMessages));
    }
    report.faults = contents.damagedCount + contents.UnfinishedCount();
    const auto patches = static_cast<std::int64_t>(contents.PatchCount());
    lines.push_back(report.faults == 0 ? CountText(patches, "patch", "patches") + ", no faults"
                                       : CountText(patches, "whole patch", "whole patches") + ", " +
                                             CountText(static_cast<std::int64_t>(report.faults),
                                                       "fault", "faults"));
    return report;
}
