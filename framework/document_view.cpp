#include "framework/document_view.h"

#include "framework/document.h"
#include "framework/framework_host.h"

#include <algorithm>

DocumentView::DocumentView(FrameworkHost& host, Document& document)
    : m_host(host), m_document(document) {
    m_document.m_views.push_back(this);
    m_host.ViewCreated();
}

DocumentView::~DocumentView() {
    auto& views = m_document.m_views;
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
    m_host.ForgetView(this);
    m_host.ViewDestroyed();
}

DocumentFrame* DocumentView::GetParentFrame() const {
    return m_document.Frame();
}

void DocumentView::OnActivateView(bool /*activate*/) {}
