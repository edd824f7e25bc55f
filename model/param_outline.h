#pragma once
// How the patch parameters are grouped for the user, the way the D50's own panel groups them:
// three section outlines (patch, tone, partial) placed seven times into one tree. Node ids count
// the nodes of a section in insertion order from the section's base, so that the same parameter
// has the same id in both tones and in all four partials (a copied subtree can be pasted onto any
// node of the same id).

#include <cstddef>
#include <span>
#include <string>

enum class ParamSection { Patch, Tone, Partial };

struct OutlineEntry {
    int depth;         // 0 for the section root
    const char* label; // group text, or the catalogue name of a leaf
    int position;      // a leaf's byte within its section's 64-byte block; -1 for a group
};

inline constexpr int kNoPosition = -1;

std::span<const OutlineEntry> SectionOutline(ParamSection section);
int SectionNodeBase(ParamSection section); // 0, 1000, 2000

// One placement of a section in the tree, in insertion order: the patch section first, then the
// upper tone with its two partials, then the lower tone with its two.
struct PlacedSection {
    ParamSection section;
    int byteBase;          // start of the section's 64-byte block in the patch
    const char* rootLabel; // "Patch", "U-Tone", "L-Tone", "Partial 1", "Partial 2"
    const char* rootPath;  // path segment of the root: "/P", "/U", "/L", "/Partial 1", ...
    int parent;            // index of the placement whose root is the parent; -1 for the top
};

std::span<const PlacedSection> PatchTreeLayout();

// The parameter path of the leaf showing byte index ("/P/U/Partial 1/TVF/Cutoff Frequency");
// empty for a byte that no leaf shows.
std::string ParamPath(int byteIndex);

// The node id of the leaf showing byte index; -1 for a byte that no leaf shows.
int ParamNodeId(int byteIndex);
