// vexal-cli run as a program on golden files made by the project's own tools. When the factory
// table changes, remake the golden files in tests/tools/data with a fresh configuration
// (midi_D50Channel 1):
//   vexal-cli factory factory.d50
//   vexal-cli list factory.d50 > factory_list.txt
//   vexal-cli extract factory.d50 35 factory_35.p50
//   vexal-cli list factory_35.p50 > factory_35_list.txt

#include "tests/support/build_tree_path.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <iostream>
#include <vector>

using ::testing::HasSubstr;

namespace {

struct Result {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QString Golden(const char* name) {
    return QString::fromStdString(InBuildTree(VEXAL_TEST_DATA "/")) + QLatin1String(name);
}

// Every command that writes a file, writing "out" in the working folder.
std::vector<QStringList> CommandsWritingOut() {
    return {
        {"factory", "out"},
        {"new", "out"},
        {"extract", Golden("factory.d50"), "11", "out"},
        {"morph", Golden("factory_35.p50"), Golden("factory.d50") + ":11", "50", "out"},
        {"sheet", Golden("factory.d50"), "out"},
    };
}

QList<QByteArray> Lines(const QByteArray& text) {
    QList<QByteArray> lines = text.split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty()) {
        lines.pop_back();
    }
    return lines;
}

// Sets byte offset of the data a D50 file carries (the bank image, or the patch of a patch file)
// and mends its packet's checksum, so that only the value itself is unusual. The last packet of
// a file is shorter than the others: its checksum sits before its own end.
void SetDataByte(QByteArray& file, int offset, int value) {
    constexpr int kPacket = 266, kData = 256, kDataStart = 8, kAddressStart = 5;
    const int start = offset / kData * kPacket;
    const int end = static_cast<int>(file.indexOf('\xF7', start)); // the packet's EOX
    ASSERT_GT(end, start + kDataStart + offset % kData) << "no data byte " << offset;
    file[start + kDataStart + offset % kData] = static_cast<char>(value);
    int sum = 0;
    for (int i = start + kAddressStart; i < end - 1; ++i) {
        sum += static_cast<unsigned char>(file[i]);
    }
    file[end - 1] = static_cast<char>((128 - sum % 128) % 128);
}

// A bank file's 136 packets in reverse order: a layout of another tool's.
QByteArray Reversed(const QByteArray& bank) {
    QByteArray reversed;
    for (int k = 135; k >= 0; --k) {
        reversed += bank.mid(k * 266, 266);
    }
    return reversed;
}

// Every test runs the program with its own empty configuration and data directories.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_home.isValid()); }

    QString Path(const char* name) const { return m_home.filePath(QLatin1String(name)); }

    void SetChannel(int channel) {
        QDir().mkpath(Path("config/Oakmere"));
        WriteAll(Path("config/Oakmere/Vexal.ini"),
                 "[1.0]\nmidi_D50Channel=" + QByteArray::number(channel) + "\n");
    }

    // Relative paths are taken from the temporary folder.
    Result Run(const QStringList& arguments) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Path("config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), Path("data"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(m_home.path());
        process.start(QString::fromStdString(InBuildTree(VEXAL_CLI_PATH)), arguments);
        Result result;
        if (!process.waitForFinished(30000)) {
            return result;
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError();
        return result;
    }

    QTemporaryDir m_home;
};

} // namespace

TEST_F(CliTest, EveryCommandShowsItsUsageLineOnBadUsageAndInTheHelp) {
    const Result help = Run({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.err.isEmpty());
    EXPECT_TRUE(help.out.startsWith("Usage: vexal-cli COMMAND"));
    const QString completion =
        QString::fromUtf8(ReadAll(QString::fromStdString(InBuildTree(VEXAL_COMPLETION))));
    const QString completionCommands =
        QRegularExpression(QStringLiteral("local commands=\"([^\"]*)\""))
            .match(completion)
            .captured(1);
    const QString completionLibraryActions =
        QRegularExpression(QStringLiteral("compgen -W \"--db ([^\"]*)\""))
            .match(completion)
            .captured(1);
    struct Case {
        QStringList command;
        const char* usage;
    };
    const Case cases[] = {
        {{"list"}, "list FILE"},
        {{"check"}, "check FILE"},
        {{"factory"}, "factory OUT [--force]"},
        {{"new"}, "new OUT [--force]"},
        {{"extract"}, "extract BANK SLOT OUT [--force]"},
        {{"diff"}, "diff A B"},
        {{"morph"}, "morph A B AMOUNT OUT [--lock GROUPS] [--force]"},
        {{"breed"},
         "breed PARENT... --children N --amount P --seed S [--lock GROUPS] --out-dir DIR "
         "[--force]"},
        {{"import"}, "import FILE... --out BANK [--force]"},
        {{"ports"}, "ports"},
        {{"find"}, "find [--timeout S] [--apply] [--test-transfers]"},
        {{"upload"}, "upload BANKFILE [--in N] [--out N] [--replace-reverb] [--handshake]"},
        {{"download"},
         "download OUTFILE [--in N] [--out N] [--timeout S] [--force] [--keep-intact] "
         "[--handshake] [--by-program]"},
        {{"send"}, "send PATCHFILE [--out N]"},
        {{"get"}, "get OUT.p50 [--in N] [--out N] [--timeout S] [--force]"},
        {{"sheet"}, "sheet BANK OUT.pdf [--force]"},
        {{"library", "add"}, "library [--db FILE] add PATH..."},
        {{"library", "search"}, "library [--db FILE] search TEXT [--category NAME] [--limit N]"},
        {{"library", "similar"}, "library [--db FILE] similar ID [--limit N]"},
        {{"library", "sounds-like"}, "library [--db FILE] sounds-like ID [--limit N]"},
        {{"library", "variants"}, "library [--db FILE] variants"},
        {{"library", "stats"}, "library [--db FILE] stats"},
        {{"library", "export"}, "library [--db FILE] export ID... --out BANK [--force]"},
    };
    for (const Case& c : cases) {
        const QByteArray command = c.command.join(' ').toUtf8();
        SCOPED_TRACE(command.toStdString());
        const Result r = Run(c.command + QStringList{"--bogus"});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(r.err, "vexal-cli: " + command + " takes no option --bogus\nUsage: vexal-cli " +
                             QByteArray(c.usage) + '\n');
        EXPECT_THAT(help.out.toStdString(), HasSubstr("\n  " + std::string(c.usage) + "\n"));
        // The bash completion offers the command and the action.
        const QString offered =
            c.command.size() == 1 ? completionCommands : completionLibraryActions;
        EXPECT_TRUE(offered.split(' ').contains(c.command.back())) << offered.toStdString();
    }
}

TEST_F(CliTest, BadUsageIsRefusedOnStderr) {
    struct Case {
        QStringList arguments;
        const char* err;
    };
    const Case cases[] = {
        {{}, "Usage: vexal-cli COMMAND"},
        {{"play", "x"}, "vexal-cli: unknown command \"play\" (try --help)\n"},
        {{"list"}, "Usage: vexal-cli list FILE\n"},
        {{"list", "a", "b"}, "Usage: vexal-cli list FILE\n"},
        {{"extract", "a", "11"}, "Usage: vexal-cli extract BANK SLOT OUT [--force]\n"},
        {{"extract", "a", "11", "b", "c", "--force"},
         "Usage: vexal-cli extract BANK SLOT OUT [--force]\n"},
        {{"list", "a", "--force"},
         "vexal-cli: list takes no option --force\nUsage: vexal-cli list FILE\n"},
        {{"send", "a.p50", "--in", "1"},
         "vexal-cli: send takes no option --in\nUsage: vexal-cli send PATCHFILE [--out N]\n"},
        {{"upload", "a.d50", "--out"},
         "vexal-cli: --out needs a number N\nUsage: vexal-cli upload BANKFILE [--in N] [--out N]"},
        {{"download", "a.d50", "--timeout", "-1"},
         "vexal-cli: --timeout takes a number S, not \"-1\"\nUsage: vexal-cli download OUTFILE"},
        {{"download", "a.d50", "--by-program", "--handshake"},
         "vexal-cli: --by-program takes neither --handshake, --keep-intact nor --timeout\n"},
        {{"download", "a.d50", "--keep-intact", "--by-program"},
         "vexal-cli: --by-program takes neither --handshake, --keep-intact nor --timeout\n"},
        {{"get", "a.p50", "--in", "--force"},
         "vexal-cli: --in takes a number N, not the option --force\nUsage: vexal-cli get"},
        {{"import", "a.d50"}, "vexal-cli: import needs --out BANK\nUsage: vexal-cli import"},
        {{"library"},
         "Usage: vexal-cli library [--db FILE] add PATH...\n"
         "   or: vexal-cli library [--db FILE] search TEXT"},
        {{"library", "--db", "x", "frobnicate"},
         "vexal-cli: library has no action \"frobnicate\"\nUsage: vexal-cli library [--db FILE] "
         "add PATH...\n"},
        {{"library", "--bogus", "stats"},
         "vexal-cli: library takes no option --bogus\nUsage: vexal-cli library [--db FILE] add"},
        {{"library", "--db", "--force", "stats"},
         "vexal-cli: --db takes FILE, not the option --force\n"
         "Usage: vexal-cli library [--db FILE] stats\n"},
        {{"library", "similar", "1", "--limit", "0"},
         "vexal-cli: --limit takes a number N of at least 1, not \"0\"\n"},
    };
    for (const Case& c : cases) {
        const Result r = Run(c.arguments);
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.startsWith(c.err)) << r.err.toStdString();
    }
}

