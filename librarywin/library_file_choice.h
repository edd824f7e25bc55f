#pragma once
// The dialogs that choose what to add to the library: a folder, or any number of files. Tests
// install hooks, as they do for the program's other file dialogs, so no dialog blocks them.

#include <QStringList>

#include <functional>

class QWidget;

class LibraryFileChoice {
public:
    // Nothing when the user cancels.
    static QStringList ChooseFolder(QWidget* parent);
    static QStringList ChooseFiles(QWidget* parent);

    using Hook = std::function<QStringList(QWidget* parent)>;
    struct Hooks {
        Hook folder;
        Hook files;
    };
    // An empty hook restores the interactive dialog.
    static void SetHooks(Hooks hooks);
};
