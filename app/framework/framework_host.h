#pragma once
// What the document/view layer needs from the program around it: the live view count (the
// program ends with its last view), the last activated view, and the program-wide commands
// that every window offers after its view, document and frame have declined (New, Exit, ...).
// The application is one; a test that builds a window without an application uses a plain
// FrameworkHost. UI thread only.

#include "app/framework/command_target.h"

#include <functional>

class DocumentView;

class FrameworkHost : public CommandTarget {
public:
    FrameworkHost() = default;
    ~FrameworkHost() override = default;

    void ViewCreated();
    void ViewDestroyed(); // the quit handler runs when no view is left
    int LiveViewCount() const { return m_liveViews; }

    DocumentView* LastActivatedView() const { return m_lastActivatedView; }
    void SetLastActivatedView(DocumentView* view) { m_lastActivatedView = view; }
    // Called by a view that goes away, so a later view never mistakes itself for it.
    void ForgetView(DocumentView* view);

    // What happens when the last view is gone; none by default.
    void SetQuitHandler(std::function<void()> quit) { m_quit = std::move(quit); }

private:
    std::function<void()> m_quit;
    int m_liveViews = 0;
    DocumentView* m_lastActivatedView = nullptr;
};
