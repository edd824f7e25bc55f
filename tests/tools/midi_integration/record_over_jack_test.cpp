// Recording previews over JACK: vexal-cli sends each sound to d50sim and records the test
// signal of its audio output, which tells the sounds apart.

#include "library/library.h"
#include "library/sound_previews.h"
#include "midi/audition_score.h"
#include "midi/backends/rtmidi/rtmidi_backend.h"
#include "settings/settings.h"
#include "sim/test_signal.h"
#include "tests/tools/midi_integration/cli_run.h"
#include "tests/tools/midi_integration/jack_test.h"
#include "tools/collection/collection_layouts.h"

#include <gmock/gmock.h>

#include <QFile>
#include <QTemporaryDir>

#include <fstream>

using ::testing::HasSubstr;
using namespace std::chrono_literals;

namespace {

// Runs the library commands add, record, search and play from end to end. The fixture's SetUp
// starts a simulator that also gives out audio and stores its MIDI and audio devices in the
// settings; AddBank then fills a database in a temporary folder, and a record run stores a preview
// for its sounds. The tests compare the run's exit code and text with what they read from the same
// database file. Settings have to be in place before the run that depends on them starts. Shape
// holds the patch values the tests vary, so that each expected brightness, envelope or flag
// follows from a number in the test.
struct Shape {
    int cutoff = 50;
    int level = 60;
    int decay = 0;
    int sustain = 100;
    int release = 5;
};

// The random patch comes first because it fills the bytes set here too. Attack and wave form get
// one value for all sounds, so the measured differences come from the shape. The values are cut to
// a byte without a range check; the tests stay within 0 to 100.
d50::PatchData Shaped(RandomGenerator& generator, const std::string& name, const Shape& shape) {
    d50::PatchData patch = RandomNamedPatch(generator, name, "UPPER", "LOWER");
    patch[TestSignal::kCutoff] = static_cast<std::uint8_t>(shape.cutoff);
    patch[TestSignal::kLevel] = static_cast<std::uint8_t>(shape.level);
    patch[TestSignal::kAttack] = 0;
    patch[TestSignal::kDecay] = static_cast<std::uint8_t>(shape.decay);
    patch[TestSignal::kSustain] = static_cast<std::uint8_t>(shape.sustain);
    patch[TestSignal::kRelease] = static_cast<std::uint8_t>(shape.release);
    patch[TestSignal::kWaveForm] = 0;
    return patch;
}

// Does its own set-up instead of deriving from JackTest, which starts the simulator without
// --audio.
class RecordOverJack : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come first: it may set JACK_DEFAULT_SERVER, which the simulator started below
        // takes over from this process. Its skip and failure return from the function they stand
        // in, so it belongs directly in SetUp.
        REQUIRE_JACK_SERVER();
        ASSERT_TRUE(m_files.isValid());
        simulatorName = UniqueSimulatorName();
        simulator = std::make_unique<D50SimProcess>(
            D50SimPath(), std::vector<std::string>{"--jack", "--name", simulatorName, "--audio"});
        ASSERT_TRUE(simulator->IsReady()) << simulator->StartError();
        Settings::Set_midi_D50Channel(1);
        Settings::Set_midi_IpDelay(0);
        // Needed just to turn the simulator's name into a position in the device list, which is
        // what the output setting holds. The audio input is set by name instead.
        RtMidiBackend backend;
        const int out = WaitForDevice([&] { return backend.OutputDevices(); }, simulatorName);
        ASSERT_GE(out, 0);
        Settings::Set_midi_OutDevice(out);
        Settings::Set_audio_Input(QString::fromStdString("JACK: " + simulatorName + " audio"));
        // The note the previews are recorded of.
        Settings::Set_audition_Key(72);
        Settings::Set_audition_Velocity(100);
    }

    std::string Db() const {
        return m_files.filePath(QStringLiteral("library.sqlite")).toStdString();
    }
    QString Path(const char* name) const { return m_files.filePath(QLatin1String(name)); }

    // Goes through the CLI's own add command, so the sounds enter the library as a user's would.
    void AddBank(const std::vector<d50::PatchData>& patches) {
        const QString bank = Path("bank.d50");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the CLI reads it.
        std::ofstream(bank.toStdString(), std::ios::binary)
            .write(reinterpret_cast<const char*>(BankDumpBytes(patches).data()),
                   static_cast<std::streamsize>(BankDumpBytes(patches).size()));
        const CliResult added =
            RunCli({"library", "--db", QString::fromStdString(Db()), "add", bank});
        ASSERT_EQ(added.exitCode, 0) << added.err;
    }

    // Inside the fixture this name hides the library class, which is why the tests write ::Library
    // for the class.
    QStringList Library(const QStringList& action) const {
        return QStringList{"library", "--db", QString::fromStdString(Db())} + action;
    }

    // The exact comparison matters where one name contains another, as BRIGHT and BRIGHT TWIN do.
    // A missing name gives -1 and a failure that lets the test go on, since gtest's fatal macros
    // need a function returning void.
    std::int64_t IdOf(::Library& library, const std::string& name) {
        SearchQuery query;
        query.text = name;
        for (const SoundRow& row : library.Search(query)) {
            if (row.name == name) {
                return row.id;
            }
        }
        ADD_FAILURE() << "no sound " << name;
        return -1;
    }

    TempSettingsHome home;
    std::string simulatorName;
    std::unique_ptr<D50SimProcess> simulator;
    RandomGenerator generator;

