#pragma once
// A paste of the patch exchange's blocks onto one node of the patch outline, as one undo step:
// edit data copied from a node of the same id, leaf by leaf, and at the root a bank patch over
// the whole patch. The tree and the panel both paste through here, so a section copied in one
// lands in the other byte for byte.

#include <QString>

class CEditD50Doc;
class ParamCatalogue;

namespace exchange {
struct Blocks;
}

// The node is named by its id and any byte of its section (ids repeat in every tone and
// partial); atRoot lets a bank patch in. False when blocks held nothing for the node.
bool PasteOntoNode(CEditD50Doc& document, const ParamCatalogue& catalogue,
                   const exchange::Blocks& blocks, int sectionByte, int nodeId, bool atRoot,
                   const QString& stepText);
