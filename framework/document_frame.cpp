#include "framework/document_frame.h"

#include "framework/command_menus.h"
#include "framework/document.h"
#include "framework/document_template.h"
#include "framework/document_view.h"
#include "framework/framework_host.h"
#include "framework/recent_file_list.h"
#include "resources/menu_tables.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <QStatusTipEvent>

#include <utility>

DocumentFrame::DocumentFrame(FrameworkHost& host, Document& document, const Kind& kind)
    : m_host(host), m_document(document), m_kind(kind) {
    setAttribute(Qt::WA_DeleteOnClose);

    // A window made while others exist steps away from the stored place so it does not hide
    // the one it came from.
    int left = Settings::dims_X();
    int top = Settings::dims_Y();
    if (m_host.LiveViewCount() > 0) {
        left += m_kind.geometryStep;
        top += m_kind.geometryStep;
    }
    resize(Settings::dims_DX(), Settings::dims_DY());
    move(left, top);

    m_pane = new QLabel(IdleText(), this);
    m_pane->setObjectName(QStringLiteral("statusPane"));
    statusBar()->addWidget(m_pane, 1);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("statusNote"));
    statusBar()->addPermanentWidget(m_note);
    statusBar()->setSizeGripEnabled(true);
    RefreshStatusNote();

    BuildMenus();
    UpdateFrameTitle();
}

DocumentFrame::~DocumentFrame() {
    StoreGeometry(true);
    // The view goes before its document: its destructor still reads the document.
    delete takeCentralWidget();
    m_view = nullptr;
    m_document.m_frame = nullptr;
    if (DocumentTemplate* kind = m_document.Template()) {
        kind->RemoveDocument(&m_document);
    }
}

void DocumentFrame::RefreshStatusNote() {
    const QString note = m_host.StatusNote();
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}

QString DocumentFrame::StatusNote() const {
    return m_note->text();
}

void DocumentFrame::SetView(DocumentView* view) {
    m_view = view;
    setCentralWidget(view->Widget());
    setFocusProxy(view->Widget());
}

void DocumentFrame::BuildMenus() {
    m_menus = new CommandMenus(
        *this, [this](int command) { return Route(command); },
        [this](const Handler& run) {
            // The frame's members are not touched after run: the command may close the window.
            FrameworkHost& host = m_host;
            const QPointer<QWidget> previous = host.SwapCommandWindow(this);
            run();
            host.SwapCommandWindow(previous);
        });
    m_menus->SetAfterUpdate([this] {
        UpdateStepText(cmd::kEditUndo, m_document.UndoMenuText());
        UpdateStepText(cmd::kEditRedo, m_document.RedoMenuText());
    });
    m_menus->Build(
        m_kind.resource, [this](QMenu& menu, const res::MenuItem& item, QAction* separatorAbove) {
            if (item.command == cmd::kAppExit && separatorAbove) {
                // The recent files stand above Exit, where the framework has always
                // put them.
                m_fileMenu = &menu;
                m_recentEnd = separatorAbove;
                connect(&menu, &QMenu::aboutToShow, this, &DocumentFrame::ShowRecentFiles);
            }
        });
    for (QMenu* menu : m_menus->Menus()) {
        connect(menu, &QMenu::aboutToHide, this, [this] { SetMessageText(IdleMessage()); });
    }
    ShowRecentFiles();
}

QAction* DocumentFrame::Action(int command) const {
    return m_menus->Action(command);
}

const CommandTarget::Entry* DocumentFrame::Route(int command) const {
    const CommandTarget* targets[] = {m_view, &m_document, this, &m_host};
    for (const CommandTarget* target : targets) {
        if (!target) {
            continue;
        }
        if (const Entry* entry = target->FindCommand(command)) {
            return entry;
        }
    }
    return nullptr;
}

bool DocumentFrame::IsCommandEnabled(int command) const {
    return m_menus->IsEnabled(command);
}

bool DocumentFrame::RunCommand(int command) {
    return m_menus->Run(command);
}

void DocumentFrame::UpdateCommandUI() {
    m_menus->Update();
}