private:
    // gtest builds a new fixture for each test, so each starts with its own folder and no
    // database.
    QTemporaryDir m_files;
};

// Five sounds give four recordings: BRIGHT TWIN is BRIGHT under another name and gets the same
// audio. MUTE has level 0 and HOT level 100, one for each flag.
TEST_F(RecordOverJack, EachSoundGetsItsOwnPreviewAndSilenceAndClippingAreFlagged) {
    const d50::PatchData bright = Shaped(generator, "BRIGHT", {.cutoff = 100});
    AddBank({bright, Shaped(generator, "PLUCK", {.cutoff = 0, .decay = 10, .sustain = 5}),
             Shaped(generator, "MUTE", {.level = 0}), Shaped(generator, "HOT", {.level = 100}),
             Renamed(bright, "BRIGHT TWIN")});
    const CliResult recorded = RunCli(Library({"record"}));
    EXPECT_EQ(recorded.exitCode, 1) << recorded.err; // a silent preview is a fault to look at
    EXPECT_THAT(recorded.out, HasSubstr("Recorded 4 previews"));
    EXPECT_THAT(recorded.err, HasSubstr("1 preview is silent: no audio arrives: check the D50's "
                                        "output and the input chosen"));
    EXPECT_THAT(recorded.err, HasSubstr("1 preview is clipped"));

    {
        ::Library library(Db());
        SoundPreviews previews(library.Connection());
        const auto brightPreview = previews.Of(IdOf(library, "BRIGHT"));
        const auto pluck = previews.Of(IdOf(library, "PLUCK"));
        const auto twin = previews.Of(IdOf(library, "BRIGHT TWIN"));
        const auto mute = previews.Of(IdOf(library, "MUTE"));
        const auto hot = previews.Of(IdOf(library, "HOT"));
        ASSERT_TRUE(brightPreview && pluck && twin && mute && hot);
        // The test signal of each sound, not its neighbour's: brightness and envelope differ.
        EXPECT_GT(brightPreview->features.brightness, 2.5 * pluck->features.brightness);
        // BRIGHT keeps the default sustain of 100 and measures near 1.0; PLUCK decays to 5 and
        // must stay below 0.2.
        EXPECT_NEAR(brightPreview->features.sustain, 1.0, 0.1);
        EXPECT_LT(pluck->features.sustain, 0.2);
        EXPECT_NEAR(pluck->features.pitch, 72, 0.3);
        EXPECT_EQ(twin->audio, brightPreview->audio);
        // 40,960 bytes is less than the 48,000 the WAV file of this same preview must exceed
        // below, so the stored form is the more compact one.
        EXPECT_LT(brightPreview->audio.size(), 40u * 1024u);
        EXPECT_EQ(brightPreview->flags, 0u);
        EXPECT_EQ(mute->flags, static_cast<std::uint32_t>(kPreviewSilent));
        // The mask lets HOT carry other flags as well, while MUTE must have the silent flag alone.
        EXPECT_EQ(hot->flags & kPreviewClipped, static_cast<std::uint32_t>(kPreviewClipped));
    }

    const CliResult found = RunCli(Library({"search", "bright:high"}));
    ASSERT_EQ(found.exitCode, 0) << found.err;
    EXPECT_THAT(found.out, HasSubstr("BRIGHT"));
    EXPECT_THAT(found.out, HasSubstr("BRIGHT TWIN"));
    EXPECT_THAT(found.out, ::testing::Not(HasSubstr("PLUCK")));
    const CliResult percussive = RunCli(Library({"search", "sustain:low"}));
    EXPECT_THAT(percussive.out, HasSubstr("PLUCK"));
    // This text is part of BRIGHT TWIN too, so the check rules out both sounds.
    EXPECT_THAT(percussive.out, ::testing::Not(HasSubstr("BRIGHT")));

    // Played without the instrument: the preview as a WAV file.
    ::Library library(Db());
    const QString wav = Path("bright.wav");
    const CliResult played =
        RunCli(Library({"play", QString::number(IdOf(library, "BRIGHT")), "--out", wav}));
    ASSERT_EQ(played.exitCode, 0) << played.err;
    QFile file(wav);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(4), QByteArray("RIFF"));
    EXPECT_GT(file.size(), 48000); // over half a second of 16-bit audio
    const CliResult silent =
        RunCli(Library({"play", QString::number(IdOf(library, "MUTE")), "--out", Path("m.wav")}));
    // Playing a silent preview is refused with 2, whereas the record run that stored it ended with
    // 1.
    EXPECT_EQ(silent.exitCode, 2);
    EXPECT_THAT(silent.err, HasSubstr("is silent"));
}

