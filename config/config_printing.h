#pragma once
// The "Printing" page: the face of the printed patch sheet, chosen among the proportional font
// families installed.

#include "config/config_page.h"

#include <QStringList>

class QComboBox;

class Config_Printing : public ConfigPage {
    Q_OBJECT
public:
    explicit Config_Printing(QWidget* parent = nullptr);

    void OnOk() override;

    QComboBox* FontList() const { return m_fontList; }

    // The installed families with variable pitch, sorted without regard to case.
    static QStringList ProportionalFamilies();

private:
    QComboBox* m_fontList;
};
