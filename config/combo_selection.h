#pragma once
// Selecting a list entry by number as the configuration pages need it: an entry number that
// does not exist leaves the list without a selection, where a QComboBox would otherwise keep
// showing its first entry.

class QComboBox;

void SelectEntry(QComboBox* list, int entry);
