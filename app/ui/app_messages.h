#pragma once
// The program's message boxes: the application's name as title, a warning icon, one OK button;
// and the save question with Yes, No and Cancel. Tests install hooks so that no box blocks them
// and every text shown can be checked.

#include <QString>

#include <functional>

class QWidget;

enum class SaveAnswer { Yes, No, Cancel };

class AppMessages {
public:
    static void Warning(QWidget* parent, const QString& text);

    // "Save changes to %1?" with the document's title.
    static SaveAnswer AskSaveChanges(QWidget* parent, const QString& documentTitle);

    struct Hooks {
        std::function<void(QWidget* parent, const QString& text)> warning;
        std::function<SaveAnswer(QWidget* parent, const QString& question)> saveQuestion;
    };
    // Replaces the interactive boxes; an empty hook restores the interactive one.
    static void SetHooks(Hooks hooks);
};
