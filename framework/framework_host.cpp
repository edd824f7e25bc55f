#include "framework/framework_host.h"

#include <QApplication>

void FrameworkHost::ViewCreated() {
    ++m_liveViews;
}

void FrameworkHost::ViewDestroyed() {
    --m_liveViews;
    if (m_liveViews < 1 && m_quit) {
        m_quit();
    }
}

void FrameworkHost::ForgetView(DocumentView* view) {
    if (m_lastActivatedView == view) {
        m_lastActivatedView = nullptr;
    }
}

FrameworkHost::ForeignFile FrameworkHost::TakeForeignFile(QWidget* /*parent*/,
                                                          const QString& /*path*/) {
    return {};
}

Document* FrameworkHost::OpenDocumentFile(const QString& /*path*/) {
    return nullptr;
}

QWidget* FrameworkHost::CommandWindow() const {
    return m_commandWindow ? m_commandWindow.data() : QApplication::activeWindow();
}

QWidget* FrameworkHost::SwapCommandWindow(QWidget* window) {
    QWidget* previous = m_commandWindow;
    m_commandWindow = window;
    return previous;
}
