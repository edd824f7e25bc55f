// The MIDI commands of vexal-cli, run as a program against d50sim over JACK.

#include "codec/dt1_codec.h"
#include "midi/backends/rtmidi/rtmidi_backend.h"
#include "model/factory_dump.h"
#include "settings/settings.h"
#include "tests/tools/midi_integration/cli_run.h"
#include "tests/tools/midi_integration/jack_test.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using namespace std::chrono_literals;

namespace {

Bytes Pattern(std::size_t count, int seed) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<std::uint8_t>(
            (i * 29 + i / 256 * 3 + static_cast<std::size_t>(seed)) & 0x7F);
    }
    return bytes;
}

Bytes ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    return Bytes(bytes.begin(), bytes.end());
}

void WriteFile(const QString& path, const Bytes& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

class CliOverJack : public JackTest {
protected:
    void SetUp() override {
        JackTest::SetUp();
        if (SetUpStopped()) {
            return;
        }
        // The child finds the settings where this process put them (XDG_CONFIG_HOME).
        Settings::Set_midi_D50Channel(1);
        Settings::Set_midi_IpDelay(0);
        Settings::Set_midi_UpdateFrequency(5);
        RtMidiBackend backend;
        in = WaitForDevice([&] { return backend.InputDevices(); }, simulatorName);
        out = WaitForDevice([&] { return backend.OutputDevices(); }, simulatorName);
        ASSERT_GE(in, 0);
        ASSERT_GE(out, 0);
    }

    QString Path(const char* name) const { return m_files.filePath(QLatin1String(name)); }

    void Start(QProcess& process, const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
        ASSERT_TRUE(StartCli(process, arguments, environment));
    }

    // The simulator's command that sends a dump's last packet alone: the tail of a dump that was
    // cancelled, still arriving when the next download is armed.
    static std::string LastPacketOf(const Bytes& dump) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        std::string command = "raw";
        for (std::size_t i = 135 * 266; i < dump.size(); ++i) {
            command += ' ';
            command += kDigits[dump[i] >> 4];
            command += kDigits[dump[i] & 0x0F];
        }
        return command;
    }

    // The download's receive is armed once its prompt is out; only then may the D50 dump.
    static bool AwaitDumpPrompt(QProcess& process, std::string& prompt) {
        return Eventually(
            [&] {
                process.waitForReadyRead(50);
                prompt += process.readAllStandardError().toStdString();
                return prompt.find("Waiting for the D50's bulk dump") != std::string::npos;
            },
            30s);
    }

    int in = -1;
    int out = -1;

private:
    QTemporaryDir m_files;
};

} // namespace

