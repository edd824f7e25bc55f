#pragma once
// What every bank list view and patch tree view shares: it belongs to one document, counts
// itself in the application's live view count for its whole life (the program ends when the
// last one goes), shows its document once when its window is made (after that it follows the
// change signal of its document kind), is told when its window is (de)activated, and may carry
// commands of its own. It is a mix-in beside the Qt widget class of the view:
//
//   class CVexalView : public QTreeWidget, public DocumentView { ...
//       QWidget* Widget() override { return this; } };
//
// Listed second, it is destroyed before the widget part, so the widget still exists in its
// destructor.

#include "framework/command_target.h"

class FrameworkHost;
class Document;
class DocumentFrame;
class QWidget;

class DocumentView : public CommandTarget {
public:
    DocumentView(FrameworkHost& host, Document& document); // FrameworkHost::ViewCreated
    ~DocumentView() override;                              // FrameworkHost::ViewDestroyed

    Document& GetDocument() const { return m_document; }
    DocumentFrame* GetParentFrame() const;
    FrameworkHost& Host() const { return m_host; }

    virtual QWidget* Widget() = 0;

    // Once, after the window is made and before it is shown: the view shows its document.
    virtual void OnInitialUpdate() = 0;
    // The window became active (true) or inactive (false). Views that follow the last
    // activated view (FrameworkHost::LastActivatedView) compare and set it here.
    virtual void OnActivateView(bool activate);

private:
    FrameworkHost& m_host;
    Document& m_document;
};
