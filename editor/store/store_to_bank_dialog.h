#pragma once
// Store to Bank... of a patch window: its patch copied into a slot of an open bank window, as
// one undo step in that window ("Store to Bank"). The dialog lists the open bank windows and
// the chosen one's slots as its list shows them ("23  Fantasia"); the bank and slot the patch
// was opened from come first, else the first bank window and its first empty slot. The patch
// window keeps its patch, its title and its undo steps: the patch stays a copy.

#include <QDialog>

#include <vector>

class CEditD50Doc;
class CVexalDoc;
class Document;
class QComboBox;
class QListWidget;

class StoreToBankDialog : public QDialog {
    Q_OBJECT

public:
    // banks: the open bank windows' documents, oldest first; at least one.
    StoreToBankDialog(const CEditD50Doc& patch, std::vector<CVexalDoc*> banks,
                      QWidget* parent = nullptr);

    QComboBox* BankChoice() const { return m_bankChoice; }
    QListWidget* SlotList() const { return m_slots; }
    CVexalDoc* ChosenBank() const;
    int ChosenSlot() const;

private:
    void ShowSlots(int bankIndex, int slot);

    std::vector<CVexalDoc*> m_banks;
    QComboBox* m_bankChoice;
    QListWidget* m_slots;
};

// The command: nothing when no bank window is open; otherwise the dialog, then the copy into
// the chosen slot, said in the patch window's status bar. openDocuments: every open document.
void StoreToBank(CEditD50Doc& patch, const std::vector<Document*>& openDocuments, QWidget* parent);
// The open bank windows' documents among documents, in their order.
std::vector<CVexalDoc*> BankDocuments(const std::vector<Document*>& documents);
