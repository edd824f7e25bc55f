#pragma once
// The editor of a name (the patch name or a tone name): a text field whose every change is
// written over the whole name at once, so the leaf and the root that shows the name follow each
// keystroke. The field takes any text; characters the D50 cannot show become blanks and the
// text is cut to the name's length when it is stored.

#include "editor/value_editor.h"

class QLineEdit;

class NameEditor : public ValueEditor {
    Q_OBJECT

public:
    NameEditor();

    QLineEdit* Field() const { return m_field; }
    const QString& SavedText() const { return m_savedText; }

protected:
    void OnInitDialog() override;
    void ShowStoredValue() override;
    void OnOk() override;
    void OnCancel() override;

private:
    QLineEdit* m_field = nullptr;
    QString m_savedText;
    QString m_nameText;
};
