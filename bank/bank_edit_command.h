#pragma once
// One edit of a bank window as an undo step ("Delete", "Cut", "Paste", "Drop", "Move"): the bank's
// records before and after it, and the rows selected on each side. Undo and redo hand the records
// of their side and the rows to select to the window, which puts the records in the bank (the
// document announces the rows that differ) and selects (and so plays) the first of them. The
// reverb data are never edited in a bank window, so they are not kept.

#include "model/patch_record.h"

#include <QString>
#include <QUndoCommand>

#include <functional>
#include <vector>

class BankEditCommand : public QUndoCommand {
public:
    struct Side {
        std::vector<PatchRecord> records;
        std::vector<int> selected; // the first one focused
    };
    using Show = std::function<void(const std::vector<PatchRecord>& records,
                                    const std::vector<int>& selected)>;

    // The first redo, when the step is pushed, makes the edit and selects selectedByEdit (what
    // the edit itself leaves selected); a redo after an undo selects after.selected.
    BankEditCommand(const QString& text, Side before, Side after, std::vector<int> selectedByEdit,
                    Show show);

    void undo() override;
    void redo() override;

private:
    Side m_before;
    Side m_after;
    std::vector<int> m_selectedByEdit;
    bool m_pushed = false;
    Show m_show;
};
