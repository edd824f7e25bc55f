// The Library window's previews: heard without the instrument, Sounds Like This, and Record
// Previews with its progress, Pause and Cancel.

#include "audio/preview_output.h"
#include "library/library_access.h"
#include "library/sound_previews.h"
#include "librarywin/library_preview_play.h"
#include "librarywin/library_table_model.h"
#include "librarywin/library_table_view.h"
#include "librarywin/record_previews_dialog.h"
#include "settings/settings.h"
#include "tests/audio/instant_instrument.h"
#include "tests/audio/test_signal_patch.h"
#include "tests/librarywin/library_window_fixture.h"
#include "tools/collection/collection_layouts.h"

#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <gmock/gmock.h>

#include <filesystem>

using ::testing::HasSubstr;

namespace {

// Checks how the window plays, compares and records previews, with a list standing in for the
// speakers. PreviewOf renders a test signal into a stored preview, the fixture writes it to the
// database under a seeded sound, and the window or PlayLibraryPreview reads it from there and
// hands it to RecordingOutput, whose list the tests count and measure. Sounds must be seeded
// before Store is called, because it finds them by name.
class RecordingOutput : public PreviewOutput {
public:
    std::string Play(const PreviewAudio& audio) override {
        played.push_back(audio);
        return {};
    }
    void Stop() override {}
    std::vector<PreviewAudio> played;
};

// A preview of the test signal of this shape, half a second held.
StoredPreview PreviewOf(const SignalShape& shape, std::size_t* samples = nullptr) {
    // At 48000 samples a second, the 24000 rendered below last half a second. No note-off is sent,
    // so the note is still held at the end.
    TestSignal signal(48000);
    signal.NoteOn(72, 100, SignalPatch(shape));
    std::vector<float> audio(24000);
    signal.Render(audio.data(), audio.size());
    if (samples != nullptr) {
        *samples = audio.size();
    }
    StoredPreview preview;
    preview.audio = EncodePreview({audio, 48000});
    // The features are measured on the rendered samples, not on the encoded audio stored beside
    // them.
    preview.features = Analyse(audio, 48000, audio.size());
    return preview;
}

class LibraryPreviewsWindow : public LibraryWindowTest {
protected:
    // The fixture keeps ownership of the window; the returned pointer is only borrowed and dies
    // with it.
    LibraryWindow* OpenWithOutput() {
        window = std::make_unique<LibraryWindow>(
            LibraryWindowServices{host, opener, Engine(), nullptr, &output}, DbPath());
        window->show();
        Activate(window.get());
        return window.get();
    }
    void Store(const std::string& name, const StoredPreview& preview) {
        Library library(DbPath());
        SearchQuery query;
        query.text = name;
        for (const SoundRow& row : library.Search(query)) {
            // The search may return more than the exact name: a search for PLUCK can also bring
            // PLUCK TOO. Only an exact match gets the preview, and a name that matches no row
            // stores nothing and reports nothing.
            if (row.name == name) {
                SoundPreviews(library.Connection()).Store(row.id, preview);
            }
        }
    }
    // The row in the table as it is now listed, so it must be asked again after the list changes;
    // -1 when the name is not shown.
    int RowOf(const QString& name) const { return Names().indexOf(name); }

