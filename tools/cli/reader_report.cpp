#include "tools/cli/reader_report.h"

#include "codec/count_text.h"
#include "model/slot_number.h"

namespace {

std::string DamageLine(const d50::DamagedPacket& damaged) {
    std::string line = "damaged packet at offset " + std::to_string(damaged.offset);
    if (damaged.address)
        line += " (address " + d50::AddressText(*damaged.address) + ")";
    line += ": " + damaged.reason;
    if (!damaged.touchedSlots.empty())
        line += "; patches " + SlotLabels(damaged.touchedSlots);
    for (std::size_t position : damaged.temporaryPatches)
        line += "; single patch " + std::to_string(position + 1);
    if (damaged.touchesReverb)
        line += "; the reverb part";
    return line;
}

} // namespace

ReaderReport DescribeContents(const d50::Contents& contents) {
    ReaderReport report;
    auto& lines = report.lines;
    lines.push_back(contents.midiFile ? "MIDI file" : "System Exclusive data");
    if (contents.malformedMidiFile)
        lines.push_back("the MIDI file breaks off; what comes before was read");
    const bool internal = contents.WholeSlotCount() > 0 || !contents.incompleteSlots.empty();
    if (internal) {
        lines.push_back("internal memory: " + std::to_string(contents.WholeSlotCount()) +
                        " of 64 patches whole");
        if (!contents.incompleteSlots.empty())
            lines.push_back("not whole: patches " + SlotLabels(contents.incompleteSlots));
        lines.push_back(std::string("reverb part: ") +
                        (contents.reverbComplete ? "complete" : "incomplete"));
    }
    if (contents.temporaryPatchCount > 0) {
        lines.push_back("single patches: " + std::to_string(contents.temporaryPatchCount) + " (" +
                        std::to_string(contents.WholeTemporaryCount()) + " whole)");
    }
    for (const d50::DamagedPacket& damaged : contents.damaged)
        lines.push_back(DamageLine(damaged));
    if (contents.damagedCount > contents.damaged.size())
        lines.push_back("damaged packets not listed: " +
                        std::to_string(contents.damagedCount - contents.damaged.size()));
    if (contents.outsideMap > 0)
        lines.push_back("D50 packets outside the patch memory: " +
                        std::to_string(contents.outsideMap));
    if (contents.skippedMessages > 0)
        lines.push_back("other messages passed over: " + std::to_string(contents.skippedMessages));
    report.faults = contents.damagedCount + contents.UnfinishedCount();
    const auto patches = static_cast<std::int64_t>(contents.PatchCount());
    lines.push_back(report.faults == 0 ? CountText(patches, "patch", "patches") + ", no faults"
                                       : CountText(patches, "whole patch", "whole patches") + ", " +
                                             CountText(static_cast<std::int64_t>(report.faults),
                                                       "fault", "faults"));
    return report;
}
