#include "tests/exchange/exchange_fixture.h"

#include "editor/patch_services.h"
#include "editor/patch_template.h"
#include "exchange/drag_runner.h"
#include "exchange/exchange_mime.h"
#include "framework/document_template.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QTreeWidgetItemIterator>

#include <algorithm>

ScriptedDrag::ScriptedDrag(std::vector<DragStep> steps, bool cancel)
    : m_steps(std::move(steps)), m_cancel(cancel) {
    exchange::SetDragRunner(
        [this](QWidget* source, std::unique_ptr<QMimeData> mime, Qt::DropActions actions) {
            return Run(source, std::move(mime), actions);
        });
}

ScriptedDrag::~ScriptedDrag() {
    exchange::SetDragRunner({});
}

Qt::DropAction ScriptedDrag::Run(QWidget* /*source*/, std::unique_ptr<QMimeData> mime,
                                 Qt::DropActions actions) {
    ++runs;
    allowed = actions;
    data = exchange::FromMimeData(mime.get());
    result = Deliver(*mime, actions, m_steps, m_cancel);
    return result;
}

Qt::DropAction ScriptedDrag::Deliver(const QMimeData& mime, Qt::DropActions actions,
                                     const std::vector<DragStep>& steps, bool cancel) {
    QWidget* current = nullptr;
    Qt::DropAction answered = Qt::IgnoreAction;
    QPoint point;
    Qt::KeyboardModifiers modifiers;
    for (const DragStep& step : steps) {
        point = step.position();
        modifiers = step.modifiers;
        if (step.target != current) {
            if (current) {
                QDragLeaveEvent leave;
                QCoreApplication::sendEvent(current, &leave);
            }
            current = step.target;
            QDragEnterEvent enter(point, actions, &mime, Qt::LeftButton, modifiers);
            QCoreApplication::sendEvent(current, &enter);
            answered = enter.isAccepted() ? enter.dropAction() : Qt::IgnoreAction;
        }
        QDragMoveEvent move(point, actions, &mime, Qt::LeftButton, modifiers);
        if (answered != Qt::IgnoreAction && (actions & answered)) {
            move.setDropAction(answered);
            move.accept();
        } else {
            move.ignore();
        }
        QCoreApplication::sendEvent(current, &move);
        answered = move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
        if (step.check) {
            step.check();
        }
    }
    if (!current) {
        return Qt::IgnoreAction;
    }
    if (cancel) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(current, &leave);
        return Qt::IgnoreAction;
    }
    // Qt delivers the drop wherever the button is released, also where the last move was
    // refused; the window has to refuse it again itself.
    QDropEvent drop(point, actions, &mime, Qt::NoButton, modifiers);
    drop.setDropAction(answered);
    QCoreApplication::sendEvent(current, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

void ExchangeTest::SetUp() {
    QGuiApplication::clipboard()->clear();
    patchKind = MakePatchTemplate({host, opener, *engine, *engine, receivers, partners, nullptr});
    opener.patchKind = patchKind.get();
    ASSERT_TRUE(Start());
    bankFrame = BankFrames().front();
    // Wider than the three columns, so that the right of a row is a point over no row.
    bankFrame->resize(700, 445);
    Activate(bankFrame);
}

CVexalFrame* ExchangeTest::NewBankWindow() {
    CVexalFrame* frame = BankWindowTest::NewBankWindow();
    frame->resize(700, 445);
    Activate(frame);
    return frame;
}

CEditD50Frame* ExchangeTest::NewPatchWindow() {
    Document* document = opener.OpenPatch();
    auto* frame = document ? dynamic_cast<CEditD50Frame*>(document->Frame()) : nullptr;
    if (frame) {
        Activate(frame);
    }
    return frame;
}

BankDragController& ExchangeTest::BankExchange(CVexalFrame* frame) {
    return *ViewOf(frame).findChild<BankDragController*>();
}

EditDragController& ExchangeTest::PatchExchange(CEditD50Frame* frame) {
    return *PatchViewOf(frame).findChild<EditDragController*>();
}

std::function<QPoint()> ExchangeTest::RowPoint(CVexalFrame* frame, int row) {
    return [frame, row] {
        CVexalView& view = ViewOf(frame);
        return view.visualItemRect(view.topLevelItem(row)).center();
    };
}

QTreeWidgetItem* ExchangeTest::Node(CEditD50Frame* frame, const QString& path) {
    CEditD50View& view = PatchViewOf(frame);
    for (QTreeWidgetItemIterator it(&view); *it; ++it) {
        if (view.GetItemPath(*it) == path) {
            return *it;
        }
    }
    ADD_FAILURE() << "no node " << path.toStdString();
    return nullptr;
}

std::function<QPoint()> ExchangeTest::NodePoint(CEditD50Frame* frame, const QString& path) {
    return [frame, path] { return PatchViewOf(frame).visualItemRect(Node(frame, path)).center(); };
}

void ExchangeTest::Press(QWidget* viewport, QPoint point, Qt::KeyboardModifiers modifiers) {
    QMouseEvent press(QEvent::MouseButtonPress, point, viewport->mapToGlobal(point), Qt::LeftButton,
                      Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(viewport, &press);
}

void ExchangeTest::MoveHeld(QWidget* viewport, QPoint point, Qt::KeyboardModifiers modifiers) {
    QMouseEvent move(QEvent::MouseMove, point, viewport->mapToGlobal(point), Qt::NoButton,
                     Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(viewport, &move);
}

void ExchangeTest::SelectRows(CVexalFrame* frame, std::vector<int> rows) {
    CVexalView& view = ViewOf(frame);
    QItemSelectionModel* selection = view.selectionModel();
    selection->clearSelection();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QModelIndex index = view.model()->index(rows[i], 0);
        if (i == 0) {
            selection->setCurrentIndex(index,
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        } else {
            selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
}

std::vector<int> ExchangeTest::SelectedRows(CVexalFrame* frame) {
    std::vector<int> rows;
    for (const QModelIndex& index : ViewOf(frame).selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::unique_ptr<QMimeData>
ExchangeTest::ForeignData(std::initializer_list<std::pair<const char*, QByteArray>> formats) {
    auto data = std::make_unique<QMimeData>();
    for (const auto& [name, bytes] : formats) {
        data->setData(QString::fromLatin1(name), bytes);
    }
    return data;
}

void ExchangeTest::SetClipboard(std::unique_ptr<QMimeData> data) {
    QGuiApplication::clipboard()->setMimeData(data.release());
    ProcessEvents();
}

QByteArray ExchangeTest::Number(std::uint32_t n) {
    const char bytes[] = {static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF),
                          static_cast<char>((n >> 16) & 0xFF), static_cast<char>(n >> 24)};
    return QByteArray(bytes, 4);
}
