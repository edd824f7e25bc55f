#pragma once
// Patch windows for a test: by default built from fake services (a plain framework host and an
// opener that only opens patch files) around a real MidiEngine on the loopback backend, with a
// simulated D50 on the far end of the cable; tests of what the application itself does
// (bringing an open file forward, bank slots opened as patches) ask for the whole application.
// Either way a private settings store, and answered message boxes and file dialogs. Whatever
// reaches the EditBuffer is streamed to the simulated D50, whose temporary patch the tests read.

#include "app/vexal_app.h"
#include "bank/vexal_doc.h"
#include "editor/edit_d50_doc.h"
#include "editor/edit_d50_frame.h"
#include "editor/edit_d50_view.h"
#include "framework/app_messages.h"
#include "framework/document_template.h"
#include "framework/file_dialogs.h"
#include "framework/framework_host.h"
#include "midi/backends/loopback/loopback_backend.h"
#include "opener/document_opener.h"
#include "sim/simulated_d50.h"
#include "tests/editor/fixed_patch_partners.h"
#include "tests/qstring_printer.h"
#include "tests/settings/temp_settings_home.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

class ControllerDesk;
class MidiEngine;
class MidiSettingsFeed;
class QtMessagePoster;
class ReceiverRegistry;

// Opens patch windows from files or new; no banks, no bank slots.
class PatchOnlyOpener : public DocumentOpener {
public:
    DocumentTemplate* patchKind = nullptr;

    CVexalDoc* OpenBank(const QString& /*path*/) override { return nullptr; }
    CEditD50Doc* OpenPatch(const QString& path) override {
        return patchKind ? static_cast<CEditD50Doc*>(patchKind->OpenDocumentFile(path)) : nullptr;
    }
    CEditD50Doc* OpenPatchFromRecord(const PatchRecord& /*record*/,
                                     const PatchBank* /*bank*/ = nullptr) override {
        return nullptr;
    }
    CVexalDoc* OpenKeptBank(const QString& /*title*/, const PatchBank& /*bank*/) override {
        return nullptr;
    }
};

// Offsets in a patch that more than one group of the editor's tests edits.
inline constexpr int kCutoff = 13;     // upper partial 1, TVF Cutoff Frequency, 0..100
inline constexpr int kPatchName = 384; // 18 codes

class EditorTest : public ::testing::Test {
protected:
    enum class Services { Fake, Application };

    explicit EditorTest(Services services = Services::Fake);
    ~EditorTest() override;

    MidiEngine& Engine() const;
    FrameworkHost& Host() const;
    DocumentOpener& Opener() const;
    DocumentTemplate& PatchKind() const;
    ControllerDesk& Controllers() const;
    // The application, with Services::Application only.
    CVexalApp* App() const { return m_app.get(); }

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
    // $XDG_DATA_HOME of the test: the library a Get Patch keeps its patch in.
    QTemporaryDir dataHome;
    SimulatedD50 d50;
    LoopbackBackend* loopback = nullptr;

    // What the message boxes and dialogs were asked, and how they answer.
    QStringList warnings;
    QStringList questions;
    SaveAnswer saveAnswer = SaveAnswer::No;
    std::optional<FileDialogRequest> lastOpenRequest;
    std::optional<FileDialogRequest> lastSaveRequest;
    std::optional<QString> openAnswer;
    std::optional<QString> saveAnswerPath;
    // The second patches the fake services offer.
    FixedPatchPartners partners;

private:
    // Fake services, in the order they are made.
    std::unique_ptr<LoopbackBackend> m_backend;
    std::unique_ptr<ReceiverRegistry> m_receivers;
    std::unique_ptr<QtMessagePoster> m_poster;
    std::unique_ptr<MidiEngine> m_engine;
    std::unique_ptr<MidiSettingsFeed> m_settingsFeed;
    std::unique_ptr<ControllerDesk> m_controllers;
    std::unique_ptr<FrameworkHost> m_host;
    std::unique_ptr<PatchOnlyOpener> m_opener;
    std::unique_ptr<DocumentTemplate> m_patchKind;
    // Or the whole application.
    std::unique_ptr<CVexalApp> m_app;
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
