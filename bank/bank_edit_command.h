#pragma once
// One edit of a bank window as an undo step ("Delete", "Cut", "Paste", "Drop", "Move"): the bank's
// records before and after it, and the rows selected on each side. Undo and redo put the records
// of their side in place and hand the rows that differ from what the bank held until then, and
// the rows to select, to the window, which redraws those rows and selects (and so plays) the
// first of them. The reverb data are never edited in a bank window, so they are not kept.

#include "bank/bank_change.h"
#include "model/patch_bank.h"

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
    using Show = std::function<void(const BankChange& change, const std::vector<int>& selected)>;

    // The first redo, when the step is pushed, makes the edit and selects selectedByEdit (what
    // the edit itself leaves selected); a redo after an undo selects after.selected.
    BankEditCommand(const QString& text, PatchBank& bank, Side before, Side after,
                    std::vector<int> selectedByEdit, Show show);

    void undo() override;
    void redo() override;

private:
    void Restore(const Side& side, const std::vector<int>& selected);

    PatchBank& m_bank;
    Side m_before;
    Side m_after;
    std::vector<int> m_selectedByEdit;
    bool m_pushed = false;
    Show m_show;
};
