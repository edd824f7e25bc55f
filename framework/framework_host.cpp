#include "framework/framework_host.h"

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

bool FrameworkHost::TakeForeignFile(QWidget* /*parent*/, const QString& /*path*/) {
    return false;
}

Document* FrameworkHost::OpenDocumentFile(const QString& /*path*/) {
    return nullptr;
}
