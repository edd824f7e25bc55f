#include "app/framework/document_view.h"

#include "app/framework/document.h"
#include "app/vexal_app.h"

#include <algorithm>

DocumentView::DocumentView(CVexalApp& app, Document& document) : m_app(app), m_document(document) {
    m_document.m_views.push_back(this);
    m_app.ViewCreated();
}

DocumentView::~DocumentView() {
    auto& views = m_document.m_views;
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
    m_app.ForgetView(this);
    m_app.ViewDestroyed();
}

DocumentFrame* DocumentView::GetParentFrame() const {
    return m_document.Frame();
}

void DocumentView::OnInitialUpdate() {
    OnUpdate(nullptr, 0);
}

void DocumentView::OnActivateView(bool /*activate*/) {}