TEST_F(CliOverJack, PortsListsTheDevicesByNumberAndMarksTheConfiguredOnes) {
    Settings::Set_midi_InDevice(in);
    Settings::Set_midi_OutDevice(out);
    const CliResult r = RunCli({QStringLiteral("ports")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.out,
                HasSubstr("MIDI input devices (midi_InDevice = " + std::to_string(in) + "):\n"));
    EXPECT_THAT(r.out,
                HasSubstr("MIDI output devices (midi_OutDevice = " + std::to_string(out) + "):\n"));
    EXPECT_THAT(r.out, HasSubstr("* " + std::to_string(in) + "  JACK: " + simulatorName));
    EXPECT_THAT(r.out, HasSubstr("* " + std::to_string(out) + "  JACK: " + simulatorName));
}

TEST_F(CliOverJack, UploadFillsTheBulkLoadByteForByte) {
    Settings::Set_midi_OutDevice(99); // --out wins for this run and is not stored
    const Bytes image = Pattern(34688, 4);
    const Bytes bankFile = dt1::Packetize(image.data(), image.size(), 0, 0x8000);
    WriteFile(Path("bank.d50"), bankFile);
    // A JACK client that misses its process cycle on a loaded machine (an xrun) loses that
    // cycle's MIDI events, and the one-way bulk load has no way to notice; such a loss is random,
    // a fault of the tool is not. So one of three uploads must arrive byte for byte.
    bool arrivedWhole = false;
    for (int attempt = 1; attempt <= 3 && !arrivedWhole; ++attempt) {
        ASSERT_EQ(simulator->Command("load"), "ok load");
        const int loadsBefore = simulator->Counter("loads");
        const CliResult r = RunCli({QStringLiteral("upload"), Path("bank.d50"),
                                    QStringLiteral("--out"), QString::number(out)});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_THAT(r.err, EndsWith("] 136/136\n"));
        EXPECT_THAT(r.out, HasSubstr("Sent 136 packets (36048 bytes)"));

        // A lost last packet leaves the load unfinished: that attempt failed.
        if (!Eventually([&] { return simulator->Counter("loads") > loadsBefore; }, 10s)) {
            continue;
        }
        EXPECT_EQ(simulator->Counter("bad_checksums"), 0);
        ASSERT_EQ(simulator->Command("save " + Path("loaded.d50").toStdString()),
                  "ok saved 36048 bytes");
        arrivedWhole = ReadFile(Path("loaded.d50")) == bankFile;
    }
    EXPECT_TRUE(arrivedWhole);
    EXPECT_EQ(Settings::midi_OutDevice(), 99);
}

TEST_F(CliOverJack, UploadToADeviceThatIsNotThereFails) {
    WriteFile(Path("bank.d50"), Bytes(36048, 0));
    const CliResult r = RunCli({QStringLiteral("upload"), Path("bank.d50"), QStringLiteral("--out"),
                                QStringLiteral("99")});
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_THAT(r.err, HasSubstr("Could not open MIDI for output (device 99)"));
}

TEST_F(CliOverJack, DownloadWritesTheDumpTheInstrumentSent) {
    const Bytes image = Pattern(34688, 6);
    WriteFile(Path("memory.d50"), dt1::Packetize(image.data(), image.size(), 0, 0x8000));
    ASSERT_EQ(simulator->Command("read " + Path("memory.d50").toStdString()),
              "ok read 36048 bytes");
    Settings::Set_midi_InDevice(in);
    WriteFile(Path("received.d50"), Bytes(10, 0x55)); // an earlier file, replaced as asked

    QProcess process;
    Start(process, {QStringLiteral("download"), Path("received.d50"), QStringLiteral("--force")});
    std::string prompt;
    ASSERT_TRUE(AwaitDumpPrompt(process, prompt)) << prompt;
    ASSERT_EQ(simulator->Command(LastPacketOf(ReadFile(Path("memory.d50")))), "ok raw 138 bytes");
    ASSERT_EQ(simulator->Command("dump", 120s), "ok dumped 136 packets");
    const CliResult r = FinishCli(process, 60s);
    ASSERT_EQ(r.exitCode, 0) << prompt << r.err;
    EXPECT_THAT(r.err, EndsWith("] 136/136\n"));
    EXPECT_THAT(r.out, HasSubstr("Received 136 packets (36048 bytes)"));
    EXPECT_EQ(ReadFile(Path("received.d50")), ReadFile(Path("memory.d50")));
}

// The D50 sends its dump once, on the user's button presses: a file that could not be kept is
// found out before the receive is armed and the prompt asks for the dump.
TEST_F(CliOverJack, DownloadRefusesAnOutputItCannotWriteBeforeArming) {
    Settings::Set_midi_InDevice(in);
    WriteFile(Path("earlier.d50"), Bytes(10, 0x55));
    struct Case {
        QString output;
        int exitCode;
        std::string err;
    };
    const Case cases[] = {
        {Path("earlier.d50"), 2,
         "vexal-cli: " + Path("earlier.d50").toStdString() + " exists; --force replaces it\n"},
        {Path("no/such/folder/x.d50"), 3,
         "vexal-cli: cannot write " + Path("no/such/folder/x.d50").toStdString() + ": "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output.toStdString());
        // The timeout only keeps a faulty build from waiting for ever.
        const CliResult r = RunCli({QStringLiteral("download"), c.output,
                                    QStringLiteral("--timeout"), QStringLiteral("3")});
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_THAT(r.err, ::testing::StartsWith(c.err));
        EXPECT_THAT(r.err, ::testing::Not(HasSubstr("Waiting for the D50's bulk dump")));
    }
    EXPECT_EQ(ReadFile(Path("earlier.d50")), Bytes(10, 0x55));
}

// A byte lost on the cable never shifts the patches after it: the dump is refused with the
// patches named, and nothing is written unless the whole patches are asked for.
TEST_F(CliOverJack, DownloadRefusesADumpThatLostAByte) {
    const Bytes image = Pattern(34688, 9);
    WriteFile(Path("memory.d50"), dt1::Packetize(image.data(), image.size(), 0, 0x8000));
    ASSERT_EQ(simulator->Command("read " + Path("memory.d50").toStdString()),
              "ok read 36048 bytes");
    Settings::Set_midi_InDevice(in);

    QProcess process;
    Start(process, {QStringLiteral("download"), Path("kept.d50"), QStringLiteral("--keep-intact")});
    std::string prompt;
    ASSERT_TRUE(AwaitDumpPrompt(process, prompt)) << prompt;
    ASSERT_EQ(simulator->Command(LastPacketOf(ReadFile(Path("memory.d50")))), "ok raw 138 bytes");
    ASSERT_EQ(simulator->Command("dump lose 10", 120s),
              "ok dumped 136 packets, packet 10 one byte short");
    const CliResult r = FinishCli(process, 60s);
    EXPECT_EQ(r.exitCode, 1) << prompt << r.err;
    EXPECT_THAT(r.err, HasSubstr("vexal-cli: Packet 10 of the bulk dump (address 02-12-00) was "
                                 "refused: it arrived cut short. Patches 16-88 and the reverb "
                                 "part were refused.\n"));
    EXPECT_THAT(r.out, HasSubstr("Kept 5 whole patches in "));
    // Slots 11-15 as the D50 holds them, everything after empty: nothing shifted.
    const Bytes kept = ReadFile(Path("kept.d50"));
    ASSERT_EQ(kept.size(), 36048u);
    Bytes keptImage(34688);
    dt1::ParseDump(kept.data(), kept.size(), keptImage.data());
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + 5 * 448, keptImage.begin()));
    EXPECT_TRUE(std::all_of(keptImage.begin() + 5 * 448, keptImage.begin() + 64 * 448,
                            [](std::uint8_t b) { return b == 0; }));
}

