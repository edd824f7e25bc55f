#pragma once
// A document's top-level window: menu bar and shortcuts from the kind's tables, one status-bar
// pane ("Ready", or the prompt of the highlighted menu item), the title "<title> - Vexal", the
// shared window geometry (dims_X, dims_Y, dims_DX, dims_DY) and closing with the save question.
//
// Commands: each QAction of the menu is routed to the view, the document, this frame and the
// application, in that order (CommandTarget). Enabled states are recomputed when a menu opens,
// before every shortcut is matched, when the window is activated and on UpdateCommandUI; a
// triggered command is checked once more before it runs, so a disabled command never runs.
//
// Kinds derive from it (CVexalFrame, CEditD50Frame), make their view in the constructor and
// hand it to SetView.

#include "framework/command_target.h"

#include <QMainWindow>

class CommandMenus;
class FrameworkHost;
class Document;
class DocumentView;
class QAction;
class QLabel;
class QMenu;

class DocumentFrame : public QMainWindow, public CommandTarget {
    Q_OBJECT

public:
    struct Kind {
        int resource;     // menu and accelerator table (res::kBankResource, res::kPatchResource)
        int geometryStep; // offset from the stored position while other windows exist
    };

    DocumentFrame(FrameworkHost& host, Document& document, const Kind& kind);
    ~DocumentFrame() override;

    Document& GetDocument() const { return m_document; }
    DocumentView* View() const { return m_view; }
    // Makes the view the window's central widget; called once by the kind's constructor.
    void SetView(DocumentView* view);

    // The menu action of a command, nullptr when this window's menu has none.
    QAction* Action(int command) const;
    // Routed through view, document, frame and application; false when nobody handles it.
    bool IsCommandEnabled(int command) const;
    // Runs the command when it is enabled; returns whether it ran.
    bool RunCommand(int command);
    void UpdateCommandUI();

    // The status-bar pane.
    void SetMessageText(const QString& text);
    QString MessageText() const;
    static QString IdleText(); // "Ready"
    // What the pane shows when a menu closes: "Ready", or while the window is in a state of its
    // own the text that says so (empty: "Ready" again).
    void SetIdleMessage(const QString& text);
    QString IdleMessage() const;
    // The host's note at the right of the status bar (FrameworkHost::StatusNote), read again.
    void RefreshStatusNote();
    QString StatusNote() const;

    void UpdateFrameTitle();

    // Asks the document's save question (when modified); on Yes or No the window closes and is
    // deleted, on Cancel nothing happens. Returns whether it closed.
    bool CloseFrame();
    // Closes without asking (after Exit has asked, or by the program).
    void DestroyFrame();

    FrameworkHost& Host() const { return m_host; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    const CommandTarget::Entry* Route(int command) const;
    void BuildMenus();
    // Sets the menu text of Undo or Redo to text, keeping its shortcut and access key.
    void UpdateStepText(int command, const QString& text);
    // The recent-file entries of the File menu, read again from the list.
    void ShowRecentFiles();
    void StoreGeometry(bool all);

    FrameworkHost& m_host;
    Document& m_document;
    Kind m_kind;
    DocumentView* m_view = nullptr;
    QLabel* m_pane = nullptr;
    QLabel* m_note = nullptr;
    QString m_idleMessage;
    CommandMenus* m_menus = nullptr;
    QMenu* m_fileMenu = nullptr;     // the menu that holds Exit
    QAction* m_recentEnd = nullptr;  // the separator the recent files come before
    QList<QAction*> m_recentActions; // the entries and the separator above them
    bool m_closeAsked = false;       // the save question has been answered for this close
};
