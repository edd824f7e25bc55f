#include "bank/rename_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QVBoxLayout>

namespace {

// The characters of text the D50's names lack, each once: any outside ASCII, and those of
// ASCII its name code has no symbol for.
QString Lacking(const QString& text) {
    QString lacking;
    for (const QChar character : text) {
        const bool ascii = character.unicode() < 0x80;
        const bool lacks =
            !ascii ||
            !LackingNameCharacters(std::string(1, static_cast<char>(character.unicode()))).empty();
        if (lacks && !lacking.contains(character)) {
            lacking += character;
        }
    }
    return lacking;
}

} // namespace

RenameDialog::RenameDialog(std::vector<std::string> names, QWidget* parent)
    : QDialog(parent), m_names(std::move(names)) {
    setWindowTitle(QStringLiteral("Rename Patches"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(
        QStringLiteral("Rename %1 patches. Leave Find empty to give each the new name whole; "
                       "with numbering, # in the name stands for the number.")
            .arg(m_names.size()),
        this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* form = new QFormLayout;
    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("renameFind"));
    m_replace = new QLineEdit(this);
    m_replace->setObjectName(QStringLiteral("renameReplace"));
    form->addRow(QStringLiteral("&Find:"), m_find);
    form->addRow(QStringLiteral("&Replace with:"), m_replace);
    m_number = new QCheckBox(QStringLiteral("&Number them, from"), this);
    m_firstNumber = new QSpinBox(this);
    m_firstNumber->setRange(0, 9999);
    m_firstNumber->setValue(1);
    m_firstNumber->setEnabled(false);
    form->addRow(m_number, m_firstNumber);
    layout->addLayout(form);
    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("renamePreview"));
    layout->addWidget(m_preview);
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("renameProblem"));
    m_problem->setWordWrap(true);
    layout->addWidget(m_problem);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, [this] {
        if (CanAccept()) {
            accept();
        }
    });
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_find, &QLineEdit::textChanged, this, [this] { Check(); });
    connect(m_replace, &QLineEdit::textChanged, this, [this] { Check(); });
    connect(m_number, &QCheckBox::toggled, this, [this](bool on) {
        m_firstNumber->setEnabled(on);
        Check();
    });
    connect(m_firstNumber, &QSpinBox::valueChanged, this, [this] { Check(); });
    Check();
}

RenameRule RenameDialog::Rule() const {
    RenameRule rule{m_find->text().toStdString(), m_replace->text().toStdString(), std::nullopt};
    if (m_number->isChecked()) {
        rule.firstNumber = m_firstNumber->value();
    }
    return rule;
}

bool RenameDialog::CanAccept() const {
    return m_problem->text().isEmpty();
}

void RenameDialog::Check() {
    // '#' stands for the number only while numbering is on.
    QString typed = m_replace->text();
    if (m_number->isChecked()) {
        typed.remove(QLatin1Char('#'));
    }
    const QString lacking = Lacking(typed);
    if (!lacking.isEmpty()) {
        QStringList quoted;
        for (const QChar character : lacking) {
            quoted.append(QStringLiteral("\"%1\"").arg(character));
        }
        const QString last = quoted.takeLast();
        const QString which =
            quoted.isEmpty() ? last
                             : quoted.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
        m_problem->setText(
            QStringLiteral("The D50's names have no %1: they hold A-Z, a-z, 0-9, - and space.")
                .arg(which));
    } else {
        m_problem->clear();
    }
    if (!m_names.empty()) {
        const std::string renamed = RenamedName(m_names.front(), Rule(), 0);
        m_preview->setText(QStringLiteral("The first becomes: %1")
                               .arg(QString::fromStdString(renamed.substr(0, kPatchNameLength))));
    }
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(lacking.isEmpty());
}