TEST_F(CliOverJack, DownloadGivesUpAfterItsTimeoutAndWritesNothing) {
    Settings::Set_midi_InDevice(in);
    const auto start = std::chrono::steady_clock::now();
    const CliResult r = RunCli({QStringLiteral("download"), Path("none.d50"),
                                QStringLiteral("--timeout"), QStringLiteral("2")});
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_THAT(r.err, HasSubstr("vexal-cli: no complete bulk dump within 2 seconds (0 of 136 "
                                 "packets); nothing written\n"));
    EXPECT_FALSE(QFile::exists(Path("none.d50")));
    EXPECT_GE(took, 2s);
}

// By program changes, without the D50's panel: every slot byte for byte, the built-in
// placeholder for the reverb part, the simulator's patch and program put back.
TEST_F(CliOverJack, DownloadByProgramReadsEverySlotAndPutsTheD50Back) {
    Settings::Set_midi_InDevice(in);
    Settings::Set_midi_OutDevice(out);
    const Bytes image = Pattern(34688, 9);
    WriteFile(Path("memory.d50"), dt1::Packetize(image.data(), image.size(), 0, 0x8000));
    ASSERT_EQ(simulator->Command("read " + Path("memory.d50").toStdString()),
              "ok read 36048 bytes");
    ASSERT_EQ(simulator->Command("select 57"), "ok select 57");
    const Bytes patchBefore = simulator->Patch();

    const CliResult r =
        RunCli({QStringLiteral("download"), Path("read.d50"), QStringLiteral("--by-program")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("Read 64 patches by program changes into "));
    EXPECT_THAT(r.out, HasSubstr("the D50 is back on patch 57"));
    Bytes read(34688);
    const Bytes file = ReadFile(Path("read.d50"));
    ASSERT_EQ(file.size(), 36048u);
    dt1::ParseDump(file.data(), file.size(), read.data());
    EXPECT_EQ(Bytes(read.begin(), read.begin() + 28672),
              Bytes(image.begin(), image.begin() + 28672));
    EXPECT_TRUE(IsPlaceholderReverb(std::span<const std::uint8_t>(read).subspan(28672)));
    EXPECT_TRUE(Eventually(
        [&] { return simulator->State()["program"] == "57" && simulator->Patch() == patchBefore; },
        10s))
        << simulator->Command("state");

    ASSERT_EQ(simulator->Command("exclusive off"), "ok exclusive off");
    const CliResult silent =
        RunCli({QStringLiteral("download"), Path("none.d50"), QStringLiteral("--by-program")});
    EXPECT_EQ(silent.exitCode, 1);
    EXPECT_THAT(silent.err, HasSubstr("vexal-cli: No answer from the D50. Nothing was written."));
    EXPECT_FALSE(QFile::exists(Path("none.d50")));
}

// The handshake over JACK: a packet lost or repeated by a loaded machine can only stop a
// transfer (ERR, a timeout), never let it pass damaged. So every attempt either ends with 0
// and the bytes exact, or with a stop; one of three must go through.
TEST_F(CliOverJack, HandshakeDownloadAndUploadByteForByte) {
    const Bytes image = Pattern(34688, 11);
    const Bytes bankFile = dt1::Packetize(image.data(), image.size(), 0, 0x8000);
    WriteFile(Path("memory.d50"), bankFile);
    ASSERT_EQ(simulator->Command("read " + Path("memory.d50").toStdString()),
              "ok read 36048 bytes");
    ASSERT_EQ(simulator->Command("bulkdump"), "ok bulkdump");
    const QStringList devices = {QStringLiteral("--in"), QString::number(in),
                                 QStringLiteral("--out"), QString::number(out)};
    bool downloaded = false;
    for (int attempt = 1; attempt <= 3 && !downloaded; ++attempt) {
        const CliResult r =
            RunCli(QStringList{QStringLiteral("download"), Path("received.d50"),
                               QStringLiteral("--force"), QStringLiteral("--handshake")} +
                   devices);
        if (r.exitCode != 0) {
            EXPECT_EQ(r.exitCode, 1) << r.err;
            EXPECT_THAT(r.err, HasSubstr("Nothing was written.")) << r.err;
            continue;
        }
        EXPECT_THAT(r.out, HasSubstr("Received 136 packets (36048 bytes)"));
        EXPECT_EQ(ReadFile(Path("received.d50")), bankFile);
        downloaded = true;
    }
    EXPECT_TRUE(downloaded);

    // The setting applies without the flag.
    Settings::Set_midi_Handshake(true);
    const Bytes other = Pattern(34688, 12);
    const Bytes otherFile = dt1::Packetize(other.data(), other.size(), 0, 0x8000);
    WriteFile(Path("bank.d50"), otherFile);
    ASSERT_EQ(simulator->Command("load"), "ok load");
    bool uploaded = false;
    for (int attempt = 1; attempt <= 3 && !uploaded; ++attempt) {
        const CliResult r =
            RunCli(QStringList{QStringLiteral("upload"), Path("bank.d50")} + devices);
        if (r.exitCode != 0) {
            EXPECT_EQ(r.exitCode, 4) << r.err;
            EXPECT_THAT(r.err, HasSubstr("The upload stopped")) << r.err;
            continue;
        }
        EXPECT_THAT(r.out, HasSubstr("Sent 136 packets (36048 bytes)"));
        ASSERT_EQ(simulator->Command("save " + Path("loaded.d50").toStdString()),
                  "ok saved 36048 bytes");
        EXPECT_EQ(ReadFile(Path("loaded.d50")), otherFile);
        uploaded = true;
    }
    EXPECT_TRUE(uploaded);
    EXPECT_GE(simulator->Counter("handshakes"), 2);
}

// ERR on packet 10 and a D50 that falls silent: each run stops with 1 (download) or 4 (upload),
// names the packet and the patches, writes nothing, and does not hang.
TEST_F(CliOverJack, HandshakeStopsOnErrOrSilenceWithThePacketNamed) {
    const QStringList devices = {QStringLiteral("--handshake"), QStringLiteral("--in"),
                                 QString::number(in), QStringLiteral("--out"),
                                 QString::number(out)};
    WriteFile(Path("bank.d50"), dt1::Packetize(Pattern(34688, 13).data(), 34688, 0, 0x8000));
    struct Case {
        const char* mode;
        const char* fault;
        const char* command;
        int exitCode;
        const char* err;
    } cases[] = {
        {"bulkdump", "fault err 10", "download", 1,
         "vexal-cli: Packet 10 of the bulk dump (address 02-12-00) was refused: its checksum is "
         "wrong. Patches 16-88 and the reverb part were refused. Nothing was written.\n"},
        {"bulkdump", "fault silent 1", "download", 1,
         "vexal-cli: The bulk dump stopped at packet 1 (address 02-00-00): the D50 sent no answer "
         "within 2 seconds. Patches 11-88 and the reverb part did not arrive. Nothing was "
         "written.\n"},
        {"load", "fault err 10", "upload", 4,
         "vexal-cli: The upload stopped at packet 10 (address 02-12-00): the D50 reported a "
         "communication error (ERR). Patches 11-15 reached the D50; patches 16-88 and the reverb "
         "part did not.\n"},
        {"load", "fault silent 3", "upload", 4,
         "vexal-cli: The upload stopped at packet 3 (address 02-04-00): the D50 sent no answer "
         "within 2 seconds. Patch 11 reached the D50; patches 12-88 and the reverb part did "
         "not.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.fault);
        ASSERT_EQ(simulator->Command(c.mode), std::string("ok ") + c.mode);
        ASSERT_THAT(simulator->Command(c.fault), ::testing::StartsWith("ok fault"));
        const QString file =
            Path(std::strcmp(c.command, "download") == 0 ? "none.d50" : "bank.d50");
        const auto start = std::chrono::steady_clock::now();
        const CliResult r = RunCli(QStringList{QString::fromLatin1(c.command), file} + devices);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_THAT(r.err, HasSubstr(c.err));
        EXPECT_FALSE(QFile::exists(Path("none.d50")));
    }
}

// A download killed in the middle (Ctrl-C) leaves the D50 ready: the next one runs whole.
TEST_F(CliOverJack, HandshakeDownloadAfterOneCancelledInTheMiddle) {
    const Bytes image = Pattern(34688, 14);
    const Bytes bankFile = dt1::Packetize(image.data(), image.size(), 0, 0x8000);
    WriteFile(Path("memory.d50"), bankFile);
    ASSERT_EQ(simulator->Command("read " + Path("memory.d50").toStdString()),
              "ok read 36048 bytes");
    ASSERT_EQ(simulator->Command("bulkdump"), "ok bulkdump");
    const QStringList arguments = {QStringLiteral("download"),    Path("received.d50"),
                                   QStringLiteral("--handshake"), QStringLiteral("--in"),
                                   QString::number(in),           QStringLiteral("--out"),
                                   QString::number(out)};
    // Under load a packet can go astray before packet 20 and that download stops on its own:
    // start it again, as a user would, and kill the one that gets there.
    bool killedInTheMiddle = false;
    std::string progress;
    for (int attempt = 1; attempt <= 3 && !killedInTheMiddle; ++attempt) {
        QProcess process;
        Start(process, arguments);
        progress.clear();
        Eventually(
            [&] {
                process.waitForReadyRead(50);
                progress += process.readAllStandardError().toStdString();
                return progress.find(" 20/136") != std::string::npos ||
                       process.state() == QProcess::NotRunning;
            },
            30s);
        killedInTheMiddle = progress.find(" 20/136") != std::string::npos;
        process.kill();
        process.waitForFinished();
    }
    ASSERT_TRUE(killedInTheMiddle) << progress;
    EXPECT_FALSE(QFile::exists(Path("received.d50")));

    bool downloaded = false;
    for (int attempt = 1; attempt <= 3 && !downloaded; ++attempt) {
        const CliResult r = RunCli(arguments + QStringList{QStringLiteral("--force")});
        downloaded = r.exitCode == 0;
        EXPECT_TRUE(downloaded || r.exitCode == 1) << r.err;
    }
    ASSERT_TRUE(downloaded);
    EXPECT_EQ(ReadFile(Path("received.d50")), bankFile);
}

TEST_F(CliOverJack, SendPlaysThePatchOnTheTemporaryPatch) {
    Settings::Set_midi_InDevice(in);
    Settings::Set_midi_OutDevice(out);
    const Bytes patch = Pattern(448, 8);
    WriteFile(Path("patch.p50"), dt1::Packetize(patch.data(), patch.size(), 0, 0));

    const CliResult r = RunCli({QStringLiteral("send"), Path("patch.p50")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The program has ended: what it sent must all be there now, or very soon after.
    EXPECT_TRUE(Eventually([&] { return simulator->Patch() == patch; }, 2s));
    EXPECT_EQ(simulator->Counter("accepted"), 2);
}

TEST_F(CliOverJack, SendRefusesWhatIsNotAPatchFile) {
    WriteFile(Path("short.p50"), Bytes(467, 0));
    const CliResult r = RunCli({QStringLiteral("send"), Path("short.p50")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "Unexpected file format.\n");
    EXPECT_EQ(simulator->Counter("messages"), 0);
}

// An interface with an output only (the configured input is not there) still plays a patch.
TEST_F(CliOverJack, SendNeedsOnlyTheOutput) {
    Settings::Set_midi_InDevice(99);
    const Bytes patch = Pattern(448, 9);
    WriteFile(Path("patch.p50"), dt1::Packetize(patch.data(), patch.size(), 0, 0));

    const CliResult r = RunCli(
        {QStringLiteral("send"), Path("patch.p50"), QStringLiteral("--out"), QString::number(out)});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Sent " + Path("patch.p50").toStdString() + " to the D50's temporary patch\n");
    EXPECT_TRUE(Eventually([&] { return simulator->Patch() == patch; }, 2s));
    EXPECT_EQ(simulator->Counter("accepted"), 2);
}

// The patch the simulator plays comes back from it byte for byte, as the same patch file.
TEST_F(CliOverJack, GetWritesTheD50sTemporaryPatchAsAPatchFile) {
    Settings::Set_midi_InDevice(in);
    Settings::Set_midi_OutDevice(out);
    const Bytes patch = Pattern(448, 11);
    const Bytes file = dt1::Packetize(patch.data(), patch.size(), 0, 0);
    WriteFile(Path("played.p50"), file);
    ASSERT_EQ(RunCli({QStringLiteral("send"), Path("played.p50")}).exitCode, 0);
    ASSERT_TRUE(Eventually([&] { return simulator->Patch() == patch; }, 2s));

    const CliResult r = RunCli({QStringLiteral("get"), Path("got.p50")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadFile(Path("got.p50")), file);
    EXPECT_THAT(r.out, EndsWith(" into " + Path("got.p50").toStdString() + "\n"));
    EXPECT_EQ(simulator->Counter("requests"), 1);
}

// Ports stored with their names are found by them once the list moved (here: the positions
// stored are past its end), by every MIDI command and by the mark that ports sets.
TEST_F(CliOverJack, PortsStoredWithTheirNamesAreFoundWhenTheListMoved) {
    RtMidiBackend backend;
    Settings::Set_midi_InDeviceAndName(
        99, QString::fromStdString(backend.InputDevices().at(static_cast<std::size_t>(in))));
    Settings::Set_midi_OutDeviceAndName(
        98, QString::fromStdString(backend.OutputDevices().at(static_cast<std::size_t>(out))));
    const CliResult ports = RunCli({QStringLiteral("ports")});
    ASSERT_EQ(ports.exitCode, 0) << ports.err;
    EXPECT_THAT(ports.out, HasSubstr("MIDI input devices (midi_InDevice = 99):\n"));
    EXPECT_THAT(ports.out, HasSubstr("* " + std::to_string(in) + "  JACK: " + simulatorName));
    EXPECT_THAT(ports.out, HasSubstr("* " + std::to_string(out) + "  JACK: " + simulatorName));

    const CliResult r = RunCli({QStringLiteral("get"), Path("got.p50")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(simulator->Counter("requests"), 1);
    EXPECT_EQ(Settings::midi_InDevice(), 99);
}

// A D50 on another channel does not answer: nothing is written, after the two seconds.
TEST_F(CliOverJack, GetWithoutAnAnswerWritesNothing) {
    Settings::Set_midi_InDevice(in);
    Settings::Set_midi_OutDevice(out);
    ASSERT_EQ(simulator->Command("device 5"), "ok device 5");
    const auto start = std::chrono::steady_clock::now();
    const CliResult r = RunCli({QStringLiteral("get"), Path("none.p50")});
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "vexal-cli: No answer from the D50.\nCheck the MIDI input, the D50's MIDI "
                     "channel (midi_D50Channel) and that its exclusive reception is on. Nothing "
                     "was written.\n");
    EXPECT_FALSE(QFile::exists(Path("none.p50")));
    EXPECT_GE(took, 2s);
    EXPECT_EQ(simulator->Counter("other_device"), 1);
}

// A store that cannot serve the D50's channel would send every packet with device ID 00.
TEST_F(CliOverJack, UploadSendsNothingAfterASettingsFailure) {
    QTemporaryDir brokenHome;
    ASSERT_TRUE(QDir().mkpath(brokenHome.filePath(QStringLiteral("Oakmere/Vexal.ini"))));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), brokenHome.path());
    const Bytes image = Pattern(34688, 5);
    WriteFile(Path("bank.d50"), dt1::Packetize(image.data(), image.size(), 0, 0x8000));
    ASSERT_EQ(simulator->Command("load"), "ok load");

    const CliResult r = RunCli(
        {QStringLiteral("upload"), Path("bank.d50"), QStringLiteral("--out"), QString::number(out)},
        environment);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.err, "Error Opening Registry Key!\nvexal-cli: a setting could not be read or "
                     "stored (Vexal.ini); nothing written or sent\n");
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(simulator->Counter("messages"), 0);
}
