#include "config/config_printing.h"

#include "config/combo_selection.h"
#include "settings/settings.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>

#include <algorithm>

QStringList Config_Printing::ProportionalFamilies() {
    QStringList families = QFontDatabase::families();
    // The sheet lines its columns up by position, not by character count, so any proportional
    // face will do; fixed-pitch faces are not offered.
    families.removeIf([](const QString& family) {
        return family.isEmpty() || QFontDatabase::isFixedPitch(family);
    });
    std::sort(families.begin(), families.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return families;
}

Config_Printing::Config_Printing(QWidget* parent)
    : ConfigPage(parent), m_fontList(new QComboBox(this)) {
    setWindowTitle(QStringLiteral("Printing"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Font:"), this), 0, 0);
    layout->addWidget(m_fontList, 1, 0);
    layout->setRowStretch(2, 1);

    m_fontList->setEditable(true);
    // A typed name never becomes a new entry: only installed families are offered.
    m_fontList->setInsertPolicy(QComboBox::NoInsert);
    m_fontList->addItems(ProportionalFamilies());

    // The first family that begins with the stored name, in any case: "arial" finds "Arial".
    const QString stored = Settings::print_Font();
    int found = -1;
    for (int entry = 0; entry < m_fontList->count() && found < 0; ++entry) {
        if (!stored.isEmpty() &&
            m_fontList->itemText(entry).startsWith(stored, Qt::CaseInsensitive)) {
            found = entry;
        }
    }
    SelectEntry(m_fontList, found);
}

void Config_Printing::OnOk() {
    // The text of the chosen entry. A name typed into the box counts when it names an entry
    // (in any case); anything else, or no choice at all, keeps the stored face.
    const QString typed = m_fontList->currentText();
    for (int entry = 0; entry < m_fontList->count(); ++entry) {
        if (m_fontList->itemText(entry).compare(typed, Qt::CaseInsensitive) == 0) {
            Settings::Set_print_Font(m_fontList->itemText(entry));
            return;
        }
    }
}
