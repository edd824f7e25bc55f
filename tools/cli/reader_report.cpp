#include "tools/cli/reader_report.h"

#include "model/slot_number.h"

#include <algorithm>

namespace {

std::string DamageLine(const d50::DamagedPacket& damaged) {
    std::string line = "damaged packet at offset " + std::to_string(damaged.offset);
    if (damaged.address)
        line += " (address " + d50::AddressText(*damaged.address) + ")";
    line += ": " + damaged.reason;
    if (!damaged.touchedSlots.empty())
        line += "; patches " + SlotLabels(damaged.touchedSlots);
    for (int index : damaged.temporaryPatches)
        line += "; single patch " + std::to_string(index + 1);
    if (damaged.touchesReverb)
        line += "; the reverb part";
    return line;
}

// Patches the stream began but did not finish that no damaged packet accounts for: their missing
// packets are faults of their own.
std::size_t MissingCount(const d50::Contents& contents) {
    std::vector<int> spoiledSlots;
    std::vector<int> spoiledSingles;
    for (const d50::DamagedPacket& damaged : contents.damaged) {
        spoiledSlots.insert(spoiledSlots.end(), damaged.touchedSlots.begin(),
                            damaged.touchedSlots.end());
        spoiledSingles.insert(spoiledSingles.end(), damaged.temporaryPatches.begin(),
                              damaged.temporaryPatches.end());
    }
    const auto spoiled = [](const std::vector<int>& list, int item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    };
    std::size_t missing = 0;
    for (int slot : contents.incompleteSlots)
        missing += spoiled(spoiledSlots, slot) ? 0 : 1;
    for (std::size_t i = 0; i < contents.temporaryPatches.size(); ++i)
        if (!contents.temporaryPatches[i].whole && !spoiled(spoiledSingles, static_cast<int>(i)))
            ++missing;
    return missing;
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
    if (!contents.temporaryPatches.empty()) {
        lines.push_back("single patches: " + std::to_string(contents.temporaryPatches.size()) +
                        " (" + std::to_string(contents.WholeTemporaryCount()) + " whole)");
    }
    for (const d50::DamagedPacket& damaged : contents.damaged)
        lines.push_back(DamageLine(damaged));
    if (contents.outsideMap > 0)
        lines.push_back("D50 packets outside the patch memory: " +
                        std::to_string(contents.outsideMap));
    if (contents.skippedMessages > 0)
        lines.push_back("other messages passed over: " + std::to_string(contents.skippedMessages));
    report.faults = contents.damaged.size() + MissingCount(contents);
    lines.push_back(report.faults == 0
                        ? std::to_string(contents.PatchCount()) + " patches, no faults"
                        : std::to_string(contents.PatchCount()) + " whole patches, " +
                              std::to_string(report.faults) +
                              (report.faults == 1 ? " fault" : " faults"));
    return report;
}
