#pragma once
// The sections of the patch outline that hold a value, from the outside in, as the panel's
// Copy and Paste offer them: for a partial's Cutoff Frequency the upper tone, Upper Partial 1,
// its TVF; for a tone's LFO rate the tone, its common part, the LFO. Each is a node of the
// tree's outline, so what the panel copies pastes onto the same node in the tree and back.

#include <QString>

#include <vector>

struct PanelSectionRef {
    int sectionByte = 0; // any byte of the section's block
    int nodeId = 0;
    QString name; // "Upper Partial 1 > TVF > ENV"
};

// Outside in; none for a byte the outline does not show.
std::vector<PanelSectionRef> SectionsAround(int index);

// The node of the group labelled label at depth within the outline of index's section; -1 when
// there is none. ("WG" in a partial, "LFO-2" in a tone.)
int GroupNodeId(int index, int depth, const char* label);
