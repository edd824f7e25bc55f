#include "editor/instrument/instrument_edit_command.h"

#include "editor/edit_d50_doc.h"

#include <span>

namespace {

// Not the id of a value editor's sessions: an instrument's burst never merges with those.
constexpr int kInstrumentEditId = 0x1D50;

} // namespace

InstrumentEditCommand::InstrumentEditCommand(CEditD50Doc& document, const QString& text,
                                             const d50::PatchData& before,
                                             const d50::PatchData& after, int session)
    : QUndoCommand(text), m_document(document), m_before(before), m_after(after),
      m_session(session) {}

void InstrumentEditCommand::undo() {
    Store(m_before, true);
}

void InstrumentEditCommand::redo() {
    const bool fromInstrument = !m_arrived;
    m_arrived = true;
    Store(m_after, !fromInstrument);
}

void InstrumentEditCommand::Store(const d50::PatchData& bytes, bool toEditBuffer) {
    // Only the run that differs: the views relabel that, not the whole patch, for each value a
    // knob on the instrument passes.
    const d50::PatchData& now = m_document.Bytes();
    std::size_t first = 0;
    while (first < bytes.size() && bytes[first] == now[first]) {
        ++first;
    }
    std::size_t end = bytes.size();
    while (end > first && bytes[end - 1] == now[end - 1]) {
        --end;
    }
    if (first == end) {
        return;
    }
    m_document.StoreBytes(static_cast<int>(first),
                          std::span<const std::uint8_t>(bytes).subspan(first, end - first),
                          toEditBuffer);
}

int InstrumentEditCommand::id() const {
    return kInstrumentEditId;
}

bool InstrumentEditCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const InstrumentEditCommand*>(other);
    if (next->m_session != m_session || &next->m_document != &m_document) {
        return false;
    }
    m_after = next->m_after;
    setText(next->text());
    setObsolete(m_after == m_before);
    return true;
}
