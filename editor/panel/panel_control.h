#pragma once
// One value of the panel, edited in place: it shows the value's text with its unit and a bar
// for where the value lies in its range.
//
//   drag up or down       changes the value, finer with Shift; one drag is one undo step
//   wheel, arrow keys     one step; Page Up and Page Down a tenth of the range; Home and End the
//                         ends; a run of these on one control is one undo step, until the focus
//                         leaves it or the byte is changed elsewhere
//   typing, Enter, F2     a field over the control; Enter stores what it names, Esc leaves it
//   double-click          back to the value the document was opened (or last saved) with
//
// Every write goes through the patch document, so the D50 hears it at once, and the tree and
// the graphs follow. The tooltip names the parameter and its range. The context menu offers
// Learn Controller, and the sections around the control add their Copy and Paste. A dimmed
// control (a value the instrument ignores for now) is still edited, only drawn greyed.

#include "editor/edit_session.h"

#include <QString>
#include <QWidget>

#include <functional>

class CEditD50Doc;
class ControllerDesk;
class ParamCatalogue;
class QLineEdit;
class QMenu;
struct PatchChange;

class PanelControl : public QWidget {
    Q_OBJECT

public:
    // Adds the entries of the sections around a control to its context menu.
    using MenuFiller = std::function<void(QMenu& menu, int index)>;

    PanelControl(CEditD50Doc& document, const ParamCatalogue& catalogue, int index,
                 QWidget* parent = nullptr);

    int Index() const { return m_index; }
    QString Text() const { return m_text; }
    void SetDimmed(bool dimmed);
    bool IsDimmed() const { return m_dimmed; }
    void SetControllers(ControllerDesk* controllers) { m_controllers = controllers; }
    void SetMenuFiller(MenuFiller filler) { m_menuFiller = std::move(filler); }
    // The field typing opens; nullptr while none is open.
    QLineEdit* TypingField() const { return m_field; }

    // Shows the stored value again when the change covers it.
    void OnPatchChanged(const PatchChange& change);
    // Learn Controller for this value; false without controllers.
    bool LearnController();
    // Back to the value of the opened or last saved patch, as one step.
    void ResetToSaved();

    // Pixels of vertical mouse travel per stored step of a drag without Shift.
    double PixelsPerStep() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The control took the focus: the panel's selection is this value now.
    void Selected(int index);
    // Learn Controller began for this value.
    void LearningStarted(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int Stored() const;
    int Highest() const;
    // Writes stored (held to the range) within the current gesture's session.
    void Write(int stored);
    // A run of single steps: the first begins a session, the rest join it.
    void Step(int steps);
    void EndRun() { m_inRun = false; }
    void Refresh();
    void OpenField(const QString& start);
    void TakeField();
    void CloseField();

    CEditD50Doc& m_document;
    const ParamCatalogue& m_catalogue;
    const int m_index;
    ControllerDesk* m_controllers = nullptr;
    MenuFiller m_menuFiller;
    QString m_text;
    bool m_dimmed = false;
    EditSession m_session;
    bool m_inRun = false;
    bool m_dragging = false;
    double m_pressY = 0;
    int m_pressStored = 0;
    QLineEdit* m_field = nullptr;
};
