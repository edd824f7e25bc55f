#include "bank/bank_edit_command.h"

BankEditCommand::BankEditCommand(const QString& text, Side before, Side after,
                                 std::vector<int> selectedByEdit, Show show)
    : QUndoCommand(text), m_before(std::move(before)), m_after(std::move(after)),
      m_selectedByEdit(std::move(selectedByEdit)), m_show(std::move(show)) {}

void BankEditCommand::undo() {
    m_show(m_before.records, m_before.selected);
}

void BankEditCommand::redo() {
    m_show(m_after.records, m_pushed ? m_after.selected : m_selectedByEdit);
    m_pushed = true;
}
