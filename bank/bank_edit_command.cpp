#include "bank/bank_edit_command.h"

BankEditCommand::BankEditCommand(const QString& text, PatchBank& bank, Side before, Side after,
                                 std::vector<int> selectedByEdit, Show show)
    : QUndoCommand(text), m_bank(bank), m_before(std::move(before)), m_after(std::move(after)),
      m_selectedByEdit(std::move(selectedByEdit)), m_show(std::move(show)) {}

void BankEditCommand::undo() {
    Restore(m_before, m_before.selected);
}

void BankEditCommand::redo() {
    Restore(m_after, m_pushed ? m_after.selected : m_selectedByEdit);
    m_pushed = true;
}

void BankEditCommand::Restore(const Side& side, const std::vector<int>& selected) {
    // Against the records as they are, not the other side: the list shows what the bank holds
    // now, which for a move within one window is the bank with the dragged rows taken out.
    const BankChange change = BankChange::Between(m_bank.records, side.records);
    m_bank.records = side.records;
    m_show(change, selected);
}
