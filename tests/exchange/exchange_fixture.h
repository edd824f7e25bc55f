#pragma once
// Bank and patch windows, built with their services, exchanging patches: the clipboard as
// another program would fill it, and drags run as the platform would run them (the offscreen
// platform ends a real drag at once, without a target), step by step over the real windows.

#include "bank/bank_drag_controller.h"
#include "editor/edit_d50_frame.h"
#include "editor/edit_d50_view.h"
#include "editor/edit_drag_controller.h"
#include "model/patch_exchange.h"
#include "tests/bank/bank_fixture.h"
#include "tests/editor/fixed_patch_partners.h"

#include <QMimeData>
#include <QPoint>

#include <functional>
#include <memory>
#include <vector>

// One place the pointer visits during a scripted drag; check runs after the window there has
// answered (the drag is still in progress then).
struct DragStep {
    QWidget* target;                  // a list's or tree's viewport
    std::function<QPoint()> position; // evaluated when the step is reached
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    std::function<void()> check = nullptr;
};

// Installs itself as the drag runner for its lifetime. Each drag delivers enter, move, leave and
// drop events the way Qt's platform drag does: an enter and a move when the pointer reaches a
// window, moves within it, a leave when it goes, and at the end a drop where it stands, or a
// leave when the drag is cancelled.
class ScriptedDrag {
public:
    ScriptedDrag(std::vector<DragStep> steps, bool cancel = false);
    ~ScriptedDrag();

    // The same delivery for a drag that comes from another program: no window here started it.
    static Qt::DropAction Deliver(const QMimeData& mime, Qt::DropActions actions,
                                  const std::vector<DragStep>& steps, bool cancel = false);

    int runs = 0;
    Qt::DropActions allowed;
    exchange::Blocks data; // what the drag carried
    Qt::DropAction result = Qt::IgnoreAction;

private:
    Qt::DropAction Run(QWidget* source, std::unique_ptr<QMimeData> mime, Qt::DropActions actions);

    std::vector<DragStep> m_steps;
    bool m_cancel;
};

class ExchangeTest : public BankWindowTest {
protected:
    void SetUp() override;

    CVexalFrame* NewBankWindow();
    CEditD50Frame* NewPatchWindow();

    FixedPatchPartners partners;

    static BankDragController& BankExchange(CVexalFrame* frame);
    static EditDragController& PatchExchange(CEditD50Frame* frame);
    static CEditD50View& PatchViewOf(CEditD50Frame* frame) { return *frame->PatchView(); }

    // The centre of a row of a bank list, in its viewport.
    static std::function<QPoint()> RowPoint(CVexalFrame* frame, int row);
    // The tree item with that parameter path ("/P", "/P/U/Partial 1", "/P/Common").
    static QTreeWidgetItem* Node(CEditD50Frame* frame, const QString& path);
    static std::function<QPoint()> NodePoint(CEditD50Frame* frame, const QString& path);

    // The left button pressed at a point of a viewport, then the pointer moved with it held.
    static void Press(QWidget* viewport, QPoint point,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static void MoveHeld(QWidget* viewport, QPoint point,
                         Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Selects exactly these rows (the first one focused).
    static void SelectRows(CVexalFrame* frame, std::vector<int> rows);
    // The selected rows, ascending.
    static std::vector<int> SelectedRows(CVexalFrame* frame);

    // A data object as another program offers it: these format names with these bytes.
    static std::unique_ptr<QMimeData>
    ForeignData(std::initializer_list<std::pair<const char*, QByteArray>> formats);
    static void SetClipboard(std::unique_ptr<QMimeData> data);
    // n (1..) as the four little-endian bytes of a count or node id.
    static QByteArray Number(std::uint32_t n);

    CVexalFrame* bankFrame = nullptr; // the window start-up opened
};
