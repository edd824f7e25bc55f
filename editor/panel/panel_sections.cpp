/*
 * Works out which outline groups enclose one patch byte and gives each a byte, a node id and a
 * readable name. An index is first reduced to its block and the kind of section placed there; the
 * outline of that kind then yields the groups. Node ids are built from the kind of section and not
 * from its placement, which is why a reference carries a section byte beside the id. Nothing is
 * kept between calls.
 */
#include "editor/panel/panel_sections.h"

#include "model/param_outline.h"
#include "model/patch_record.h"

#include <cstring>

namespace {

struct Placement {
    ParamSection section;
    int byteBase;
};

// Integer division rounds the index down to the start of its block, and only that start is
// compared with the layout. A block the layout does not place counts as the patch's common part,
// so both callers check the index range first.
Placement PlacementOf(int index) {
    const int base = index / static_cast<int>(kBlockSize) * static_cast<int>(kBlockSize);
    for (const PlacedSection& placed : PatchTreeLayout()) {
        if (placed.byteBase == base) {
            return {placed.section, base};
        }
    }
    return {ParamSection::Patch, static_cast<int>(kPatchCommon)};
}

// "Upper Tone", "Lower Partial 2", "Patch".
QString Head(int byteBase) {
    const bool lower =
        byteBase >= static_cast<int>(kLowerPartial1) && byteBase < static_cast<int>(kPatchCommon);
    const QString tone = lower ? QStringLiteral("Lower") : QStringLiteral("Upper");
    switch (static_cast<std::size_t>(byteBase)) {
    case kUpperPartial1:
    case kLowerPartial1:
        return tone + QStringLiteral(" Partial 1");
    case kUpperPartial2:
    case kLowerPartial2:
        return tone + QStringLiteral(" Partial 2");
    case kUpperCommon:
    case kLowerCommon:
        return tone + QStringLiteral(" Tone");
    default:
        return QStringLiteral("Patch");
    }
}

int ToneCommonOf(int byteBase) {
    return byteBase < static_cast<int>(kLowerPartial1) ? static_cast<int>(kUpperCommon)
                                                       : static_cast<int>(kLowerCommon);
}

} // namespace

std::vector<PanelSectionRef> SectionsAround(int index) {
    if (index < 0 || index >= static_cast<int>(kPatchSize) || ParamNodeId(index) < 0) {
        return {};
    }
    const Placement placement = PlacementOf(index);
    const int position = index - placement.byteBase;
    const std::span<const OutlineEntry> outline = SectionOutline(placement.section);
    const int nodeBase = SectionNodeBase(placement.section);

    // The groups above the leaf, by depth.
    std::vector<std::size_t> groups;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const OutlineEntry& entry = outline[i];
        // Cutting the list to the entry's depth drops the groups that ended before it: after a
        // leaf at depth 2, a group at depth 1 cuts the list to the root and then adds itself. The
        // wanted leaf cuts the list too before the break, so only its ancestors remain. This needs
        // an outline that puts parents before their children.
        groups.resize(static_cast<std::size_t>(entry.depth));
        if (entry.position == kNoPosition) {
            groups.push_back(i);
        } else if (entry.position == position) {
            break;
        }
    }

    std::vector<PanelSectionRef> sections;
    const QString head = Head(placement.byteBase);
    // A partial's own outline starts at the partial, so the tone around it is added here, as the
    // root node of the tone outline.
    if (placement.section == ParamSection::Partial) {
        const int tone = ToneCommonOf(placement.byteBase);
        sections.push_back({tone, SectionNodeBase(ParamSection::Tone), Head(tone)});
    }
    // Named as ReadableParamName names the values: the common group is no step of the path.
    // The patch's root is the whole patch, which the window's own Copy and Paste carry, so
    // there the common group is "Patch"; a tone's root is the whole tone with its partials.
    const bool patch = placement.section == ParamSection::Patch;
    // The path grows with the depth, from "Upper Partial 1" through "Upper Partial 1 > TVF" to
    // "Upper Partial 1 > TVF > ENV". A Common group gets a name of its own but leaves the path as
    // it was.
    QString path = head;
    for (std::size_t depth = 0; depth < groups.size(); ++depth) {
        const std::size_t entry = groups[depth];
        QString name = path;
        if (depth > 0) {
            const QString label = QString::fromLatin1(outline[entry].label);
            if (label == QStringLiteral("Common")) {
                name = patch ? head : head + QStringLiteral(" > Common");
            } else {
                path += QStringLiteral(" > ") + label;
                name = path;
            }
        } else if (patch) {
            continue;
        }
        sections.push_back({placement.byteBase, nodeBase + static_cast<int>(entry), name});
    }
    return sections;
}

// The kNoPosition test keeps a value that has the same label from matching. The first match in
// outline order is taken.
int GroupNodeId(int index, int depth, const char* label) {
    if (index < 0 || index >= static_cast<int>(kPatchSize)) {
        return -1;
    }
    const Placement placement = PlacementOf(index);
    const std::span<const OutlineEntry> outline = SectionOutline(placement.section);
    for (std::size_t i = 0; i < outline.size(); ++i) {
        if (outline[i].depth == depth && outline[i].position == kNoPosition &&
            std::strcmp(outline[i].label, label) == 0) {
            return SectionNodeBase(placement.section) + static_cast<int>(i);
        }
    }
    return -1;
}