void DocumentFrame::UpdateStepText(int command, const QString& text) {
    QAction* action = Action(command);
    if (!action) {
        return;
    }
    // The access key stays where the menu table put it in "Undo" or "Redo", which every step's
    // text begins with; an "&" in a step's name shows as typed.
    const QString label = action->text();
    const qsizetype tab = label.indexOf(QLatin1Char('\t'));
    const qsizetype key = label.indexOf(QLatin1Char('&'));
    QString shown = text;
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    shown.insert(key >= 0 && key < shown.size() && (tab < 0 || key < tab) ? key : 0,
                 QLatin1Char('&'));
    action->setText(tab < 0 ? shown : shown + label.mid(tab));
}

void DocumentFrame::ShowRecentFiles() {
    if (!m_fileMenu) {
        return;
    }
    for (QAction* action : std::exchange(m_recentActions, {})) {
        m_fileMenu->removeAction(action);
        delete action;
    }
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    m_recentActions.append(separator);
    const QStringList entries = RecentFileList::Entries();
    for (int i = 0; i < entries.size(); ++i) {
        const QString path = entries.at(i);
        auto* entry = new QAction(RecentFileList::MenuText(i, path), this);
        entry->setStatusTip(QStringLiteral("Open this document"));
        connect(entry, &QAction::triggered, this, [this, path] {
            // A file that no longer opens leaves the list, as the framework has always done;
            // why it did not open has been said.
            if (!m_host.OpenDocumentFile(path)) {
                RecentFileList::Remove(path);
            }
        });
        m_recentActions.append(entry);
    }
    if (entries.isEmpty()) {
        auto* none = new QAction(QStringLiteral("Recent File"), this);
        none->setEnabled(false);
        m_recentActions.append(none);
    }
    m_fileMenu->insertActions(m_recentEnd, m_recentActions);
}

QString DocumentFrame::IdleText() {
    return QStringLiteral("Ready");
}

void DocumentFrame::SetIdleMessage(const QString& text) {
    m_idleMessage = text;
}

QString DocumentFrame::IdleMessage() const {
    return m_idleMessage.isEmpty() ? IdleText() : m_idleMessage;
}

void DocumentFrame::SetMessageText(const QString& text) {
    m_pane->setText(text);
}

QString DocumentFrame::MessageText() const {
    return m_pane->text();
}

void DocumentFrame::UpdateFrameTitle() {
    QString title = m_document.Title();
    // Qt reads "[*]" in a window title as the modified marker; doubled it shows as typed.
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    const QString appTitle =
        m_document.Template() ? m_document.Template()->WindowTitle() : QStringLiteral("Vexal");
    // A modified document is marked as desktop programs mark one: "Bank1* - Vexal".
    const QString mark = m_document.IsModified() ? QStringLiteral("*") : QString();
    setWindowTitle(title + mark + QStringLiteral(" - ") + appTitle);
}

bool DocumentFrame::CloseFrame() {
    if (!m_document.SaveModified()) {
        return false;
    }
    DestroyFrame();
    return true;
}

void DocumentFrame::DestroyFrame() {
    m_closeAsked = true;
    close();
}

bool DocumentFrame::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        SetMessageText(tip.isEmpty() ? IdleMessage() : tip);
        return true;
    }
    return QMainWindow::event(event);
}

void DocumentFrame::closeEvent(QCloseEvent* event) {
    if (!m_closeAsked && !m_document.SaveModified()) {
        event->ignore();
        return;
    }
    m_closeAsked = true;
    event->accept();
}

void DocumentFrame::StoreGeometry(bool all) {
    if (all || windowState() == Qt::WindowNoState) {
        Settings::Set_dims_DX(width());
        Settings::Set_dims_DY(height());
    }
    Settings::Set_dims_X(x());
    Settings::Set_dims_Y(y());
}

void DocumentFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (isVisible() && !m_closeAsked) {
        Settings::Set_dims_X(x());
        Settings::Set_dims_Y(y());
    }
}

void DocumentFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (isVisible() && !m_closeAsked && windowState() == Qt::WindowNoState) {
        Settings::Set_dims_DX(width());
        Settings::Set_dims_DY(height());
    }
}

void DocumentFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !m_view) {
        return;
    }
    const bool active = isActiveWindow();
    if (active) {
        UpdateCommandUI();
        m_view->Widget()->setFocus(Qt::ActiveWindowFocusReason);
    }
    m_view->OnActivateView(active);
}
