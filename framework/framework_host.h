#pragma once
// What the document/view layer needs from the program around it: the live view count (the
// program ends with its last view), the last activated view, the program-wide commands that
// every window offers after its view, document and frame have declined (New, Exit, ...), and
// what becomes of a file that is not of the kind it was opened as.
// The application is one; a test that builds a window without an application uses a plain
// FrameworkHost. UI thread only.

#include "framework/command_target.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class Document;
class DocumentView;

class FrameworkHost : public CommandTarget {
public:
    FrameworkHost() = default;
    ~FrameworkHost() override = default;
    FrameworkHost(const FrameworkHost&) = delete;
    FrameworkHost& operator=(const FrameworkHost&) = delete;

    void ViewCreated();
    void ViewDestroyed(); // the quit handler runs when no view is left
    int LiveViewCount() const { return m_liveViews; }

    DocumentView* LastActivatedView() const { return m_lastActivatedView; }
    void SetLastActivatedView(DocumentView* view) { m_lastActivatedView = view; }
    // Called by a view that goes away, so a later view never mistakes itself for it.
    void ForgetView(DocumentView* view);

    // What the program made of a file that is not of the kind it was opened as.
    struct ForeignFile {
        bool taken = false; // the program said whatever there was to say
        // The window it opened the file in instead (as the other kind, or a new bank its
        // patches were imported into); none when nothing opened.
        Document* opened = nullptr;
    };
    // A file that failed its kind's format, offered to the program before "Unexpected file
    // format." is said. None is taken by default.
    virtual ForeignFile TakeForeignFile(QWidget* parent, const QString& path);

    // Opens a file of the recent-file list as the kind its extension names; nullptr when it did
    // not open (and that has been said). None opens by default.
    virtual Document* OpenDocumentFile(const QString& path);

    // A short note every document window shows at the right of its status bar (how the program
    // reaches the instrument); none by default.
    virtual QString StatusNote() const { return {}; }

    // The window whose command runs now (from its menu, a shortcut or RunCommand), else the
    // active window: where a program-wide command puts its dialogs and messages.
    QWidget* CommandWindow() const;
    // While a window's command runs; the previous one comes back after it (a command may run
    // another).
    QWidget* SwapCommandWindow(QWidget* window);

    // What happens when the last view is gone; none by default.
    void SetQuitHandler(std::function<void()> quit) { m_quit = std::move(quit); }

private:
    std::function<void()> m_quit;
    int m_liveViews = 0;
    DocumentView* m_lastActivatedView = nullptr;
    QPointer<QWidget> m_commandWindow;
};
