#include "editor/edit_data_paste.h"

#include "editor/edit_d50_doc.h"
#include "model/patch_exchange.h"

#include <algorithm>
#include <optional>
#include <span>

bool PasteOntoNode(CEditD50Doc& document, const ParamCatalogue& catalogue,
                   const exchange::Blocks& blocks, int sectionByte, int nodeId, bool atRoot,
                   const QString& stepText) {
    // The paste is built on a copy and stored as one step over the bytes it wrote.
    d50::PatchData pasted = document.Bytes();
    int first = static_cast<int>(pasted.size());
    int end = 0;
    const auto wrote = [&first, &end](int index, int length) {
        first = std::min(first, index);
        end = std::max(end, index + length);
    };
    // Edit data is only ever pasted onto a node of the id it was copied from; data that came
    // without its node id would land on whatever node happens to be chosen.
    if (const std::optional<int> copied = exchange::EditNodeId(blocks); copied == nodeId) {
        exchange::ApplyEditData(
            *blocks.editData, exchange::NodeLeaves(sectionByte, nodeId), catalogue,
            {[&pasted, &wrote](int index, int value) {
                 pasted[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(value);
                 wrote(index, 1);
             },
             [&pasted, &wrote](int index, int length, std::string_view text) {
                 CEditD50Doc::EncodeText(
                     QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())), length,
                     &pasted[static_cast<std::size_t>(index)]);
                 wrote(index, length);
             }});
    }
    // A whole patch replaces the patch only at the root, and after the leaves: the raw bytes
    // of a root copy win over its re-encoded names.
    if (atRoot) {
        if (const std::optional<PatchRecord> patch = exchange::FirstBankPatch(blocks)) {
            pasted = patch->data;
            wrote(0, static_cast<int>(pasted.size()));
        }
    }
    if (first >= end) {
        return false;
    }
    document.EditBytes(stepText, first,
                       std::span(pasted).subspan(static_cast<std::size_t>(first),
                                                 static_cast<std::size_t>(end - first)));
    return true;
}
