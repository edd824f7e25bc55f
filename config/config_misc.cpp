#include "config/config_misc.h"

#include "config/combo_selection.h"
#include "settings/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kFirstEditableSlot = 3;

} // namespace

Config_Misc::Config_Misc(QWidget* parent)
    : ConfigPage(parent), m_slotList(new QComboBox(this)), m_extensionField(new QLineEdit(this)),
      m_defaultList(new QComboBox(this)),
      m_keepSnapshots(new QCheckBox(
          QStringLiteral("&Keep every Download and Get Patch in the library"), this)) {
    setWindowTitle(QStringLiteral("File Preferences"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Filename extensions:"), this), 0, 0, 1, 2);
    layout->addWidget(m_slotList, 1, 0);
    layout->addWidget(m_extensionField, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Default extension:"), this), 2, 0, 1, 2);
    layout->addWidget(m_defaultList, 3, 0);
    layout->addWidget(m_keepSnapshots, 4, 0, 1, 3);
    layout->setColumnStretch(2, 1);
    layout->setRowStretch(5, 1);
    m_keepSnapshots->setChecked(Settings::library_KeepSnapshots());

    for (int slot = 1; slot <= kSlots; ++slot) {
        m_slotList->addItem(QStringLiteral("ext%1").arg(slot), slot);
    }

    for (int slot = 1; slot <= kSlots; ++slot) {
        m_extensions[static_cast<std::size_t>(slot - 1)] = Settings::file_Ext(slot);
    }
    AppendDefaultEntries();
    // The last entry equal to the default is selected (exact, case-sensitive); when none is,
    // the list has no selection.
    const QString defaultExtension = Settings::file_DefExt();
    int selected = -1;
    for (int entry = 0; entry < m_defaultList->count(); ++entry) {
        if (m_defaultList->itemText(entry) == defaultExtension) {
            selected = entry;
        }
    }
    SelectEntry(m_defaultList, selected);

    m_extensionField->setText(m_extensions[0]);
    m_extensionField->setEnabled(false);
    m_slotList->setCurrentIndex(0);

    connect(m_slotList, &QComboBox::currentIndexChanged, this, &Config_Misc::OnSlotChosen);
    // Focus leaving the field (or Return) takes the typed extension into its slot.
    connect(m_extensionField, &QLineEdit::editingFinished, this, &Config_Misc::OnExtensionLeft);
}

int Config_Misc::ChosenSlot() const {
    return m_slotList->currentData().toInt();
}

void Config_Misc::OnSlotChosen() {
    const int slot = ChosenSlot();
    m_extensionField->setText(m_extensions[static_cast<std::size_t>(slot - 1)]);
    m_extensionField->setEnabled(slot >= kFirstEditableSlot);
}

void Config_Misc::OnExtensionLeft() {
    m_extensions[static_cast<std::size_t>(ChosenSlot() - 1)] = m_extensionField->text();

    // The list is rebuilt and the same position chosen again, whatever entry now stands there.
    const int position = m_defaultList->currentIndex();
    m_defaultList->clear();
    AppendDefaultEntries();
    SelectEntry(m_defaultList, position);
}

void Config_Misc::AppendDefaultEntries() {
    for (int slot = 1; slot <= kSlots; ++slot) {
        const QString& extension = m_extensions[static_cast<std::size_t>(slot - 1)];
        if (!extension.isEmpty()) {
            m_defaultList->addItem(extension, slot - 1);
        }
    }
}

void Config_Misc::OnOk() {
    Settings::Set_library_KeepSnapshots(m_keepSnapshots->isChecked());
    for (int slot = 1; slot <= kSlots; ++slot) {
        Settings::Set_file_Ext(slot, m_extensions[static_cast<std::size_t>(slot - 1)]);
    }
    // Without a selected entry (its extension was cleared) the stored default stays.
    if (m_defaultList->currentIndex() < 0) {
        return;
    }
    const int slot = m_defaultList->currentData().toInt();
    Settings::Set_file_DefExt(m_extensions[static_cast<std::size_t>(slot)]);
}
