#pragma once
// One edit of a bank window as an undo step ("Delete", "Cut", "Paste", "Drop", "Move"): the bank's
// records before and after it, and the rows selected on each side. Undo and redo put the records
// of their side back and hand the rows that differ and the rows to select to the window, which
// redraws those rows and selects (and so plays) the first of them. The reverb data are never
// edited in a bank window, so they are not kept.

#include "bank/exchange/bank_change.h"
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

    // The edit has been made already: after holds bank's records as they are, and the first
    // redo (on the push) only shows it.
    BankEditCommand(const QString& text, PatchBank& bank, Side before, Side after, Show show);

    void undo() override;
    void redo() override;

private:
    void Restore(const Side& from, const Side& to);

    PatchBank& m_bank;
    Side m_before;
    Side m_after;
    Show m_show;
};
