#pragma once
// One undoable edit of a patch document: the bytes of a run before and after. Undo and redo
// put them back into the document, which sends them to the EditBuffer at once, so the D50
// plays what the window shows.
//
// The writes of one value editor session carry the session's key and merge into one step: a
// slider drag of hundreds of values undoes in one go, and a session that ends where it began
// (Cancel writes back the opening value) leaves no step at all.

#include <QUndoCommand>

#include <cstdint>
#include <vector>

class CEditD50Doc;

class PatchEditCommand : public QUndoCommand {
public:
    // Writes that are never merged.
    static constexpr int kNoSession = 0;

    PatchEditCommand(CEditD50Doc& document, const QString& text, int first,
                     std::vector<std::uint8_t> before, std::vector<std::uint8_t> after,
                     int session);

    // A key no other session has had in this run.
    static int NewSession();

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    CEditD50Doc& m_document;
    int m_first;
    std::vector<std::uint8_t> m_before;
    std::vector<std::uint8_t> m_after;
    int m_session;
};
