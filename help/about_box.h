#pragma once
// The "About Vexal" box: the program's and the patch windows' icons, the product name, the
// version and a line on what the program is for, with one OK button.

#include <QDialog>

class QLabel;

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

    QLabel* ProgramIcon() const { return m_programIcon; }
    QLabel* PatchIcon() const { return m_patchIcon; }

private:
    QLabel* m_programIcon;
    QLabel* m_patchIcon;
};

// The About command: the box, modal over parent.
void ShowAboutBox(QWidget* parent);
