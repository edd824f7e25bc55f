#include "bank/bank_edit_command.h"

#include "bank/vexal_doc.h"

BankEditCommand::BankEditCommand(CVexalDoc& document, const QString& text, Side before, Side after,
                                 std::vector<int> selectedByEdit)
    : QUndoCommand(text), m_document(document), m_before(std::move(before)),
      m_after(std::move(after)), m_selectedByEdit(std::move(selectedByEdit)) {}

void BankEditCommand::undo() {
    m_document.StoreRecords(m_before.records, m_before.selected);
}

void BankEditCommand::redo() {
    m_document.StoreRecords(m_after.records, m_pushed ? m_after.selected : m_selectedByEdit);
    m_pushed = true;
}
