#include "bank/exchange/bank_edit_command.h"

BankEditCommand::BankEditCommand(const QString& text, PatchBank& bank, Side before, Side after,
                                 Show show)
    : QUndoCommand(text), m_bank(bank), m_before(std::move(before)), m_after(std::move(after)),
      m_show(std::move(show)) {}

void BankEditCommand::undo() {
    Restore(m_after, m_before);
}

void BankEditCommand::redo() {
    Restore(m_before, m_after);
}

void BankEditCommand::Restore(const Side& from, const Side& to) {
    m_bank.records = to.records;
    m_show(BankChange::Between(from.records, to.records), to.selected);
}
