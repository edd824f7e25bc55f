#include "config/combo_selection.h"

#include <QComboBox>

void SelectEntry(QComboBox* list, int entry) {
    list->setCurrentIndex(entry >= 0 && entry < list->count() ? entry : -1);
}
