#pragma once
// Bank windows on the loopback backend with a simulated D50 on the far end, a private settings
// store and folder of files, and answered message boxes and file dialogs. Two ways to get the
// windows:
// - BankWindowTest builds them with the services a bank window is given (a plain framework
//   host, an opener of the test's own, an engine of its own): for everything a bank window does.
// - BankTest runs the whole application: for start-up, the single instance and the
//   application's own rules (which window a file opens in, program end).

#include "app/simulated_loopback_backend.h"
#include "app/vexal_app.h"
#include "bank/bank_services.h"
#include "bank/bank_tidy.h"
#include "bank/guessed_sort_keys.h"
#include "bank/vexal_doc.h"
#include "bank/vexal_frame.h"
#include "bank/vexal_view.h"
#include "codec/dt1_codec.h"
#include "editor/edit_d50_doc.h"
#include "framework/app_messages.h"
#include "framework/file_dialogs.h"
#include "framework/framework_host.h"
#include "midi/midi_engine.h"
#include "midi/qt/qt_message_poster.h"
#include "midi/receiver_registry.h"
#include "midi/settings_feed/midi_settings_feed.h"
#include "model/patch_record.h"
#include "opener/document_opener.h"
#include "tests/qstring_printer.h"
#include "tests/settings/temp_settings_home.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class DocumentTemplate;

// The size of a bank file: one whole bulk dump.
inline constexpr int kDumpSize = static_cast<int>(dt1::kBankDumpSize);

// A dialog's control by its resource number, the name the dialogs give their children.
template <class T> T* Control(QWidget* dialog, int number) {
    return dialog->findChild<T*>(QString::number(number));
}
// The texts of a dialog's labels.
QStringList LabelTexts(QWidget* dialog);

// What both ways share: settings, files, the answers of message boxes and file dialogs.
class BankTestBase : public ::testing::Test {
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
    // Edits a copy of document's bank and puts it back with the whole-bank replace, as a loader
    // does: the list shows every row again.
    static void EditBank(CVexalDoc& document, const std::function<void(PatchBank&)>& edit);
    static CVexalFrame* FrameOf(Document* document);
    // The open bank windows of a bank kind, oldest first.
    static std::vector<CVexalFrame*> FramesOf(const DocumentTemplate* bankKind);

protected:
    BankTestBase();
    ~BankTestBase() override;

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
    SimulatedLoopbackBackend* backend = nullptr; // set by the derived fixture

    QStringList warnings;
    // What went as asked but was said (an information icon).
    QStringList informations;
    QStringList questions;
    SaveAnswer saveAnswer = SaveAnswer::No;
    // The questions before an action that loses data, and the answer each gets (OK).
    QStringList confirmations;
    bool confirmAnswer = true;
    // The offers that lose nothing either way (importing a file), and the answer each gets (Yes).
    QStringList offers;
    bool offerAnswer = true;
    std::vector<FileDialogRequest> openRequests;
    std::vector<FileDialogRequest> saveRequests;
    std::optional<QString> openAnswer;
    std::optional<QString> saveAnswerPath;

private:
    std::size_t m_sentSeen = 0;
};

// Opens bank windows through the bank kind alone and patch windows through a patch kind when a
// test adds one; keeps every bank slot a window asked to open in a patch window.
class TestOpener : public DocumentOpener {
public:
    CVexalDoc* OpenBank(const QString& path = QString()) override;
    CEditD50Doc* OpenPatch(const QString& path = QString()) override;
    CEditD50Doc* OpenPatchFromRecord(const PatchRecord& record,
                                     const PatchBank* bank = nullptr) override;
    CVexalDoc* OpenKeptBank(const QString& title, const PatchBank& bank) override;
    // Every bank made of the library's sounds, as given.
    CVexalDoc* OpenNewBank(const QString& title, const PatchBank& bank) override;
    std::vector<std::pair<QString, PatchBank>> newBanks;

    DocumentTemplate* bankKind = nullptr;
    DocumentTemplate* patchKind = nullptr;
    std::vector<PatchRecord> patchesFromSlots;
};

class BankWindowTest : public BankTestBase {
protected:
    BankWindowTest();
    ~BankWindowTest() override;

    // A first bank window, then the MIDI devices opened, as start-up does.
    bool Start();
    CVexalFrame* NewBankWindow(const QString& path = QString());
    std::vector<CVexalFrame*> BankFrames() const { return FramesOf(bankKind.get()); }

    MidiEngine& Engine() const { return *engine; }
    ReceiverRegistry& Receivers() { return receivers; }
    // Find D50 is offered where the D50 does not answer; choosing it is counted.
    BankServices Services() {
        BankServices services{
            host, opener, *engine, receivers, {QStringLiteral("Find D50..."), [this] {
                                                   ++findD50Runs;
                                               }}};
        services.sortKeys = &sortKeys;
        services.played = [this](const d50::PatchData& patch) { playedPatches.push_back(patch); };
        return services;
    }

    // The categories guessed as a window given none guesses them, and the ratings a test gives
    // by patch name (none: 0).
    struct TestSortKeys : GuessedSortKeys {
        std::vector<int> Ratings(const std::vector<PatchRecord>& records) override {
            std::vector<int> ratings;
            for (const PatchRecord& record : records) {
                const auto found = byName.find(TrimmedName(record.PatchName()));
                ratings.push_back(found != byName.end() ? found->second : 0);
            }
            return ratings;
        }
        std::map<std::string, int> byName;
    };
    TestSortKeys sortKeys;

    FrameworkHost host;
    TestOpener opener;
    ReceiverRegistry receivers;
    QtMessagePoster poster{receivers};
    std::unique_ptr<SimulatedLoopbackBackend> loopback;
    std::unique_ptr<MidiEngine> engine;
    std::unique_ptr<MidiSettingsFeed> settingsFeed; // the settings the tests store reach the engine
    std::unique_ptr<DocumentTemplate> bankKind;
    // A test that needs patch windows adds their kind here (and to opener.patchKind).
    std::unique_ptr<DocumentTemplate> patchKind;
    int findD50Runs = 0;
    // What the focused rows played, as the program hears their previews without an instrument.
    std::vector<d50::PatchData> playedPatches;
};

class BankTest : public BankTestBase {
public:
    static std::vector<CVexalFrame*> BankFramesOf(const CVexalApp& app);

protected:
    BankTest();
    ~BankTest() override;

    // Start-up with these command-line files (none: a new bank); MIDI is opened at its end.
    bool Start(const QStringList& files = {});

    std::vector<CVexalFrame*> BankFrames() const { return BankFramesOf(*app); }
    MidiEngine& Engine() const { return app->Engine(); }
    ReceiverRegistry& Receivers() const { return app->Receivers(); }
    BankServices Services() { return {*app, *app, app->Engine(), app->Receivers()}; }

    std::unique_ptr<CVexalApp> app;
    int quitRequests = 0;
};
