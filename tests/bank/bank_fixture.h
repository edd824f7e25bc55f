#pragma once
// The whole application on the loopback backend with a simulated D50 on the far end, a private
// settings store and folder of files, and answered message boxes and file dialogs: what tests
// of bank windows and of start-up need.

#include "app/framework/file_dialogs.h"
#include "app/simulated_loopback_backend.h"
#include "app/ui/app_messages.h"
#include "app/vexal_app.h"
#include "bank/vexal_doc.h"
#include "bank/vexal_frame.h"
#include "bank/vexal_view.h"
#include "tests/settings/temp_settings_home.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

// Readable QStrings in test failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

class BankTest : public ::testing::Test {
public:
    // Makes the window the active one and lets the activation notices arrive.
    static void Activate(QWidget* window);
    static void ProcessEvents();
    // Processes events until check() holds; false after the timeout.
    static bool UiEventually(const std::function<bool()>& check,
                             std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Runs action once the next modal dialog is up (checked every few milliseconds).
    static void WhenModal(const std::function<void(QWidget* dialog)>& action);
    static CVexalView& ViewOf(CVexalFrame* frame) { return *frame->BankView(); }
    static CVexalDoc& DocOf(CVexalFrame* frame) { return ViewOf(frame).GetDocument(); }
    static CVexalFrame* FrameOf(Document* document);
    // The open bank windows of app, oldest first.
    static std::vector<CVexalFrame*> BankFramesOf(const CVexalApp& app);

protected:
    BankTest();
    ~BankTest() override;

    // Start-up with these command-line files (none: a new bank); MIDI is opened at its end.
    bool Start(const QStringList& files = {});

    std::vector<CVexalFrame*> BankFrames() const { return BankFramesOf(*app); }
    // Waits until the streaming worker has been quiet for a few periods; returns how many
    // messages went out since the last call.
    std::size_t NewPacketsWhenQuiet();

    QString FilePath(const QString& name) const;
    QString WriteFile(const QString& name, const QByteArray& bytes) const;
    static QByteArray ReadFile(const QString& path);

    TempSettingsHome home; // first: outlives everything that reads settings
    QTemporaryDir files;
    // $XDG_DATA_HOME for start-up's look for the user's factory.d50: none unless a test puts
    // one into QStandardPaths::AppDataLocation.
    QTemporaryDir dataHome;
    SimulatedLoopbackBackend* backend = nullptr;
    std::unique_ptr<CVexalApp> app;
    int quitRequests = 0;

    QStringList warnings;
    QStringList questions;
    SaveAnswer saveAnswer = SaveAnswer::No;
    // The questions before an action that loses data, and the answer each gets (OK).
    QStringList confirmations;
    bool confirmAnswer = true;
    std::vector<FileDialogRequest> openRequests;
    std::vector<FileDialogRequest> saveRequests;
    std::optional<QString> openAnswer;
    std::optional<QString> saveAnswerPath;

private:
    std::size_t m_sentSeen = 0;
};