// An option that needs a value never takes the next option for it: "--out --force" used to write
// a file named --force.
TEST_F(CliTest, AnOptionIsNeverTakenForTheValueOfAnother) {
    const QStringList cases[] = {
        {"library", "export", "1", "2", "--out", "--force"},
        {"import", Golden("factory.d50"), "--out", "--force"},
        {"breed", Golden("factory_35.p50"), "--children", "2", "--amount", "10", "--seed", "1",
         "--out-dir", "--force"},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const Result r = Run(arguments);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_THAT(r.err.toStdString(), HasSubstr(", not the option --force\nUsage: "));
        EXPECT_FALSE(QFileInfo::exists(Path("--force")));
    }
}

// A file may be named like an option; after "--" it is a file, and options come before.
TEST_F(CliTest, ArgumentsAfterADoubleDashAreNeverOptions) {
    EXPECT_EQ(Run({"factory", "--", "--force"}).exitCode, 0);
    EXPECT_EQ(QFileInfo(Path("--force")).size(), 36048);
    EXPECT_EQ(Run({"factory", "--", "--force"}).exitCode, 2); // exists, and no --force given
    EXPECT_EQ(Run({"factory", "--force", "--", "--force"}).exitCode, 0);
    const Result listed = Run({"list", "--", "--force"});
    EXPECT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    EXPECT_EQ(listed.out, Run({"list", Golden("factory.d50")}).out);
}

TEST_F(CliTest, FactoryWritesTheBuiltInBankWithTheConfiguredDeviceId) {
    Result r = Run({"factory", Path("a.d50")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.isEmpty() && r.err.isEmpty());
    EXPECT_EQ(ReadAll(Path("a.d50")), ReadAll(Golden("factory.d50")));
    // The first read of the setting creates it with its default.
    EXPECT_THAT(ReadAll(Path("config/Oakmere/Vexal.ini")).toStdString(),
                HasSubstr("midi_D50Channel=1"));

    SetChannel(3);
    r = Run({"factory", Path("b.d50")});
    EXPECT_EQ(r.exitCode, 0);
    // Device ID 02 in every one of the 136 packets, every other byte as before.
    QByteArray expected = ReadAll(Golden("factory.d50"));
    ASSERT_EQ(expected.size(), 36048);
    for (int packet = 0; packet < 136; ++packet) {
        expected[266 * packet + 2] = 0x02;
    }
    EXPECT_EQ(ReadAll(Path("b.d50")), expected);
}

TEST_F(CliTest, FactoryTakesTheUsersOwnFactoryDumpWhenInstalled) {
    // A user's recorded factory memory replaces the built-in bank, here a new bank's dump.
    QDir().mkpath(Path("data/Oakmere/Vexal"));
    ASSERT_EQ(Run({"new", Path("data/Oakmere/Vexal/factory.d50")}).exitCode, 0);
    ASSERT_EQ(Run({"factory", Path("a.d50")}).exitCode, 0);
    EXPECT_EQ(ReadAll(Path("a.d50")), ReadAll(Path("data/Oakmere/Vexal/factory.d50")));
}

TEST_F(CliTest, ListShowsTheBankRows) {
    const Result r = Run({"list", Golden("factory.d50")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.err.isEmpty());
    EXPECT_EQ(r.out, ReadAll(Golden("factory_list.txt")));
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 64);
    EXPECT_EQ(lines[0], "11  Glass Horizon     \tGlass     \tWarm Saw  ");
    EXPECT_TRUE(lines[63].startsWith("88  "));
}

TEST_F(CliTest, NewBankIsEmptySlotsWithTheFactoryReverbPart) {
    ASSERT_EQ(Run({"new", Path("new.d50")}).exitCode, 0);
    const Result r = Run({"list", Path("new.d50")});
    EXPECT_EQ(r.exitCode, 0);
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 64);
    EXPECT_EQ(lines[0], "11  __________________\t__________\t__________");
    EXPECT_EQ(lines[63], "88  __________________\t__________\t__________");

    // Data bytes of the packets that carry only reverb data (packets 112 onward start at image
    // byte 28672) are the factory bank's own.
    const QByteArray written = ReadAll(Path("new.d50"));
    const QByteArray factory = ReadAll(Golden("factory.d50"));
    EXPECT_EQ(written.mid(266 * 112), factory.mid(266 * 112));
    EXPECT_EQ(written.mid(266 * 5 + 8, 256), QByteArray(256, '\0'));
}

TEST_F(CliTest, ListShowsAPatchWithEveryParameterPath) {
    const Result r = Run({"list", Golden("factory_35.p50")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, ReadAll(Golden("factory_35_list.txt")));
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 1 + 317);
    EXPECT_EQ(lines[0], "Wooden Flute      \tFlute     \tFlute 2   ");
    EXPECT_EQ(lines[1], "/P/Common/Name\tName [Wooden Flute]");
}

