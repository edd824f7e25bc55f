#pragma once
// The program's message boxes: the application's name as title, a warning icon, one OK button
// (an information icon for news that is not a fault);
// the save question with Yes, No and Cancel; questions before an action that loses data, with
// OK and Cancel; and offers that lose nothing, with Yes and No. Tests install hooks so that no box
// blocks them and every text shown can be checked.

#include <QString>

#include <functional>

class QWidget;

enum class SaveAnswer { Yes, No, Cancel };

class AppMessages {
public:
    static void Warning(QWidget* parent, const QString& text);
    // What went as asked but is worth knowing (what an import found): an information icon.
    static void Information(QWidget* parent, const QString& text);

    // A failure found outside any window's own work (the MIDI engine, the settings store), on
    // any thread: shown as a Warning on the UI thread. While such a box is shown, the same text
    // again is dropped and other texts wait for it to close, so a failure that repeats every
    // streaming cycle shows one box instead of piling up boxes inside each other's event loops.
    // On the UI thread the box comes up before this returns unless another one is shown.
    // With a way out, the box offers it beside OK (WarningOffering); when chosen, it is run from
    // the event loop once the box has closed, not inside whatever found the failure.
    struct WayOut {
        QString action;
        std::function<void()> chosen;
    };
    static void ReportProblem(const QString& text, const WayOut& way = {});
    // A Warning that offers the way out when there is one (WarningOffering) and, when it is
    // chosen, runs it from the event loop once the caller has returned; true when chosen.
    static bool WarningWithWayOut(QWidget* parent, const QString& text, const WayOut& way);

    // A Warning with a second button that leads to a way out (for example "Find D50..."):
    // true when the user chose it, false for OK, the default.
    static bool WarningOffering(QWidget* parent, const QString& text, const QString& action);

    // "Save changes to %1?" with the document's title.
    static SaveAnswer AskSaveChanges(QWidget* parent, const QString& documentTitle);

    // A question before an action that loses data; true when the user goes on (OK), false for
    // Cancel, which is the default button.
    static bool Confirm(QWidget* parent, const QString& question);

    // An offer that loses nothing whichever the answer (importing a file into a new bank): a
    // question icon, and Yes, the default button, goes on; false for No.
    static bool Offer(QWidget* parent, const QString& question);

    struct Hooks {
        std::function<void(QWidget* parent, const QString& text)> warning;
        std::function<SaveAnswer(QWidget* parent, const QString& question)> saveQuestion;
        // Initialised, so that hooks given as {warning, saveQuestion} stay complete.
        std::function<bool(QWidget* parent, const QString& question)> confirm = {};
        std::function<bool(QWidget* parent, const QString& question)> offer = {};
        // Without it, a warning hook hears the text and the action is not chosen.
        std::function<bool(QWidget* parent, const QString& text, const QString& action)>
            warningOffering = {};
        // Without it, a warning hook hears the text.
        std::function<void(QWidget* parent, const QString& text)> information = {};
    };
    // Replaces the interactive boxes; an empty hook restores the interactive one.
    static void SetHooks(Hooks hooks);
};
