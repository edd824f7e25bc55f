#include "editor/morph/partner_chooser.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

PartnerChooser::PartnerChooser(const PatchPartners& partners, const CEditD50Doc* self,
                               QWidget* parent)
    : QDialog(parent), m_partners(partners), m_self(self), m_libraryText(new QLineEdit(this)),
      m_list(new QListWidget(this)) {
    setWindowTitle(QStringLiteral("Morph With"));
    m_libraryText->setPlaceholderText(QStringLiteral("Library sounds named..."));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("The second patch:"), this));
    layout->addWidget(m_libraryText);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(m_libraryText, &QLineEdit::textChanged, this, [this] { Fill(); });
    Fill();
}

void PartnerChooser::Fill() {
    m_shown = m_partners.OpenPatches(m_self);
    for (std::vector<PartnerPatch> more :
         {m_partners.BankSlots(), m_partners.LibrarySounds(m_libraryText->text())}) {
        m_shown.insert(m_shown.end(), more.begin(), more.end());
    }
    m_list->clear();
    for (const PartnerPatch& partner : m_shown) {
        m_list->addItem(partner.label);
    }
    if (!m_shown.empty()) {
        m_list->setCurrentRow(0);
    }
}

std::optional<PartnerPatch> PartnerChooser::Chosen() const {
    const int row = m_list->currentRow();
    if (result() != QDialog::Accepted || row < 0 || row >= static_cast<int>(m_shown.size())) {
        return std::nullopt;
    }
    return m_shown[static_cast<std::size_t>(row)];
}

std::optional<PartnerPatch> PartnerChooser::Choose(const PatchPartners& partners,
                                                   const CEditD50Doc* self, QWidget* parent) {
    PartnerChooser chooser(partners, self, parent);
    chooser.exec();
    return chooser.Chosen();
}
