#pragma once
// The base of every document kind: the title, the file it came from, the modified flag, reading
// and writing the file as bytes, the save step and the "Save changes to %1?" question. A
// document is made by its DocumentTemplate, which keeps it in its list of open documents and
// owns it; it lives exactly as long as its one window. UI thread only.
//
// Every user edit is a QUndoCommand pushed on the document's UndoStack; the Undo and Redo
// commands of its window step through it. The modified flag follows the stack: undoing back to
// the state last opened or saved clears it. An edit made outside the stack (SetModifiedFlag)
// keeps the document modified until it is saved.
//
// A document kind overrides ReadFromBytes, WriteToBytes and FileSizeLimit (the file format),
// OnNewDocument (its empty state, calling the base first) and, where its file dialog differs,
// DoSave.
//
// A document kind announces its changes with a typed signal of its own (what changed: bytes,
// rows, the whole contents), which its views connect to; a document never knows its views.

#include "framework/command_target.h"

#include <QByteArray>
#include <QString>
#include <QUndoStack>

#include <vector>

class DocumentFrame;
class DocumentTemplate;
class DocumentView;

class Document : public CommandTarget {
public:
    // What an open came to: the file read into this document, or else perhaps a window the
    // program opened it in instead, being of another format.
    struct OpenOutcome {
        bool read = false;
        Document* openedInstead = nullptr;
        explicit operator bool() const { return read; }
    };

    Document();
    ~Document() override;

    const QString& Title() const { return m_title; }
    // Also retitles the window ("<title> - Vexal").
    void SetTitle(const QString& title);

    const QString& PathName() const { return m_pathName; }
    // Makes path the document's file: the title becomes the file's name and, when addToRecent
    // is set, the path heads the recent-file list.
    void SetPathName(const QString& path, bool addToRecent = true);

    bool IsModified() const { return m_modified || !m_undoStack.isClean(); }
    // true marks an edit made outside the undo stack; false makes the present state the
    // saved one (the stack's clean state).
    void SetModifiedFlag(bool modified = true);

    QUndoStack& UndoStack() { return m_undoStack; }
    // The Undo and Redo menu texts: "Undo Cutoff Frequency", or plain "Undo" with nothing to
    // undo.
    QString UndoMenuText() const;
    QString RedoMenuText() const;

    DocumentTemplate* Template() const { return m_template; }
    DocumentFrame* Frame() const { return m_frame; }
    const std::vector<DocumentView*>& Views() const { return m_views; }

    // Empty path, not modified. Kinds set up their empty contents after calling this.
    virtual bool OnNewDocument();
    // Reads the whole file, if it is a regular file of at most FileSizeLimit bytes, and hands
    // it to ReadFromBytes. Failures are reported here with the standard texts ("Failed to open
    // document.", "Unexpected file format." also for a longer file) or, for anything that is
    // not a regular file, a sentence saying so; they come back unread. A file of another format
    // is first offered to the program, which may open it as another kind or import it: the
    // window it opened then comes back with the outcome.
    virtual OpenOutcome OnOpenDocument(const QString& path);
    // Writes WriteToBytes to a temporary file beside path and renames it over path, so the file
    // that was there survives any failure; reports "Failed to save document." and returns false.
    // Clears the modified flag on success.
    virtual bool OnSaveDocument(const QString& path);

    // The save step: with an empty path the kind's save dialog chooses one (the base asks with
    // a plain dialog). replace makes the saved file the document's path and title.
    virtual bool DoSave(const QString& path, bool replace = true);
    // The Save command: to the document's file when it has one that exists and is writable,
    // otherwise through the dialog.
    bool DoFileSave();
    // "Save changes to %1?" when modified: Yes saves (false if that fails), No goes on, Cancel
    // returns false. true when the caller may go on (close, open another file, exit).
    virtual bool SaveModified();

    // Closes the document's window without asking; the document goes with it.
    void OnCloseDocument();

protected:
    // The file's bytes, all of them (an empty file gives an empty array); false when they are
    // not of this kind's format, which the user sees as "Unexpected file format.".
    virtual bool ReadFromBytes(const QByteArray& bytes) = 0;
    // The longest file of this kind's format; nothing longer is read.
    virtual qint64 FileSizeLimit() const = 0;
    virtual QByteArray WriteToBytes() = 0;

private:
    // A file of another format goes to the program (FrameworkHost::TakeForeignFile);
    // "Unexpected file format." when the program does not take it.
    OpenOutcome OfferForeignFile(const QString& path);

    friend class DocumentTemplate;
    friend class DocumentFrame;
    friend class DocumentView;

    QString m_title;
    QString m_pathName;
    bool m_modified = false;
    QUndoStack m_undoStack;
    DocumentTemplate* m_template = nullptr;
    DocumentFrame* m_frame = nullptr;
    std::vector<DocumentView*> m_views;
};
