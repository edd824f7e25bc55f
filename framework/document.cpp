#include "framework/document.h"

#include "files/bounded_file.h"
#include "framework/app_messages.h"
#include "framework/document_frame.h"
#include "framework/document_template.h"
#include "framework/document_view.h"
#include "framework/file_dialogs.h"
#include "framework/framework_host.h"
#include "framework/recent_file_list.h"
#include "resources/resource_ids.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString kFailedToOpen = QStringLiteral("Failed to open document.");
const QString kUnexpectedFormat = QStringLiteral("Unexpected file format.");
const QString kFailedToSave = QStringLiteral("Failed to save document.");

// A document that is still being opened has no window yet: its messages go over the window
// the open came from.
QWidget* ParentFor(const Document& document) {
    if (document.Frame()) {
        return document.Frame();
    }
    return document.Template() ? document.Template()->Host().CommandWindow()
                               : QApplication::activeWindow();
}

} // namespace

Document::Document() {
    OnCommand(
        cmd::kEditUndo, [this] { m_undoStack.undo(); }, [this] { return m_undoStack.canUndo(); });
    OnCommand(
        cmd::kEditRedo, [this] { m_undoStack.redo(); }, [this] { return m_undoStack.canRedo(); });
    // The title shows the modified flag, which an undo or redo may set or clear.
    QObject::connect(&m_undoStack, &QUndoStack::cleanChanged, &m_undoStack, [this] {
        if (m_frame) {
            m_frame->UpdateFrameTitle();
        }
    });
}

Document::~Document() = default;

void Document::SetModifiedFlag(bool modified) {
    m_modified = modified;
    if (!modified) {
        m_undoStack.setClean();
    }
    if (m_frame) {
        m_frame->UpdateFrameTitle();
    }
}

QString Document::UndoMenuText() const {
    const QString step = m_undoStack.canUndo() ? m_undoStack.undoText() : QString();
    return step.isEmpty() ? QStringLiteral("Undo") : QStringLiteral("Undo ") + step;
}

QString Document::RedoMenuText() const {
    const QString step = m_undoStack.canRedo() ? m_undoStack.redoText() : QString();
    return step.isEmpty() ? QStringLiteral("Redo") : QStringLiteral("Redo ") + step;
}

void Document::SetTitle(const QString& title) {
    m_title = title;
    if (m_frame) {
        m_frame->UpdateFrameTitle();
    }
}

void Document::SetPathName(const QString& path, bool addToRecent) {
    // The title is the file's name without its extension, as desktop shells show file titles;
    // the bank list's remote-control file list compares titles in the same form.
    m_pathName = QFileInfo(path).absoluteFilePath();
    SetTitle(QFileInfo(path).completeBaseName());
    if (addToRecent) {
        RecentFileList::Add(m_pathName);
    }
}

bool Document::OnNewDocument() {
    m_pathName.clear();
    m_undoStack.clear();
    SetModifiedFlag(false);
    return true;
}

Document::OpenOutcome Document::OnOpenDocument(const QString& path) {
    // Never more than the kind can hold: a huge file, /dev/zero or a FIFO picked by mistake
    // must not exhaust memory or block, taking every other window's unsaved work with it.
    const FileReadResult read = ReadBoundedFile(path, FileSizeLimit());
    switch (read.status) {
    case FileReadStatus::Ok:
        break;
    case FileReadStatus::TooLarge:
        // Too long is a wrong length like any other.
        return OfferForeignFile(path);
    case FileReadStatus::NotRegularFile:
        AppMessages::Warning(ParentFor(*this), UserSentence(path, read));
        return {};
    case FileReadStatus::CannotOpen:
    case FileReadStatus::ReadFailed:
        AppMessages::Warning(ParentFor(*this), kFailedToOpen);
        return {};
    }
    if (!ReadFromBytes(read.bytes)) {
        return OfferForeignFile(path);
    }
    m_undoStack.clear();
    SetModifiedFlag(false);
    return {true, nullptr};
}

Document::OpenOutcome Document::OfferForeignFile(const QString& path) {
    const FrameworkHost::ForeignFile foreign =
        m_template ? m_template->Host().TakeForeignFile(ParentFor(*this), path)
                   : FrameworkHost::ForeignFile{};
    if (!foreign.taken) {
        AppMessages::Warning(ParentFor(*this), kUnexpectedFormat);
    }
    return {false, foreign.opened};
}

bool Document::OnSaveDocument(const QString& path) {
    // QSaveFile writes beside the target and renames only after everything was written, so a
    // full disk or a lost mount never leaves a truncated file in place of a good one.
    // The explicit flush matters: commit() does not report a write that fails while it flushes
    // its buffer (a file size limit, a full disk), and would rename the short file into place.
    QSaveFile file(path);
    const QByteArray bytes = WriteToBytes();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        !file.commit()) {
        AppMessages::Warning(ParentFor(*this), kFailedToSave);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool Document::DoSave(const QString& path, bool replace) {
    QString name = path;
    if (name.isEmpty()) {
        const QString ext = m_template ? m_template->FilterExtension().mid(1) : QString();
        FileDialogRequest request;
        request.parent = ParentFor(*this);
        request.defaultExtension = ext;
        request.initialFileName = m_title;
        request.directory = QDir::currentPath();
        const auto chosen = FileDialogs::GetSaveFileName(request);
        if (!chosen) {
            return false;
        }
        name = *chosen;
    }
    if (!OnSaveDocument(name)) {
        return false;
    }
    if (replace) {
        SetPathName(name);
    }
    return true;
}

bool Document::DoFileSave() {
    const QFileInfo info(m_pathName);
    if (m_pathName.isEmpty() || !info.exists() || !info.isWritable()) {
        return DoSave(QString());
    }
    return DoSave(m_pathName);
}

bool Document::SaveModified() {
    if (!IsModified()) {
        return true;
    }
    switch (AppMessages::AskSaveChanges(ParentFor(*this), m_title)) {
    case SaveAnswer::Yes:
        return DoFileSave();
    case SaveAnswer::No:
        return true;
    case SaveAnswer::Cancel:
        break;
    }
    return false;
}

void Document::OnCloseDocument() {
    if (m_frame) {
        m_frame->DestroyFrame();
    } else if (m_template) {
        m_template->RemoveDocument(this);
    }
}
