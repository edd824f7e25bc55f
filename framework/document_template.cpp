#include "framework/document_template.h"

#include "framework/document.h"
#include "framework/document_frame.h"
#include "framework/document_view.h"
#include "framework/kind_icon.h"

#include <algorithm>

DocumentTemplate::DocumentTemplate(FrameworkHost& host, int resource, const QString& docString,
                                   DocumentFactory makeDocument, FrameFactory makeFrame)
    : m_host(host), m_resource(resource), m_fields(docString.split(QLatin1Char('\n'))),
      m_makeDocument(std::move(makeDocument)), m_makeFrame(std::move(makeFrame)) {}

DocumentTemplate::~DocumentTemplate() = default;

QString DocumentTemplate::Field(int index) const {
    return index < m_fields.size() ? m_fields.at(index) : QString();
}

QString DocumentTemplate::WindowTitle() const {
    return Field(0);
}
QString DocumentTemplate::DocumentName() const {
    return Field(1);
}
QString DocumentTemplate::FilterExtension() const {
    return Field(4);
}
QString DocumentTemplate::FileTypeId() const {
    return Field(5);
}
QString DocumentTemplate::FileTypeName() const {
    return Field(6);
}

bool DocumentTemplate::MatchesExtension(const QString& path) const {
    const QString ext = FilterExtension();
    return !ext.isEmpty() && path.endsWith(ext, Qt::CaseInsensitive);
}

DocumentTemplate::OpenedFile DocumentTemplate::OpenFile(const QString& path) {
    std::unique_ptr<Document> created = m_makeDocument();
    Document* document = created.get();
    document->m_template = this;
    m_documents.push_back(std::move(created));

    if (path.isEmpty()) {
        document->m_title = DocumentName() + QString::number(m_untitledCount + 1);
        if (!document->OnNewDocument()) {
            RemoveDocument(document);
            return {};
        }
        ++m_untitledCount;
    } else {
        const Document::OpenOutcome outcome = document->OnOpenDocument(path);
        if (!outcome) {
            RemoveDocument(document);
            return {nullptr, outcome.openedInstead};
        }
        document->SetPathName(path);
    }

    DocumentFrame* frame = m_makeFrame(*document);
    if (!frame) {
        RemoveDocument(document);
        return {};
    }
    document->m_frame = frame;
    frame->setWindowIcon(KindIcon(m_resource));
    frame->UpdateFrameTitle();
    for (DocumentView* view : document->Views()) {
        view->OnInitialUpdate();
    }
    frame->show();
    frame->raise();
    frame->activateWindow();
    return {document, nullptr};
}

std::vector<Document*> DocumentTemplate::Documents() const {
    std::vector<Document*> documents;
    documents.reserve(m_documents.size());
    for (const auto& document : m_documents) {
        documents.push_back(document.get());
    }
    return documents;
}

void DocumentTemplate::RemoveDocument(Document* document) {
    const auto found =
        std::find_if(m_documents.begin(), m_documents.end(),
                     [document](const auto& owned) { return owned.get() == document; });
    if (found == m_documents.end()) {
        return;
    }
    // Out of the list first: the document's destructor may run code that lists documents.
    std::unique_ptr<Document> owned = std::move(*found);
    m_documents.erase(found);
}