// FILE:SLOT names one patch of a bank, as diff takes it; a file named so is still that file.
TEST_F(CliTest, ListShowsOneSlotOfABankAsItsPatch) {
    const Result slot = Run({"list", Golden("factory.d50") + ":35"});
    EXPECT_EQ(slot.exitCode, 0) << slot.err.toStdString();
    EXPECT_EQ(slot.out, ReadAll(Golden("factory_35_list.txt")));

    WriteAll(Path("bank.d50:35"), ReadAll(Golden("factory.d50")));
    EXPECT_EQ(Run({"list", Path("bank.d50:35")}).out, ReadAll(Golden("factory_list.txt")));

    WriteAll(Path("one.syx"), ReadAll(Golden("factory_35.p50")));
    const Result missing = Run({"list", Path("one.syx") + ":88"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_THAT(missing.err.toStdString(), HasSubstr("holds no whole patch for slot 88"));
}

TEST_F(CliTest, AnEmptyFileListsAsTheAllZeroPatch) {
    WriteAll(Path("zero.p50"), {});
    const Result r = Run({"list", Path("zero.p50")});
    EXPECT_EQ(r.exitCode, 0);
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 318);
    EXPECT_EQ(lines[0],
              QByteArray(18, ' ') + '\t' + QByteArray(10, ' ') + '\t' + QByteArray(10, ' '));
    for (const char* line :
         {"/P/Common/Name\tName []", "/P/Common/Key Mode\tKey Mode [Whole]",
          "/P/Common/Split Point\tSplit Point [C2]", "/P/U/Common/Structure No.\tStructure No. [1]",
          "/P/U/Partial 1/WG/Pitch/Coarse\tCoarse [C1]", "/P/L/Partial 2/WG/Pitch/Fine\tFine [-50]",
          "/P/L/Partial 2/TVF/Cutoff Frequency\tCutoff Frequency [0]",
          "/P/U/Partial 2/TVA/ENV/Time 1\tTime 1 [0]", "/P/L/Common/LFO-2/Rate\tRate [0]"}) {
        EXPECT_TRUE(lines.contains(line)) << line;
    }
}

TEST_F(CliTest, FilesWithoutD50DataAreRefused) {
    const QByteArray inputs[] = {QByteArray(1, '\xF0'), QByteArray(5000, '\x01'),
                                 QByteArray("\xF0\x43\x10\x4C\x00\xF7", 6)};
    for (const QByteArray& input : inputs) {
        WriteAll(Path("odd.syx"), input);
        const QStringList commands[] = {
            {"list", Path("odd.syx")},
            {"check", Path("odd.syx")},
            {"extract", Path("odd.syx"), "11", Path("out.p50")},
        };
        for (const QStringList& command : commands) {
            SCOPED_TRACE(command.join(' ').toStdString() + " of " + std::to_string(input.size()) +
                         " bytes");
            const Result r = Run(command);
            EXPECT_EQ(r.exitCode, 2);
            EXPECT_TRUE(r.out.isEmpty());
            EXPECT_EQ(r.err, "Unexpected file format.\n");
        }
    }
    EXPECT_FALSE(QFile::exists(Path("out.p50")));
}

// Dumps saved by other tools: list and extract show the bank that import would make of them.
TEST_F(CliTest, ListAndExtractReadOtherLayoutsWithTheSlotsAnImportGives) {
    const QByteArray bank = ReadAll(Golden("factory.d50"));
    const QByteArray patch = ReadAll(Golden("factory_35.p50"));
    const QList<QByteArray> factoryRows = Lines(Run({"list", Golden("factory.d50")}).out);
    ASSERT_EQ(factoryRows.size(), 64);

    // The patches' packets last to first, without the reverb part.
    QByteArray reversed;
    for (int k = 134; k >= 0; --k) {
        reversed += bank.mid(k * 266, 266);
    }
    WriteAll(Path("reversed.syx"), reversed);
    Result r = Run({"list", Path("reversed.syx")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Lines(r.out), factoryRows);
    r = Run({"extract", Path("reversed.syx"), "35", Path("35.p50")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ReadAll(Path("35.p50")), patch);

    // Single-patch dumps fill the slots from 11 on; a slot no patch reached is refused.
    WriteAll(Path("singles.syx"), patch + patch);
    r = Run({"list", Path("singles.syx")});
    EXPECT_EQ(r.exitCode, 0);
    const QList<QByteArray> rows = Lines(r.out);
    ASSERT_EQ(rows.size(), 64);
    EXPECT_EQ(rows[0].mid(4), factoryRows[8 * 2 + 4].mid(4));
    EXPECT_EQ(rows[1].mid(4), factoryRows[8 * 2 + 4].mid(4));
    ASSERT_EQ(Run({"new", Path("new.d50")}).exitCode, 0);
    EXPECT_EQ(rows[2], Lines(Run({"list", Path("new.d50")}).out)[2]);
    r = Run({"extract", Path("singles.syx"), "12", Path("12.p50")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ReadAll(Path("12.p50")), patch);
    r = Run({"extract", Path("singles.syx"), "13", Path("13.p50")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "vexal-cli: " + Path("singles.syx").toLocal8Bit() +
                         " holds no whole patch for slot 13\n");
    EXPECT_FALSE(QFile::exists(Path("13.p50")));
}

TEST_F(CliTest, ExtractWritesOneSlotAsAPatchFile) {
    Result r = Run({"extract", Golden("factory.d50"), "35", Path("35.p50")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ReadAll(Path("35.p50")), ReadAll(Golden("factory_35.p50")));

    // An empty slot gives the all-zero patch file.
    ASSERT_EQ(Run({"new", Path("new.d50")}).exitCode, 0);
    SetChannel(6);
    r = Run({"extract", Path("new.d50"), "88", Path("88.p50")});
    EXPECT_EQ(r.exitCode, 0);
    QByteArray zero("\xF0\x41\x05\x14\x12\x00\x00\x00", 8);
    zero += QByteArray(256, '\0') + QByteArray("\x00\xF7\xF0\x41\x05\x14\x12\x00\x02\x00", 10);
    zero += QByteArray(192, '\0') + QByteArray("\x7E\xF7", 2);
    EXPECT_EQ(ReadAll(Path("88.p50")), zero);
}

TEST_F(CliTest, ExtractRefusesBadSlotsAndBadBanksAndWritesNothing) {
    for (const char* slot : {"10", "19", "89", "1", "111", "ab"}) {
        const Result r = Run({"extract", Golden("factory.d50"), slot, Path("out.p50")});
        EXPECT_EQ(r.exitCode, 2) << slot;
        EXPECT_EQ(r.err, "vexal-cli: slot \"" + QByteArray(slot) + "\" is not 11..88\n");
    }
    WriteAll(Path("notes.mid"), QByteArray("MThd\0\0\0\6", 8));
    const Result r = Run({"extract", Path("notes.mid"), "11", Path("out.p50")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "Unexpected file format.\n");
    EXPECT_FALSE(QFile::exists(Path("out.p50")));
}

TEST_F(CliTest, DiffListsTheParametersThatDifferBetweenTwoPatches) {
    const QByteArray patch = ReadAll(Golden("factory_35.p50"));
    QByteArray brighter = patch;
    SetDataByte(brighter, 13, 70); // upper partial 1's cutoff, 45 in the factory patch
    WriteAll(Path("brighter.p50"), brighter);
    QByteArray lowerBrighter = patch;
    SetDataByte(lowerBrighter, 256 + 13, 70); // lower partial 2's cutoff, in the short packet
    WriteAll(Path("lower.p50"), lowerBrighter);
    QByteArray renamed = patch;
    SetDataByte(renamed, 128, 7); // the upper tone "Flute" as "Glute"
    WriteAll(Path("renamed.p50"), renamed);
    // A file that is named like a slot of another is that file.
    WriteAll(Path("odd:11"), brighter);
    // A file with one whole patch in it is that patch, whatever its layout.
    WriteAll(Path("single.syx"), patch);
    WriteAll(Path("two.syx"), patch + brighter);

    struct Case {
        QStringList arguments;
        int exitCode;
        QByteArray out;
    };
    const Case cases[] = {
        {{Golden("factory.d50") + ":35", Golden("factory_35.p50")}, 0, "identical\n"},
        {{Path("single.syx"), Path("two.syx") + ":11"}, 0, "identical\n"},
        {{Golden("factory_35.p50"), Path("brighter.p50")},
         1,
         "/P/U/Partial 1/TVF/Cutoff Frequency: 45 -> 70\n"},
        {{Golden("factory_35.p50"), Path("lower.p50")},
         1,
         "/P/L/Partial 2/TVF/Cutoff Frequency: 50 -> 70\n"},
        {{Path("two.syx") + ":12", Path("odd:11")}, 0, "identical\n"},
        {{Golden("factory_35.p50"), Path("renamed.p50")},
         1,
         "/P/U/Common/Name: Flute -> Glute\nonly names differ\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Result r = Run(QStringList{"diff"} + c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_EQ(r.out, c.out);
        EXPECT_TRUE(r.err.isEmpty());
    }

    // Two slots of a bank: every line a path and two values.
    const Result twoSlots =
        Run({"diff", Golden("factory.d50") + ":11", Golden("factory.d50") + ":12"});
    EXPECT_EQ(twoSlots.exitCode, 1);
    const QList<QByteArray> lines = Lines(twoSlots.out);
    ASSERT_GT(lines.size(), 2);
    EXPECT_TRUE(lines.front().startsWith("/P/U/")) << lines.front().toStdString();
    for (const QByteArray& line : lines) {
        EXPECT_THAT(line.toStdString(), ::testing::MatchesRegex("/P/.*: .* -> .*"));
    }
}

TEST_F(CliTest, DiffRefusesWhatIsNotOnePatch) {
    const QByteArray patch = ReadAll(Golden("factory_35.p50"));
    WriteAll(Path("two.syx"), patch + patch);
    const QByteArray bank = Golden("factory.d50").toLocal8Bit();
    struct Case {
        QStringList arguments;
        int exitCode;
        QByteArray err;
    };
    const Case cases[] = {
        {{Golden("factory.d50"), Golden("factory_35.p50")},
         2,
         "vexal-cli: " + bank + " is a bank file: name a slot, as " + bank + ":11\n"},
        {{Path("two.syx"), Golden("factory_35.p50")},
         2,
         "vexal-cli: " + Path("two.syx").toLocal8Bit() + " holds 2 patches: name one, as " +
             Path("two.syx").toLocal8Bit() + ":SLOT\n"},
        {{Golden("factory_35.p50"), Path("two.syx") + ":13"},
         2,
         "vexal-cli: " + Path("two.syx").toLocal8Bit() + " holds no whole patch for slot 13\n"},
        {{Golden("factory_35.p50")}, 2, "Usage: vexal-cli diff A B\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Result r = Run(QStringList{"diff"} + c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(r.err, c.err);
    }
    const Result missing = Run({"diff", Path("missing.p50"), Golden("factory_35.p50")});
    EXPECT_EQ(missing.exitCode, 3);
    EXPECT_THAT(missing.err.toStdString(), HasSubstr("vexal-cli: cannot read "));
}

TEST_F(CliTest, MorphBlendsTheUnlockedGroupsOfTwoPatches) {
    const QByteArray patch = ReadAll(Golden("factory_35.p50"));
    QByteArray brighter = patch;
    SetDataByte(brighter, 13, 70);      // upper partial 1's cutoff, 45 in the factory patch
    SetDataByte(brighter, 128 + 10, 6); // the upper structure, locked unless unlocked
    WriteAll(Path("brighter.p50"), brighter);
    const QString a = Golden("factory_35.p50");
    struct Case {
        QStringList arguments;
        QByteArray diffFromA;
    };
    const Case cases[] = {
        {{"0"}, "identical\n"},
        {{"50"}, "/P/U/Partial 1/TVF/Cutoff Frequency: 45 -> 58\n"},
        {{"25%"}, "/P/U/Partial 1/TVF/Cutoff Frequency: 45 -> 51\n"},
        {{"50", "--lock", "filter,structure"}, "identical\n"},
        {{"49", "--lock", "none"}, "/P/U/Partial 1/TVF/Cutoff Frequency: 45 -> 57\n"},
        {{"50", "--lock", "none"},
         "/P/U/Partial 1/TVF/Cutoff Frequency: 45 -> 58\n/P/U/Common/Structure No.: 3 -> 7\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QFile::remove(Path("out.p50"));
        const QStringList amountAndOptions = c.arguments;
        const Result r =
            Run(QStringList{"morph", a, "brighter.p50", amountAndOptions.front(), "out.p50"} +
                amountAndOptions.mid(1));
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(Run({"diff", a, "out.p50"}).out, c.diffFromA);
    }
    // 0 % is A byte for byte, file and all.
    ASSERT_EQ(Run({"morph", a, "brighter.p50", "0", "zero.p50"}).exitCode, 0);
    EXPECT_EQ(ReadAll(Path("zero.p50")), patch);
    ASSERT_EQ(Run({"morph", a, "brighter.p50", "100", "full.p50", "--lock", "none"}).exitCode, 0);
    EXPECT_EQ(Run({"diff", "brighter.p50", "full.p50"}).out, "identical\n");

    const struct {
        QStringList arguments;
        const char* err;
    } refused[] = {
        {{"101"}, "vexal-cli: AMOUNT \"101\" is not a percentage 0..100\n"},
        {{"half"}, "vexal-cli: AMOUNT \"half\" is not a percentage 0..100\n"},
        {{"50", "--lock", "pitch,filtr"}, "vexal-cli: no parameter group \"filtr\"; --lock takes"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Result r =
            Run(QStringList{"morph", a, "brighter.p50", c.arguments.front(), "bad.p50"} +
                c.arguments.mid(1));
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.startsWith(c.err)) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Path("bad.p50")));
    }
}

// Published banks carry junk in bytes the D50 never reads, some with the top bit set. The bank
// keeps them, but a patch made from it is System Exclusive the D50 takes.
TEST_F(CliTest, MorphAndBreedWriteValidPatchFilesFromABankWithTopBitJunk) {
    QByteArray bank = ReadAll(Golden("factory.d50"));
    SetDataByte(bank, 60, 0xD5);        // slot 11, a byte of no parameter of U partial 1
    SetDataByte(bank, 448 + 384, 0x8A); // slot 12, the first letter of its name
    WriteAll(Path("junk.d50"), bank);
    const QString a = Path("junk.d50") + ":11";
    const QString b = Path("junk.d50") + ":12";
    ASSERT_EQ(Run({"morph", a, b, "0", Path("m0.p50")}).exitCode, 0);
    ASSERT_EQ(Run({"morph", a, b, "100", Path("m100.p50")}).exitCode, 0);
    ASSERT_EQ(Run({"breed", a, b, "--children", "3", "--amount", "20", "--seed", "7", "--out-dir",
                   Path("kids")})
                  .exitCode,
              0);
    for (const char* made : {"m0.p50", "m100.p50", "kids/child-01.p50", "kids/child-03.p50"}) {
        SCOPED_TRACE(made);
        const Result r = Run({"check", Path(made)});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(r.out.endsWith("patch file, 2 packets, device ID 00: no faults\n"));
    }
    EXPECT_EQ(ReadAll(Path("junk.d50")), bank);
}

TEST_F(CliTest, BreedWritesTheSameChildrenForTheSameSeed) {
    const QString a = Golden("factory_35.p50");
    const QString b = Golden("factory.d50") + ":12";
    const QStringList options = {"--children", "3", "--amount", "40", "--seed", "99"};
    ASSERT_EQ(Run(QStringList{"breed", a, b, "--out-dir", "one"} + options).exitCode, 0);
    ASSERT_EQ(Run(QStringList{"breed", a, b, "--out-dir", "two"} + options).exitCode, 0);
    EXPECT_EQ(QDir(Path("one")).entryList(QDir::Files),
              (QStringList{"child-01.p50", "child-02.p50", "child-03.p50"}));
    for (const char* name : {"child-01.p50", "child-02.p50", "child-03.p50"}) {
        const QByteArray child = ReadAll(Path("one/") + QLatin1String(name));
        EXPECT_EQ(child.size(), 468);
        EXPECT_EQ(child, ReadAll(Path("two/") + QLatin1String(name)));
        EXPECT_NE(child, ReadAll(a));
    }
    // No mutation and one parent: every child is the parent.
    ASSERT_EQ(
        Run({"breed", a, "--children", "2", "--amount", "0", "--seed", "5", "--out-dir", "same"})
            .exitCode,
        0);
    EXPECT_EQ(ReadAll(Path("same/child-02.p50")), ReadAll(a));

    // A child that exists stops the run before anything is written.
    ASSERT_TRUE(QDir().mkpath(Path("kept")));
    WriteAll(Path("kept/child-02.p50"), "keep");
    const Result exists = Run(QStringList{"breed", a, "--out-dir", "kept"} + options);
    EXPECT_EQ(exists.exitCode, 2);
    EXPECT_FALSE(QFileInfo::exists(Path("kept/child-01.p50")));
    EXPECT_EQ(ReadAll(Path("kept/child-02.p50")), "keep");
    EXPECT_EQ(Run(QStringList{"breed", a, "--out-dir", "kept", "--force"} + options).exitCode, 0);
    EXPECT_EQ(ReadAll(Path("kept/child-02.p50")).size(), 468);

    const struct {
        QStringList arguments;
        const char* err;
    } refused[] = {
        {{a, a, a, a, a, "--children", "2", "--amount", "1", "--seed", "1"},
         "vexal-cli: breed takes 1 to 4 parents\n"},
        {{a, "--children", "0", "--amount", "1", "--seed", "1"},
         "vexal-cli: --children 0 is not 1..99\n"},
        {{a, "--children", "2", "--amount", "101", "--seed", "1"},
         "vexal-cli: --amount 101 is not 0..100\n"},
        {{a, "--children", "2", "--amount", "1", "--seed", "1", "--lock", "reverb,x"},
         "vexal-cli: no parameter group \"x\""},
        {{a, "--children", "2", "--amount", "1"},
         "vexal-cli: breed needs --seed S\nUsage: vexal-cli breed PARENT..."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Result r = Run(QStringList{"breed"} + c.arguments + QStringList{"--out-dir", "no"});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.startsWith(c.err)) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Path("no")));
    }
}

TEST_F(CliTest, UnreadableAndUnwritableFilesAreFileErrors) {
    Result r = Run({"list", Path("missing.d50")});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_THAT(r.err.toStdString(), HasSubstr("vexal-cli: cannot read "));
    EXPECT_EQ(Lines(r.err).size(), 1);

    r = Run({"factory", Path("no/such/folder/a.d50")});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_THAT(r.err.toStdString(), HasSubstr("vexal-cli: cannot write "));
    EXPECT_EQ(Lines(r.err).size(), 1);
}

TEST_F(CliTest, CheckAcceptsTheProjectsOwnFiles) {
    Result r = Run({"check", Golden("factory.d50")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "bank file, 136 packets, device ID 00: no faults\n");
    r = Run({"check", Golden("factory_35.p50")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "patch file, 2 packets, device ID 00: no faults\n");
}

TEST_F(CliTest, CheckReportsEachFaultWithItsPacket) {
    QByteArray bank = ReadAll(Golden("factory.d50"));
    bank[266 * 2 + 264] = static_cast<char>(bank[266 * 2 + 264] ^ 0x01); // packet 3's checksum
    bank[266 * 9 + 2] = 0x04;                                            // packet 10's device ID
    bank[36047] = 0x00;                                                  // last packet's F7
    WriteAll(Path("bad.d50"), bank);
    Result r = Run({"check", Path("bad.d50")});
    EXPECT_EQ(r.exitCode, 1);
    auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("packet 3 (offset 532): checksum ")) << lines[0].data();
    EXPECT_EQ(lines[1], "packet 10 (offset 2394): device ID 04 differs from the other packets' 00");
    EXPECT_EQ(lines[2], "packet 136 (offset 35910): does not end with F7 (found 00)");
    EXPECT_EQ(lines[3], "bank file, 136 packets, 3 faults");

    // A patch dump addressed to internal memory instead of the temporary patch.
    QByteArray patch = ReadAll(Golden("factory_35.p50"));
    patch[5] = 0x02;
    patch[266 + 5] = 0x02;
    WriteAll(Path("bad.p50"), patch);
    r = Run({"check", Path("bad.p50")});
    EXPECT_EQ(r.exitCode, 1);
    lines = Lines(r.out);
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], "packet 1 (offset 0): address 02-00-00, expected 00-00-00");
    EXPECT_THAT(lines.back().toStdString(), HasSubstr("patch file, 2 packets, "));
}

// Files laid out by other tools: packets in another order, one damaged, single-patch dumps.
TEST_F(CliTest, CheckAndImportReadAnyLayoutByAddress) {
    const QByteArray bank = ReadAll(Golden("factory.d50"));
    QByteArray reversed = Reversed(bank);
    reversed[(135 - 10) * 266 + 20] = static_cast<char>(reversed[(135 - 10) * 266 + 20] ^ 0x01);
    WriteAll(Path("reversed.syx"), reversed);
    Result r = Run({"check", Path("reversed.syx")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "System Exclusive data\n"
                     "internal memory: 62 of 64 patches whole\n"
                     "not whole: patches 16 17\n"
                     "reverb part: complete\n"
                     "damaged packet at offset 33122 (address 02-14-00): its checksum is wrong; "
                     "patches 16 17\n"
                     "62 whole patches, 1 fault\n");

    const QByteArray patch = ReadAll(Golden("factory_35.p50"));
    WriteAll(Path("singles.syx"), patch + patch);
    r = Run({"import", Path("singles.syx"), Path("reversed.syx"), "--out", Path("all.d50")});
    EXPECT_EQ(r.exitCode, 1); // the damaged patches were left out
    const auto lines = Lines(r.out);
    EXPECT_TRUE(lines.contains("62 patches placed in " + Path("all.d50").toLocal8Bit()));
    EXPECT_TRUE(lines.contains("empty slots: 16-17"));
    EXPECT_TRUE(lines.contains("left over: 2 patches (a bank holds 64)"));
    EXPECT_TRUE(lines.contains("  not whole: patches 16 17"));
    EXPECT_TRUE(lines.contains("reverb part: from " + Path("reversed.syx").toLocal8Bit()));
    const Result listed = Run({"list", Path("all.d50")});
    const Result original = Run({"list", Golden("factory.d50")});
    // The two single patches first; the bank's own patches in their slots, but for the two
    // whose slots the single patches took.
    EXPECT_EQ(Lines(listed.out)[0].mid(4), Lines(original.out)[8 * 2 + 4].mid(4));
    EXPECT_EQ(Lines(listed.out)[1].mid(4), Lines(original.out)[8 * 2 + 4].mid(4));
    EXPECT_EQ(Lines(listed.out)[2], Lines(original.out)[2]);
    EXPECT_EQ(Lines(listed.out)[7], Lines(original.out)[7]);

    // Nothing to import: refused, nothing written.
    WriteAll(Path("other.syx"), QByteArray("\xF0\x43\x10\x4C\x00\xF7", 6));
    r = Run({"import", Path("other.syx"), "--out", Path("none.d50")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_FALSE(QFile::exists(Path("none.d50")));
}

// A bank dump with one bad packet: every other patch stays in its own slot, the damaged one's
// slot is empty, as the window's import leaves it.
TEST_F(CliTest, ImportKeepsABanksPatchesInTheirSlotsAroundADamagedOne) {
    QByteArray bank = ReadAll(Golden("factory.d50"));
    bank[21 * 266 + 264] = static_cast<char>(bank[21 * 266 + 264] ^ 0x01); // bytes 5376..5631
    WriteAll(Path("bank.syx"), bank);
    const Result r = Run({"import", Path("bank.syx"), "--out", Path("out.d50")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, Path("bank.syx").toLocal8Bit() +
                         ": 63 patches\n"
                         "  not whole: patches 25\n"
                         "  damaged packet at offset 5586 (address 02-2A-00): its checksum is "
                         "wrong; patches 25\n"
                         "63 patches placed in " +
                         Path("out.d50").toLocal8Bit() +
                         "\n"
                         "empty slots: 25\n"
                         "reverb part: from " +
                         Path("bank.syx").toLocal8Bit() + "\n");
    const QList<QByteArray> listed = Lines(Run({"list", Path("out.d50")}).out);
    const QList<QByteArray> original = Lines(Run({"list", Golden("factory.d50")}).out);
    ASSERT_EQ(listed.size(), original.size());
    for (qsizetype slot = 0; slot < listed.size(); ++slot) {
        if (slot != 12) {
            EXPECT_EQ(listed[slot], original[slot]);
        }
    }
    EXPECT_NE(listed[12], original[12]);
}

// A bank-length file with a packet cut short and the rest after it is read by its packets, so
// the patches after the fault keep their slots instead of moving by the bytes it lost.
TEST_F(CliTest, ABankLengthFileThatWouldReadShiftedIsReadByItsPackets) {
    QByteArray bank = ReadAll(Golden("factory.d50"));
    bank.remove(266 * 5 + 256, 10); // packet 6 (patches 13 and 14) loses its checksum and F7
    bank.append(10, '\0');
    WriteAll(Path("cut.d50"), bank);
    const QList<QByteArray> listed = Lines(Run({"list", Path("cut.d50")}).out);
    const QList<QByteArray> original = Lines(ReadAll(Golden("factory_list.txt")));
    ASSERT_EQ(listed.size(), 64);
    EXPECT_EQ(listed[1], original[1]);
    EXPECT_EQ(listed[4], original[4]);
    EXPECT_EQ(listed[63], original[63]);
    EXPECT_EQ(Run({"extract", Path("cut.d50"), "88", Path("88.p50")}).exitCode, 0);
    EXPECT_EQ(Run({"diff", Path("88.p50"), Golden("factory.d50") + ":88"}).out, "identical\n");
    const Result refused = Run({"extract", Path("cut.d50"), "13", Path("13.p50")});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_THAT(refused.err.toStdString(), HasSubstr("holds no whole patch for slot 13"));
}

// A recording of two bulk dumps: check says the addresses came twice, import keeps the first
// dump in its slots and counts the second's patches as left over.
TEST_F(CliTest, TwoDumpsInOneFileAreSaidByCheckAndImportKeepsTheFirst) {
    const QByteArray factory = ReadAll(Golden("factory.d50"));
    ASSERT_EQ(Run({"new", Path("new.d50")}).exitCode, 0);
    WriteAll(Path("twice.syx"), factory + ReadAll(Path("new.d50")));
    Result r = Run({"check", Path("twice.syx")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "System Exclusive data\n"
                     "internal memory: 64 of 64 patches whole\n"
                     "reverb part: complete\n"
                     "warning: the internal memory arrives 2 times, again from offset 36048; 64 "
                     "whole patches after the first dump's, which an import puts in their slots\n"
                     "128 patches, no faults, 1 warning\n");
    r = Run({"import", Path("twice.syx"), "--out", Path("first.d50")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Lines(r.out).contains("left over: 64 patches (a bank holds 64)"));
    EXPECT_EQ(ReadAll(Path("first.d50")), factory);
}

// Other tools write device IDs no D50 has, and web pages print dumps as hex text: both read as
// the D50 data they hold, and check warns of the device ID.
TEST_F(CliTest, DeviceIdsAbove0FAndHexTextReadAsTheDataTheyHold) {
    QByteArray bank = ReadAll(Golden("factory.d50"));
    for (int packet = 0; packet < 136; ++packet) {
        bank[packet * 266 + 2] = 0x10; // the checksum leaves the device ID out
    }
    WriteAll(Path("id10.d50"), bank);
    Result r = Run({"check", Path("id10.d50")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "warning: device ID 10 is no D50's (a D50 takes 00..0F, its MIDI channel - "
                     "1); the data is read all the same\n"
                     "bank file, 136 packets, device ID 10: no faults, 1 warning\n");
    EXPECT_EQ(Run({"list", Path("id10.d50")}).out, ReadAll(Golden("factory_list.txt")));

    WriteAll(Path("id10.syx"), Reversed(bank));
    r = Run({"check", Path("id10.syx")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_THAT(r.out.toStdString(), HasSubstr("\nwarning: device ID 10 is no D50's"));
    EXPECT_THAT(r.out.toStdString(), HasSubstr("\n64 patches, no faults, 1 warning\n"));

    const QByteArray patch = ReadAll(Golden("factory_35.p50"));
    WriteAll(Path("pasted.txt"), patch.toHex(' ').toUpper().replace("F7 ", "F7\r\n"));
    r = Run({"check", Path("pasted.txt")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.startsWith("System Exclusive data written as hex text\n"));
    EXPECT_EQ(Run({"diff", Path("pasted.txt"), Golden("factory_35.p50")}).out, "identical\n");
}

// Patches that use a reverb type 17-32 and come from a file with another program of it, or with
// no reverb part at all, are named: in the new bank they sound different.
TEST_F(CliTest, ImportNamesThePatchesThatPlayAnotherProgramOfAType17To32) {
    constexpr int kReverbType = 384 + 30, kReverbPart = 64 * 448;
    // Slot 11 whole and 12 cut off, with a reverb part of its own: the new bank's.
    QByteArray own = ReadAll(Golden("factory.d50"));
    SetDataByte(own, kReverbType, 16);                             // slot 11: type 17
    SetDataByte(own, kReverbPart + 5, own[112 * 266 + 8 + 5] ^ 1); // type 17's program
    WriteAll(Path("own.syx"), own.left(2 * 266) + own.mid(112 * 266));
    QByteArray single = ReadAll(Golden("factory_35.p50"));
    SetDataByte(single, kReverbType, 19); // type 20
    WriteAll(Path("single.p50"), single);
    QByteArray factory = ReadAll(Golden("factory.d50"));
    SetDataByte(factory, 3 * 448 + kReverbType, 16); // slot 14: type 17 with the factory program
    SetDataByte(factory, 4 * 448 + kReverbType, 4);  // slot 15: type 5, the instrument's own
    WriteAll(Path("factory.syx"), factory);

    const Result r = Run({"import", "own.syx", "single.p50", "factory.syx", "--out", "out.d50"});
    EXPECT_EQ(r.exitCode, 1); // the factory's slots 11-13 were taken: left over
    EXPECT_EQ(r.err, "vexal-cli: Patch 13 uses reverb type 20, whose program single.p50 does not "
                     "hold: it will play the program of that type in out.d50.\n"
                     "vexal-cli: Patch 14 uses reverb type 17, whose program is not the same in "
                     "both banks: it will sound different in out.d50.\n");
}

TEST_F(CliTest, CheckBlamesThePacketWhoseDeviceIdDiffersFromTheRest) {
    struct Case {
        const char* file;
        int offset; // of the device ID byte changed to 05
        const char* fault;
        const char* summary;
    };
    const Case cases[] = {
        {"factory.d50", 2, "packet 1 (offset 0): device ID 05 differs from the other packets' 00",
         "bank file, 136 packets, 1 fault"},
        {"factory.d50", 266 * 135 + 2,
         "packet 136 (offset 35910): device ID 05 differs from the other packets' 00",
         "bank file, 136 packets, 1 fault"},
        // Two packets with two IDs: the first packet's is taken as the file's.
        {"factory_35.p50", 2,
         "packet 2 (offset 266): device ID 00 differs from the other packets' 05",
         "patch file, 2 packets, 1 fault"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        QByteArray bytes = ReadAll(Golden(c.file));
        bytes[c.offset] = 0x05;
        WriteAll(Path("changed.syx"), bytes);
        const Result r = Run({"check", Path("changed.syx")});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, QByteArray(c.fault) + '\n' + c.summary + '\n');
    }
}

// Nothing that is not a D50 file's size is read whole: not an endless device, not a FIFO
// without a writer, not a huge sparse file.
TEST_F(CliTest, ReadersRefuseWhatIsNotARegularFileOfAD50FilesSizeAtOnce) {
    ASSERT_EQ(::mkfifo(Path("fifo").toLocal8Bit().constData(), 0600), 0);
    QDir().mkpath(Path("folder.d50"));
    {
        QFile huge(Path("huge.d50"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(qint64(100) << 30)); // 100 GB, sparse
    }
    struct Input {
        QString path;
        QByteArray err;
    };
    const Input inputs[] = {
        {"/dev/zero", "Unexpected file format.\nvexal-cli: /dev/zero is not a regular file\n"},
        {Path("fifo"), "Unexpected file format.\nvexal-cli: " + Path("fifo").toLocal8Bit() +
                           " is not a regular file\n"},
        {Path("folder.d50"), "Unexpected file format.\nvexal-cli: " +
                                 Path("folder.d50").toLocal8Bit() + " is not a regular file\n"},
        {Path("huge.d50"), "Unexpected file format.\n"},
    };
    for (const Input& input : inputs) {
        const QStringList commands[] = {
            {"list", input.path},
            {"check", input.path},
            {"extract", input.path, "11", "out"},
            {"sheet", input.path, "out"},
            {"upload", input.path, "--out", "99", "--replace-reverb"},
            {"send", input.path, "--out", "99"},
        };
        for (const QStringList& command : commands) {
            SCOPED_TRACE(command.join(' ').toStdString());
            const Result r = Run(command);
            EXPECT_EQ(r.exitCode, 2);
            EXPECT_TRUE(r.out.isEmpty());
            EXPECT_EQ(r.err, input.err);
        }
    }
    EXPECT_FALSE(QFile::exists(Path("out")));
}

// A setting that cannot be read or stored gives stand-in values (device ID 00 for any
// channel): the run fails and keeps nothing made with them.
TEST_F(CliTest, ASettingsFailureFailsTheRunAndWritesNothing) {
    const QString ini = Path("config/Oakmere/Vexal.ini");
    struct Store {
        const char* what;
        std::function<bool()> make; // false when this user can write anyway
    };
    const Store stores[] = {
        {"a folder in place of Vexal.ini", [&] { return QDir().mkpath(ini); }},
        {"a read-only Vexal.ini without the value",
         [&] {
             QDir().mkpath(Path("config/Oakmere"));
             WriteAll(ini, "[1.0]\nmidi_IpDelay=0\n");
             QFile::setPermissions(ini, QFile::ReadOwner);
             return !QFile(ini).open(QIODevice::ReadWrite);
         }},
    };
    const QByteArray refused = "Error Opening Registry Key!\nvexal-cli: a setting could not be "
                               "read or stored (Vexal.ini); nothing written or sent\n";
    for (const Store& store : stores) {
        SCOPED_TRACE(store.what);
        if (store.make()) {
            for (const QStringList& command : CommandsWritingOut()) {
                SCOPED_TRACE(command.front().toStdString());
                const Result r = Run(command);
                EXPECT_EQ(r.exitCode, 3);
                EXPECT_EQ(r.err, refused);
                EXPECT_FALSE(QFile::exists(Path("out")));
            }
            // Nothing to write, but the list shows stand-in device numbers.
            const Result r = Run({"ports"});
            EXPECT_EQ(r.exitCode, 3);
            EXPECT_TRUE(
                r.err.endsWith("vexal-cli: a setting could not be read or stored (Vexal.ini)\n"))
                << r.err.data();
        } else {
            std::cout << "skipped " << store.what << ": permissions are not enforced\n";
        }
        QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(ini);
        QDir().rmdir(ini);
    }
}

TEST_F(CliTest, AnExistingFileIsReplacedOnlyWithForce) {
    for (const QStringList& command : CommandsWritingOut()) {
        SCOPED_TRACE(command.front().toStdString());
        WriteAll(Path("out"), "keep");
        Result r = Run(command);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err, "vexal-cli: out exists; --force replaces it\n");
        EXPECT_EQ(ReadAll(Path("out")), "keep");

        r = Run(command + QStringList{"--force"});
        EXPECT_EQ(r.exitCode, 0) << r.err.data();
        EXPECT_GT(ReadAll(Path("out")).size(), 400);
    }
    // A dangling link is no free name either: writing would create the file it points to.
    ASSERT_TRUE(QFile::link(Path("nowhere/x.d50"), Path("link.d50")));
    EXPECT_EQ(Run({"new", "link.d50"}).exitCode, 2);
}

TEST_F(CliTest, AnInputIsNeverWrittenOverEvenWithForce) {
    const QByteArray bank = ReadAll(Golden("factory.d50"));
    WriteAll(Path("bank.d50"), bank);
    ASSERT_TRUE(QFile::link(Path("bank.d50"), Path("link.d50")));
    struct Case {
        QStringList arguments;
        const char* output;
    };
    const Case cases[] = {
        {{"extract", "bank.d50", "11", "bank.d50"}, "bank.d50"},
        {{"extract", "bank.d50", "11", "./bank.d50"}, "./bank.d50"},
        {{"extract", "./bank.d50", "11", Path("bank.d50")}, nullptr},
        {{"extract", "link.d50", "11", "bank.d50"}, "bank.d50"},
        {{"extract", "bank.d50", "11", "link.d50"}, "link.d50"},
        {{"sheet", "bank.d50", "bank.d50"}, "bank.d50"},
        {{"morph", "bank.d50:11", "bank.d50:12", "50", "bank.d50"}, "bank.d50"},
    };
    for (const Case& c : cases) {
        for (const bool force : {false, true}) {
            const QStringList arguments =
                c.arguments + (force ? QStringList{"--force"} : QStringList{});
            SCOPED_TRACE(arguments.join(' ').toStdString());
            const Result r = Run(arguments);
            EXPECT_EQ(r.exitCode, 2);
            const QByteArray output =
                c.output ? QByteArray(c.output) : Path("bank.d50").toLocal8Bit();
            EXPECT_EQ(r.err,
                      "vexal-cli: " + output + " is an input of this command; not written over\n");
            EXPECT_EQ(ReadAll(Path("bank.d50")), bank);
        }
    }
}

// The built-in bank's reverb part is no usable reverb: uploading it would overwrite the D50's
// reverb types 17-32. Refused before any MIDI device is opened; with the flag, or for a bank
// with a reverb part of its own, the upload goes on (to a device that is not there here).
TEST_F(CliTest, UploadRefusesThePlaceholderReverbPartUnlessConfirmed) {
    ASSERT_EQ(Run({"new", "new.d50"}).exitCode, 0);
    QByteArray recorded = ReadAll(Golden("factory.d50"));
    recorded[266 * 120 + 8] = static_cast<char>(recorded[266 * 120 + 8] ^ 0x01);
    WriteAll(Path("recorded.d50"), recorded);
    struct Case {
        QStringList arguments;
        int exitCode;
        QByteArray err;
    };
    const Case cases[] = {
        {{"upload", Golden("factory.d50"), "--out", "99"},
         2,
         "vexal-cli: the reverb part of " + Golden("factory.d50").toLocal8Bit() +
             " is the built-in placeholder; uploading it overwrites the D50's reverb types 17-32 "
             "(--replace-reverb sends it anyway)\n"},
        {{"upload", "new.d50", "--out", "99"},
         2,
         "vexal-cli: the reverb part of new.d50 is the built-in placeholder; uploading it "
         "overwrites the D50's reverb types 17-32 (--replace-reverb sends it anyway)\n"},
        {{"upload", "new.d50", "--replace-reverb", "--out", "99"},
         4,
         "vexal-cli: Could not open MIDI for output (device 99)"},
        {{"upload", "recorded.d50", "--out", "99"}, 4, "vexal-cli: Could not open MIDI for output"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Result r = Run(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.err.startsWith(c.err)) << r.err.data();
    }
}

TEST_F(CliTest, CheckWarnsOfValuesOutsideTheirRangesWithoutFailingTheFile) {
    constexpr int kPatchBytes = 448, kTvaSustain = 47, kPwLfoSelect = 10;
    QByteArray bank = ReadAll(Golden("factory.d50"));
    SetDataByte(bank, kTvaSustain, 112);                // patch 11
    SetDataByte(bank, kPatchBytes + kPwLfoSelect, 10);  // patch 12
    SetDataByte(bank, 3 * kPatchBytes + 384 + 19, 127); // patch 14's split point
    WriteAll(Path("odd.d50"), bank);
    Result r = Run({"check", Path("odd.d50")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "warning: patch 11, /P/U/Partial 1/TVA/ENV/Sustain Level: stored 112, "
                     "outside 0..100\n"
                     "warning: patch 12, /P/U/Partial 1/WG/PulseWidth/LFO Select: stored 10, "
                     "outside 0..5\n"
                     "warning: patch 14, /P/Common/Split Point: stored 127, outside 0..60\n"
                     "bank file, 136 packets, device ID 00: no faults, 3 warnings\n");

    // A fault still fails the file; the warnings are counted beside it.
    QByteArray damaged = bank;
    damaged[266 * 9 + 264] = static_cast<char>(damaged[266 * 9 + 264] ^ 0x01);
    WriteAll(Path("damaged.d50"), damaged);
    r = Run({"check", Path("damaged.d50")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(Lines(r.out).back(), "bank file, 136 packets, 1 fault, 3 warnings");

    // The bytes stay as they are: a patch extracted from the bank carries the value on.
    ASSERT_EQ(Run({"extract", Path("odd.d50"), "11", Path("odd.p50")}).exitCode, 0);
    r = Run({"check", Path("odd.p50")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "warning: /P/U/Partial 1/TVA/ENV/Sustain Level: stored 112, outside 0..100\n"
                     "patch file, 2 packets, device ID 00: no faults, 1 warning\n");
    r = Run({"list", Path("odd.p50")});
    EXPECT_THAT(r.out.toStdString(),
                HasSubstr("\n/P/U/Partial 1/TVA/ENV/Sustain Level\tSustain Level [112?]\n"));

    // A file of another layout: the bank's packets in reverse order.
    WriteAll(Path("reversed.syx"), Reversed(bank));
    r = Run({"check", Path("reversed.syx")});
    EXPECT_EQ(r.exitCode, 0);
    const auto lines = Lines(r.out);
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(
        lines[lines.size() - 4],
        "warning: patch 11, /P/U/Partial 1/TVA/ENV/Sustain Level: stored 112, outside 0..100");
    EXPECT_EQ(lines.back(), "64 patches, no faults, 3 warnings");
}
