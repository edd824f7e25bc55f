#pragma once
// The editor of a Choice parameter: the row's choice texts in stored order, the stored one
// selected. Every change of the selection is written at once.

#include "editor/value_editor.h"

class QListWidget;

class ChoiceEditor : public ValueEditor {
    Q_OBJECT

public:
    ChoiceEditor();

    QListWidget* List() const { return m_list; }

protected:
    void OnInitDialog() override;
    void ShowStoredValue() override;

private:
    QListWidget* m_list = nullptr;
};
