#pragma once
// One edit of a bank document as an undo step ("Delete", "Cut", "Paste", "Drop", "Move"): the
// bank's records before and after it, and the list's rows selected on each side. Undo and redo
// put the records of their side into the document, which announces the rows that differ and the
// rows to select (and so to play, the first one focused). The reverb data are never edited in a
// bank window, so they are not kept.

#include "model/patch_record.h"

#include <QString>
#include <QUndoCommand>

#include <vector>

class CVexalDoc;

class BankEditCommand : public QUndoCommand {
public:
    struct Side {
        std::vector<PatchRecord> records;
        std::vector<int> selected; // the first one focused
    };

    // The first redo, when the step is pushed, makes the edit and selects selectedByEdit (what
    // the edit itself leaves selected); a redo after an undo selects after.selected.
    BankEditCommand(CVexalDoc& document, const QString& text, Side before, Side after,
                    std::vector<int> selectedByEdit);

    void undo() override;
    void redo() override;

private:
    CVexalDoc& m_document;
    Side m_before;
    Side m_after;
    std::vector<int> m_selectedByEdit;
    bool m_pushed = false;
};
