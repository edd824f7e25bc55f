#pragma once
// The "File Preferences" page: the five bank-file extension slots and the default extension,
// and whether downloads are kept in the library. Slots 1 and 2 ("d50" and "syx" unless changed
// from outside) are shown but not editable here.

#include "config/config_page.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;

class Config_Misc : public ConfigPage {
    Q_OBJECT
public:
    static constexpr int kSlots = 5;

    explicit Config_Misc(QWidget* parent = nullptr);

    void OnOk() override;

    QComboBox* SlotList() const { return m_slotList; }
    QLineEdit* ExtensionField() const { return m_extensionField; }
    QComboBox* DefaultList() const { return m_defaultList; }
    QCheckBox* KeepSnapshotsBox() const { return m_keepSnapshots; }

private:
    int ChosenSlot() const; // 1..5
    void OnSlotChosen();
    void OnExtensionLeft();
    void AppendDefaultEntries();

    std::array<QString, kSlots> m_extensions; // slot 1 first; empty marks a free slot
    QComboBox* m_slotList;
    QLineEdit* m_extensionField;
    QComboBox* m_defaultList;
    QCheckBox* m_keepSnapshots;
};