    RecordingOutput output;
};

TEST_F(LibraryPreviewsWindow, ARowPlaysItsPreviewAndOneWithoutSaysHowToGetOne) {
    Seed({{"WARM PAD"}, {"BARE"}});
    std::size_t samples = 0;
    Store("WARM PAD", PreviewOf({}, &samples));
    OpenWithOutput();
    EXPECT_TRUE(window->PlayPreview(RowOf(QStringLiteral("WARM PAD"))));
    ASSERT_EQ(output.played.size(), 1u);
    // The stored form need not return the exact length: 48000 * 0.02 allows 960 samples, or 20 ms,
    // either way.
    EXPECT_NEAR(static_cast<double>(output.played[0].samples.size()), samples, 48000 * 0.02);

    EXPECT_FALSE(window->PlayPreview(RowOf(QStringLiteral("BARE"))));
    EXPECT_EQ(window->statusBar()->currentMessage(),
              QStringLiteral("BARE has no preview yet: Record Previews makes one."));
    EXPECT_EQ(output.played.size(), 1u);
    // The command plays the current row's.
    window->Table()->setCurrentIndex(window->Model()->index(RowOf(QStringLiteral("WARM PAD")), 0));
    QAction* play = MenuAction(*window, QStringLiteral("&Play Preview"));
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+P")));
    // Exactly one more is expected, so making the row current above must not have played it too:
    // that would give 3.
    play->trigger();
    EXPECT_EQ(output.played.size(), 2u);
}

TEST_F(LibraryPreviewsWindow, WithoutTheInstrumentMovingThroughTheRowsPlaysTheirPreviews) {
    Seed({{"ONE"}, {"TWO"}});
    Store("ONE", PreviewOf({.cutoff = 0}));
    // The cutoffs 0 and 100 put the two sounds far apart in brightness, so the ratio checked at
    // the end can tell which one was played.
    Store("TWO", PreviewOf({.cutoff = 100}));
    OpenWithOutput();
    window->Table()->setCurrentIndex(window->Model()->index(0, 0));
    window->Table()->setCurrentIndex(window->Model()->index(1, 0));
    ProcessEvents();
    EXPECT_TRUE(output.played.empty()); // the D50 plays them
    Engine().Close();
    // Row 1 is current here, so going to row 0 is a real change; setting the same index again
    // would signal nothing.
    window->Table()->setCurrentIndex(window->Model()->index(0, 0));
    ProcessEvents();
    ASSERT_EQ(output.played.size(), 1u);
    window->Table()->setCurrentIndex(window->Model()->index(1, 0));
    ProcessEvents();
    ASSERT_EQ(output.played.size(), 2u);
    // Not the same preview twice: each row's own.
    EXPECT_GT(
        Analyse(output.played[1].samples, 48000, output.played[1].samples.size()).brightness,
        2 * Analyse(output.played[0].samples, 48000, output.played[0].samples.size()).brightness);
}

TEST_F(LibraryPreviewsWindow, SoundsLikeThisShowsTheNearestByTheirPreviews) {
    Seed({{"PLUCK"}, {"PAD"}, {"PLUCK TOO"}, {"SILENT ONE"}});
    Store("PLUCK", PreviewOf({.cutoff = 90, .decay = 10, .sustain = 10}));
    Store("PAD", PreviewOf({.cutoff = 10, .attack = 40}));
    Store("PLUCK TOO", PreviewOf({.cutoff = 80, .decay = 12, .sustain = 12}));
    OpenWithOutput();
    window->ShowSoundsLikeThis(RowOf(QStringLiteral("PLUCK")));
    // The chosen sound comes first, then the one with close settings (cutoff 80 against 90, decay
    // 12 against 10), then the slow, dark PAD. SILENT ONE has no preview and is left out.
    EXPECT_EQ(Names(), (QStringList{"PLUCK", "PLUCK TOO", "PAD"}));
    window->BackToSearch();
    EXPECT_EQ(Names().size(), 4);
    window->ShowSoundsLikeThis(RowOf(QStringLiteral("SILENT ONE")));
    // A sound that cannot be compared leaves the list as it was, all four rows, and only the
    // status bar speaks.
    EXPECT_EQ(Names().size(), 4);
    EXPECT_THAT(window->statusBar()->currentMessage().toStdString(),
                HasSubstr("SILENT ONE has no preview to compare"));
    QAction* like = MenuAction(*window, QStringLiteral("&Sounds Like This"));
    ASSERT_NE(like, nullptr);
    EXPECT_EQ(like->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+L")));
}

TEST_F(LibraryPreviewsWindow, RecordPreviewsSaysWhatIsMissingBeforeItStarts) {
    Seed({{"ONE"}});
    OpenWithOutput();
    QString said;
    // The handler must be set before the call: a message box blocks in its own event loop until
    // something closes it.
    WhenModal([&](QWidget* dialog) {
        said = qobject_cast<QMessageBox*>(dialog)->text();
        dialog->close();
    });
    EXPECT_EQ(window->RecordPreviews({}), nullptr);
    EXPECT_THAT(said.toStdString(), HasSubstr("No audio input is chosen"));

    // An input is now chosen but not present, so the message has to change and quote its name.
    Settings::Set_audio_Input(QStringLiteral("JACK: not here"));
    WhenModal([&](QWidget* dialog) {
        said = qobject_cast<QMessageBox*>(dialog)->text();
        dialog->close();
    });
    EXPECT_EQ(window->RecordPreviews({}), nullptr);
    EXPECT_THAT(said.toStdString(), HasSubstr("\"JACK: not here\""));
    QAction* record = MenuAction(*window, QStringLiteral("Record Pre&views..."));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+R")));
}

TEST_F(LibraryPreviewsWindow, TheRecordingDialogShowsProgressPausesAndCancels) {
    Seed({{"A"}, {"B"}, {"C"}, {"D"}});
    InstantInstrument instrument;
    {
        RecordPreviewsDialog dialog(DbPath(), {}, instrument, instrument);
        bool finished = false;
        QObject::connect(&dialog, &RecordPreviewsDialog::Finished, [&] { finished = true; });
        ASSERT_TRUE(UiEventually([&] { return finished; }, std::chrono::seconds(60)));
        EXPECT_EQ(dialog.Progress()->value(), 4);
        EXPECT_THAT(dialog.Status()->text().toStdString(), HasSubstr("Recorded 4 of 4."));
        EXPECT_EQ(dialog.CancelButton()->text(), QStringLiteral("Close"));
        // Which note every sound played, where the run can be seen.
        EXPECT_THAT(dialog.NoteLabel()->text().toStdString(),
                    HasSubstr("Each sound plays the note C5 at velocity 100, held 1.5 s"));
        // The dialog itself is never shown, so isVisible would be false; isVisibleTo asks whether
        // the label would appear along with it.
        EXPECT_TRUE(dialog.NoteLabel()->isVisibleTo(&dialog));
    }
    {
        Library library(DbPath());
        EXPECT_EQ(library.Connection().QueryInt("SELECT COUNT(*) FROM sound_previews"), 4);
        // Leaves the second run with four sounds without a preview, as the first had.
        library.Connection().Execute("DELETE FROM sound_previews");
    }
    RecordPreviewsDialog dialog(DbPath(), {}, instrument, instrument);
    dialog.SetPaused(true);
    EXPECT_EQ(dialog.PauseButton()->text(), QStringLiteral("&Resume"));
    const std::size_t before = instrument.SentCount();
    ProcessEvents();
    // Paused before the first sound, or after the one under way: no more go out.
    const std::size_t paused = instrument.SentCount();
    // The pause may come while a sound is under way, so one more send is allowed, but not two.
    EXPECT_LE(paused - before, 1u);
    // Time passes with the event loop running, so a run that ignored the pause would have the
    // chance to send more.
    QTest::qWait(200);
    EXPECT_EQ(instrument.SentCount(), paused);
    bool finished = false;
    // Connected before the click so that the signal cannot be missed. Cancel has to end the run
    // even while it is paused.
    QObject::connect(&dialog, &RecordPreviewsDialog::Finished, [&] { finished = true; });
    dialog.CancelButton()->click();
    ASSERT_TRUE(UiEventually([&] { return finished; }));
    EXPECT_THAT(dialog.Status()->text().toStdString(), HasSubstr("Stopped after"));
    EXPECT_THAT(dialog.Status()->text().toStdString(), HasSubstr("goes on from there"));
}

} // namespace

namespace {

// No window is opened here: the function is called directly with a patch's bytes, and the library
// finds the sound they match.
TEST_F(LibraryPreviewsWindow, APatchFromAnywhereIsHeardByTheSoundItPlays) {
    const std::vector<d50::PatchData> patches = Seed({{"WARM PAD"}, {"BARE"}});
    Store("WARM PAD", PreviewOf({}));
    LibraryAccess library(DbPath());
    EXPECT_TRUE(PlayLibraryPreview(library, output, patches[0]));
    // Another name, the same sound: its preview.
    EXPECT_TRUE(PlayLibraryPreview(library, output, Renamed(patches[0], "OTHER NAME")));
    EXPECT_EQ(output.played.size(), 2u);
    // This sound is in the library but has no preview. As names do not count in the match, the two
    // seeded patches must differ in more than their names, or this one would play WARM PAD's.
    EXPECT_FALSE(PlayLibraryPreview(library, output, patches[1]));
    // A library never made is not made by asking.
    const std::string nowhere = DbPath() + ".none";
    EXPECT_FALSE(PlayLibraryPreview(LibraryAccess(nowhere), output, patches[0]));
    EXPECT_FALSE(std::filesystem::exists(nowhere));
    EXPECT_EQ(output.played.size(), 2u);
}

} // namespace
