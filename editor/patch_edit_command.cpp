#include "editor/patch_edit_command.h"

#include "editor/edit_d50_doc.h"

namespace {

// The id shared by every editor session's writes; merging then looks at the session key.
constexpr int kEditorSessionId = 0x0D50;

} // namespace

PatchEditCommand::PatchEditCommand(CEditD50Doc& document, const QString& text, int first,
                                   std::vector<std::uint8_t> before,
                                   std::vector<std::uint8_t> after, int session)
    : QUndoCommand(text), m_document(document), m_first(first), m_before(std::move(before)),
      m_after(std::move(after)), m_session(session) {}

int PatchEditCommand::NewSession() {
    static int last = kNoSession;
    return ++last;
}

void PatchEditCommand::undo() {
    m_document.StoreBytes(m_first, m_before);
}

void PatchEditCommand::redo() {
    m_document.StoreBytes(m_first, m_after);
}

int PatchEditCommand::id() const {
    return m_session == kNoSession ? -1 : kEditorSessionId;
}

bool PatchEditCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const PatchEditCommand*>(other);
    if (next->m_session != m_session || next->m_first != m_first ||
        next->m_after.size() != m_after.size()) {
        return false;
    }
    m_after = next->m_after;
    // A drag that first moved one parameter of a point and then both is named by both.
    setText(next->text());
    setObsolete(m_after == m_before);
    return true;
}
