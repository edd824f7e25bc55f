#include "editor/store/store_to_bank_dialog.h"

#include "bank/vexal_doc.h"
#include "editor/edit_d50_doc.h"
#include "framework/document_frame.h"
#include "model/slot_number.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kStepText = QStringLiteral("Store to Bank");

QString SlotText(const PatchBank& bank, int slot) {
    const PatchRecord& record = bank.At(slot);
    const QString name = record.empty ? QStringLiteral("(empty)")
                                      : QString::fromStdString(record.PatchName()).trimmed();
    return QString::fromStdString(SlotLabel(slot)) + QStringLiteral("  ") + name;
}

int FirstEmptySlot(const PatchBank& bank) {
    for (int slot = 0; slot < std::min(bank.Count(), kBankSlots); ++slot) {
        if (bank.At(slot).empty) {
            return slot;
        }
    }
    return 0;
}

} // namespace

StoreToBankDialog::StoreToBankDialog(const CEditD50Doc& patch, std::vector<CVexalDoc*> banks,
                                     QWidget* parent)
    : QDialog(parent), m_banks(std::move(banks)), m_bankChoice(new QComboBox(this)),
      m_slots(new QListWidget(this)) {
    setWindowTitle(QStringLiteral("Store to Bank"));
    int bankIndex = 0;
    int slot = -1;
    for (std::size_t i = 0; i < m_banks.size(); ++i) {
        m_bankChoice->addItem(m_banks[i]->Title());
        if (patch.Origin().bank == &m_banks[i]->Bank()) {
            bankIndex = static_cast<int>(i);
            slot = patch.Origin().slot;
        }
    }
    if (slot < 0 || slot >= m_banks[static_cast<std::size_t>(bankIndex)]->Bank().Count()) {
        slot = FirstEmptySlot(m_banks[static_cast<std::size_t>(bankIndex)]->Bank());
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Store"));
    auto* note = new QLabel(
        QStringLiteral("A copy of \"%1\" goes into the slot, in place of what is there; Undo in "
                       "the bank window takes it back.")
            .arg(patch.GetText(static_cast<int>(kPatchNameOffset),
                               static_cast<int>(kPatchNameLength))),
        this);
    note->setWordWrap(true);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Bank:"), m_bankChoice);
    form->addRow(QStringLiteral("&Slot:"), m_slots);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(form);
    layout->addWidget(buttons);
    m_slots->setMinimumHeight(m_slots->sizeHintForRow(0) * 12);
    setMinimumWidth(360);

    m_bankChoice->setCurrentIndex(bankIndex);
    ShowSlots(bankIndex, slot);
    connect(m_bankChoice, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) {
            ShowSlots(index, FirstEmptySlot(m_banks[static_cast<std::size_t>(index)]->Bank()));
        }
    });
    connect(m_slots, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void StoreToBankDialog::ShowSlots(int bankIndex, int slot) {
    const PatchBank& bank = m_banks[static_cast<std::size_t>(bankIndex)]->Bank();
    m_slots->clear();
    // Slots past 88 exist in a longer bank; the D50 holds 64, but the bank window lists them.
    for (int i = 0; i < bank.Count(); ++i) {
        m_slots->addItem(SlotText(bank, i));
    }
    m_slots->setCurrentRow(slot);
    m_slots->scrollToItem(m_slots->currentItem(), QAbstractItemView::PositionAtCenter);
}

CVexalDoc* StoreToBankDialog::ChosenBank() const {
    const int index = m_bankChoice->currentIndex();
    return index < 0 ? nullptr : m_banks[static_cast<std::size_t>(index)];
}

int StoreToBankDialog::ChosenSlot() const {
    return m_slots->currentRow();
}

std::vector<CVexalDoc*> BankDocuments(const std::vector<Document*>& documents) {
    std::vector<CVexalDoc*> banks;
    for (Document* document : documents) {
        if (auto* bank = dynamic_cast<CVexalDoc*>(document)) {
            banks.push_back(bank);
        }
    }
    return banks;
}

void StoreToBank(CEditD50Doc& patch, const std::vector<Document*>& openDocuments, QWidget* parent) {
    std::vector<CVexalDoc*> banks = BankDocuments(openDocuments);
    if (banks.empty()) {
        return;
    }
    StoreToBankDialog dialog(patch, std::move(banks), parent);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    CVexalDoc* bank = dialog.ChosenBank();
    const int slot = dialog.ChosenSlot();
    if (!bank || slot < 0) {
        return;
    }
    PatchRecord record;
    record.Load(patch.Bytes().data());
    bank->StorePatch(kStepText, slot, record);
    if (DocumentFrame* frame = patch.Frame()) {
        frame->SetMessageText(QStringLiteral("Stored in %1, slot %2")
                                  .arg(bank->Title(), QString::fromStdString(SlotLabel(slot))));
    }
}
