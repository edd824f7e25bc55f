#pragma once
// Children of one to four parents: crossover of whole groups (or whole blocks: a partial, a
// tone's common part, the patch's common part) between the parents, then mutation. The same
// parents, options and seed always give the same children.

#include "codec/d50_reader.h"
#include "model/param_group.h"
#include "model/randomizer.h"

#include <cstdint>
#include <span>
#include <vector>

enum class CrossoverUnit { Groups, Blocks };

struct BreedOptions {
    int children = 16;
    int amount = 25; // mutation, 0 (none) to 100 (any value anywhere)
    std::uint32_t seed = 1;
    ParamGroupSet locks = ParamGroupSet::DefaultLocks();
    CrossoverUnit unit = CrossoverUnit::Groups;
};

inline constexpr int kMaxBreedParents = 4;
inline constexpr int kMaxBreedAmount = 100;

// The children of parents (1 to kMaxBreedParents; more are ignored, none gives none). Locked
// groups and the bytes of no parameter are always the first parent's, but for top bits
// (ClearTopBits): a child is valid System Exclusive data whatever junk its parents held.
std::vector<d50::PatchData> BreedChildren(std::span<const d50::PatchData> parents,
                                          const BreedOptions& options);

// Changes each parameter of an unlocked group with a chance of amount percent, by up to amount
// percent of its range (a value with no "between" is drawn anew, half as often). Names never
// change. Amount 0 changes nothing.
void MutatePatch(d50::PatchData& patch, int amount, ParamGroupSet locks,
                 RandomGenerator& generator);
