#pragma once
// The exchange blocks in and out of a QMimeData, under the format names exactly as they stand,
// for the clipboard and for drags alike; two copies of Vexal, or Vexal and any program that
// offers the same formats, see the same bytes.

#include "model/patch_exchange.h"

#include <memory>

class QMimeData;

namespace exchange {

std::unique_ptr<QMimeData> ToMimeData(const Blocks& blocks);
// The formats the data object offers; nothing for no object.
Blocks FromMimeData(const QMimeData* data);

// The system clipboard's current contents as blocks.
Blocks ClipboardBlocks();
// Replaces the clipboard's contents; blocks that offer nothing leave it alone.
void SetClipboard(const Blocks& blocks);

} // namespace exchange
