#pragma once
// Rename for several patches of a bank window: find and replace in their names, and numbering.
// A character the D50's names cannot hold is refused while it is typed, the dialog saying which.

#include "bank/bank_tidy.h"

#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QSpinBox;

class RenameDialog : public QDialog {
    Q_OBJECT

public:
    // names: the patches' names as they are, for the preview of the first.
    RenameDialog(std::vector<std::string> names, QWidget* parent);

    RenameRule Rule() const;

    QLineEdit* FindField() const { return m_find; }
    QLineEdit* ReplaceField() const { return m_replace; }
    QCheckBox* NumberBox() const { return m_number; }
    QSpinBox* FirstNumberBox() const { return m_firstNumber; }
    QLabel* Problem() const { return m_problem; }
    bool CanAccept() const;

private:
    void Check();

    std::vector<std::string> m_names;
    QLineEdit* m_find;
    QLineEdit* m_replace;
    QCheckBox* m_number;
    QSpinBox* m_firstNumber;
    QLabel* m_preview;
    QLabel* m_problem;
    QDialogButtonBox* m_buttons;
};
