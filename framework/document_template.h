#pragma once
// One document kind (bank or patch): how to make its document and its window, the list of its
// open documents, and the running number of new titles ("Bank1", "Bank2", ...). It owns its
// documents; a document is destroyed when its window is. UI thread only.
//
// A kind plugs in with two factories:
//   auto kind = std::make_unique<DocumentTemplate>(host, res::kPatchResource,
//       QString::fromLatin1(res::kPatchDocString),
//       [services] { return std::make_unique<CEditD50Doc>(services.editBuffer); },
//       [services](Document& doc) { return new CEditD50Frame(services, ...); });
// The frame factory returns a new frame that has already made its view (DocumentFrame::SetView);
// the template shows it.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class FrameworkHost;
class Document;
class DocumentFrame;

class DocumentTemplate {
public:
    using DocumentFactory = std::function<std::unique_ptr<Document>()>;
    using FrameFactory = std::function<DocumentFrame*(Document& document)>;

    // docString holds the fields window title, document name, new-file name, filter name,
    // filter extension, file type ID and file type name, separated by newlines.
    DocumentTemplate(FrameworkHost& host, int resource, const QString& docString,
                     DocumentFactory makeDocument, FrameFactory makeFrame);
    ~DocumentTemplate();
    DocumentTemplate(const DocumentTemplate&) = delete;
    DocumentTemplate& operator=(const DocumentTemplate&) = delete;

    int Resource() const { return m_resource; }
    QString WindowTitle() const;     // "Vexal"
    QString DocumentName() const;    // "Bank"
    QString FilterExtension() const; // ".d50"
    QString FileTypeId() const;      // "D50.patchbank"
    QString FileTypeName() const;    // "Vexal Patchbank"

    // true when path ends with this kind's extension (letter case ignored).
    bool MatchesExtension(const QString& path) const;

    // An empty path makes a new document (titled by the running number); otherwise the file is
    // read. On success a new window shows the document, and it is returned; on failure the
    // user has seen the message, no window stays and nullptr is returned.
    Document* OpenDocumentFile(const QString& path) { return OpenFile(path).document; }
    // What OpenDocumentFile came to, with the window the program opened a file of another
    // format in instead (FrameworkHost::TakeForeignFile).
    struct OpenedFile {
        Document* document = nullptr;
        Document* openedInstead = nullptr;
    };
    OpenedFile OpenFile(const QString& path);

    // The open documents, oldest first.
    std::vector<Document*> Documents() const;

    // Destroys a document of this template; called by its window when it goes.
    void RemoveDocument(Document* document);

    FrameworkHost& Host() const { return m_host; }

private:
    QString Field(int index) const;

    FrameworkHost& m_host;
    int m_resource;
    QStringList m_fields;
    DocumentFactory m_makeDocument;
    FrameFactory m_makeFrame;
    std::vector<std::unique_ptr<Document>> m_documents;
    int m_untitledCount = 0;
};
