#pragma once
// A whole application on the loopback backend, with a simulated D50 on the far end of the
// cable, a private settings store and answered message boxes and file dialogs: what a test of
// patch windows needs. Whatever reaches the EditBuffer is streamed to the simulated D50, whose
// temporary patch the tests read.

#include "app/framework/document_template.h"
#include "app/framework/file_dialogs.h"
#include "app/ui/app_messages.h"
#include "app/vexal_app.h"
#include "editor/edit_d50_doc.h"
#include "editor/edit_d50_frame.h"
#include "editor/edit_d50_view.h"
#include "midi/backends/loopback/loopback_backend.h"
#include "sim/simulated_d50.h"
#include "tests/settings/temp_settings_home.h"

#include <QString>
#include <QStringList>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>

// Readable QStrings in test failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

class EditorTest : public ::testing::Test {
protected:
    using Patch = std::array<std::uint8_t, 448>;

    EditorTest();
    ~EditorTest() override;

    // A new patch window ("New"), shown and active.
    CEditD50Frame* NewPatchWindow();
    static CEditD50View& ViewOf(CEditD50Frame* frame) { return *frame->PatchView(); }
    static CEditD50Doc& DocOf(CEditD50Frame* frame) { return ViewOf(frame).GetDocument(); }
    std::size_t PatchDocumentCount() const;

    // Makes the window the active one and lets the activation notices arrive.
    static void Activate(QWidget* window);
    static void ProcessEvents();

    // Opens MIDI on the loopback; the streaming worker sends to the simulated D50.
    void OpenMidi();
    // Waits until the simulated D50's temporary patch satisfies check (false after 5 s).
    template <class Check> bool D50Eventually(Check check);
    // Waits until the streaming worker has been quiet for a few periods, then returns how many
    // packets it has sent since the last call.
    std::size_t NewPacketsWhenQuiet();

    // The leaf text of byte index in a window.
    static QString Leaf(CEditD50Frame* frame, int index);

    TempSettingsHome home; // first: outlives everything that reads settings
    SimulatedD50 d50;
    LoopbackBackend* loopback = nullptr;
    std::unique_ptr<CVexalApp> app;

    // What the message boxes and dialogs were asked, and how they answer.
    QStringList warnings;
    QStringList questions;
    SaveAnswer saveAnswer = SaveAnswer::No;
    std::optional<FileDialogRequest> lastOpenRequest;
    std::optional<FileDialogRequest> lastSaveRequest;
    std::optional<QString> openAnswer;
    std::optional<QString> saveAnswerPath;

private:
    std::size_t m_packetsSeen = 0;
};

template <class Check> bool EditorTest::D50Eventually(Check check) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        if (check(d50.TemporaryPatch())) {
            return true;
        }
        ProcessEvents();
    }
    return check(d50.TemporaryPatch());
}