TEST_F(RecordOverJack, ACancelledRunGoesOnWhereItStopped) {
    std::vector<d50::PatchData> patches;
    for (int i = 0; i < 4; ++i) {
        // Cutoffs 0, 30, 60 and 90 make four different sounds, so none can share another's
        // preview.
        patches.push_back(Shaped(generator, "SOUND " + std::to_string(i), {.cutoff = i * 30}));
    }
    AddBank(patches);
    QProcess process;
    ASSERT_TRUE(StartCli(process, Library({"record"})));
    std::string progress;
    // The output comes in pieces, so it is collected: a phrase split between two reads is still
    // found. Once the second recording is announced, the first preview should be stored.
    ASSERT_TRUE(Eventually(
        [&] {
            process.waitForReadyRead(50);
            progress += process.readAllStandardError().toStdString();
            return progress.find("Recording 2 of 4") != std::string::npos;
        },
        60s))
        << progress;
    process.terminate(); // SIGTERM, as Ctrl+C would
    const CliResult stopped = FinishCli(process);
    EXPECT_EQ(stopped.exitCode, 1) << stopped.err;
    EXPECT_THAT(stopped.out, HasSubstr("Stopped after"));
    int kept = 0;
    {
        ::Library library(Db());
        kept =
            static_cast<int>(library.Connection().QueryInt("SELECT COUNT(*) FROM sound_previews"));
    }
    // Timing decides how many were stored before the signal took effect, so 1 to 3 are accepted.
    EXPECT_GE(kept, 1);
    EXPECT_LT(kept, 4);

    const CliResult resumed = RunCli(Library({"record"}));
    ASSERT_EQ(resumed.exitCode, 0) << resumed.err;
    // With one preview kept, the second run must record 3; the total of 4 below shows that none
    // was stored twice.
    EXPECT_THAT(resumed.out, HasSubstr("Recorded " + std::to_string(4 - kept)));
    ::Library library(Db());
    EXPECT_EQ(library.Connection().QueryInt("SELECT COUNT(*) FROM sound_previews"), 4);
}

// The recording plays the audition's key and velocity (one note, whatever its kind), and says so.
TEST_F(RecordOverJack, TheRecordingPlaysTheKeyAndVelocityOfTheAudition) {
    // Chord and key 55 differ from a single note and from SetUp's key 72, so a run that ignored
    // the key or played the chord would show.
    Settings::Set_audition_Kind(static_cast<int>(AuditionKind::Chord));
    Settings::Set_audition_Key(55);
    Settings::Set_audition_Velocity(70);
    AddBank({Shaped(generator, "TONE", {.cutoff = 0})});
    const CliResult recorded = RunCli(Library({"record"}));
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    // Key 55 is G3 when key 60 is written C4.
    EXPECT_THAT(recorded.out, HasSubstr("Each sound plays the note G3 at velocity 70, held 1.5 s"));
    ::Library library(Db());
    const auto tone = SoundPreviews(library.Connection()).Of(IdOf(library, "TONE"));
    ASSERT_TRUE(tone);
    // The key's pitch alone: a chord's third and fifth would move the strongest partial.
    EXPECT_NEAR(tone->features.pitch, 55, 0.3);
}

// No bank is added, so the complaint about the input has to come even with nothing to record.
TEST_F(RecordOverJack, WithoutAnAudioInputTheRunSaysWhatToChoose) {
    Settings::Set_audio_Input(QString());
    const CliResult r = RunCli(Library({"record"}));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_THAT(r.err, HasSubstr("no audio input is chosen"));
    Settings::Set_audio_Input(QStringLiteral("JACK: nobody here"));
    const CliResult gone = RunCli(Library({"record"}));
    // A chosen input that is absent gives 4, no choice at all gives 2, so a script can tell them
    // apart.
    EXPECT_EQ(gone.exitCode, 4);
    EXPECT_THAT(gone.err, HasSubstr("\"JACK: nobody here\" is not there"));
}

} // namespace
