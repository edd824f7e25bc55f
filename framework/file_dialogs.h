#pragma once
// The Open and Save file dialogs behind one seam, so that tests answer them the way
// AppMessages' hooks answer message boxes. Filters are written as the D50 file types have
// always been described: "Name|patterns|Name|patterns||" (patterns separated by ';'); they are
// turned into Qt's filter form only when a real dialog is shown.

#include <QString>

#include <functional>
#include <optional>

class QWidget;

struct FileDialogRequest {
    QWidget* parent = nullptr;
    QString filter;           // "Default Type (*.d50)|*.d50||"
    QString defaultExtension; // without the dot; added to a chosen name that has none
    QString initialFileName;  // "" for none
    QString directory;        // where the dialog starts
};

class FileDialogs {
public:
    // The chosen path, or nothing when the user cancels.
    static std::optional<QString> GetOpenFileName(const FileDialogRequest& request);
    // Asks before overwriting an existing file; the chosen folder must exist.
    static std::optional<QString> GetSaveFileName(const FileDialogRequest& request);

    // The dialogs of the document kinds: they start in a remembered folder (request.directory is
    // set from it) and remember the folder of the file chosen. The process's working directory
    // is left alone.
    struct RememberedFolder {
        QString (*read)();
        void (*remember)(const QString& folder);
    };
    static std::optional<QString> OpenIn(const RememberedFolder& folder, FileDialogRequest request);
    static std::optional<QString> SaveIn(const RememberedFolder& folder, FileDialogRequest request);

    using Hook = std::function<std::optional<QString>(const FileDialogRequest& request)>;
    struct Hooks {
        Hook open;
        Hook save;
    };
    // Replaces the interactive dialogs; an empty hook restores the interactive one.
    static void SetHooks(Hooks hooks);

    // "A (*.x)|*.x|B (*.x;*.y)|*.x;*.y||" -> "A (*.x);;B (*.x *.y)".
    static QString ToQtFilter(const QString& barFilter);
    // path, with ".ext" added when its file name has no extension and ext is not empty.
    static QString WithDefaultExtension(const QString& path, const QString& ext);
};
