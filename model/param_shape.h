#pragma once
// How the values of each parameter relate to one another, for the operations that move a patch
// between values (blend, nudge, mutation): whether a value lies between two others at all.

#include "model/param_catalogue.h"

#include <cstdint>
#include <span>

enum class ValueShape {
    None,      // a byte of no parameter, or a name's later bytes
    Scale,     // ordered values: a value between two others is meaningful
    Step,      // values with no "between": a choice, a switch, a structure, a chorus type
    BiasPoint, // a direction (below or above) and a note on a scale
    Name,      // the bytes of a name, taken whole
};

// A patch an operation makes goes to the D50 and into files as System Exclusive, whose data
// bytes have seven bits. Bytes it takes over unchanged (names, bytes of no parameter, locked
// groups) may carry a top bit from a file that held junk there; they keep their low seven. The
// patches the operation read keep their bytes.
void ClearTopBits(std::span<std::uint8_t> patch);

// One catalogue for the operations on patches, made on first use.
const ParamCatalogue& ShapeCatalogue();

ValueShape ShapeOfByte(const ParamCatalogue& catalogue, int index);

// A stored value moved into its row's stored range (0 to HighestStored). Published banks hold
// values outside it; whatever an operation writes must lie inside.
int ClampStored(const ParamDescriptor& row, int stored);

// The stored bias point is a direction (0..63 below the point, 64..127 above it) and a note
// 0..63 from A1 on; the two halves are taken apart so the note can move on its own scale.
inline constexpr int kBiasHalf = 64;
