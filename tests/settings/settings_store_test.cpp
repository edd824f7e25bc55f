#include "settings/settings.h"

#include "model/param_group.h"
#include "temp_settings_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <climits>

namespace {

const QString kError = QStringLiteral("Error Opening Registry Key!");

struct IntRow {
    const char* name;
    const char* subkey;
    int defaultValue;
    int (*get)();
    void (*set)(int);
};

const IntRow kIntRows[] = {
    {"midi_D50Channel", "1.0", 1, Settings::midi_D50Channel, Settings::Set_midi_D50Channel},
    {"midi_InDevice", "1.0", 0, Settings::midi_InDevice, Settings::Set_midi_InDevice},
    {"midi_OutDevice", "1.0", 0, Settings::midi_OutDevice, Settings::Set_midi_OutDevice},
    {"dims_DX", "1.0", 520, Settings::dims_DX, Settings::Set_dims_DX},
    {"dims_DY", "1.0", 445, Settings::dims_DY, Settings::Set_dims_DY},
    {"dims_X", "1.0", 10, Settings::dims_X, Settings::Set_dims_X},
    {"dims_Y", "1.0", 5, Settings::dims_Y, Settings::Set_dims_Y},
    {"rctrl_Toggle", "1.9", 96, Settings::rctrl_Toggle, Settings::Set_rctrl_Toggle},
    {"rctrl_BankUp", "1.9", 91, Settings::rctrl_BankUp, Settings::Set_rctrl_BankUp},
    {"rctrl_BankDown", "1.9", 89, Settings::rctrl_BankDown, Settings::Set_rctrl_BankDown},
    {"rctrl_PatchUp", "1.9", 95, Settings::rctrl_PatchUp, Settings::Set_rctrl_PatchUp},
    {"rctrl_PatchDown", "1.9", 93, Settings::rctrl_PatchDown, Settings::Set_rctrl_PatchDown},
    {"midi_UpdateFrequency", "1.9", 5, Settings::midi_UpdateFrequency,
     Settings::Set_midi_UpdateFrequency},
    {"midi_IpDelay", "1.0", 0, Settings::midi_IpDelay, Settings::Set_midi_IpDelay},
};

struct TextRow {
    const char* name;
    const char* subkey;
    const char* defaultValue;
    QString (*get)();
    void (*set)(const QString&); // null: read only
};

const TextRow kTextRows[] = {
    {"file_DefExt", "1.0", "d50", Settings::file_DefExt, Settings::Set_file_DefExt},
    {"file_LastDir", "1.0", ".", Settings::file_LastDir, Settings::Set_file_LastDir},
    {"file_LastPatchDir", "1.9", ".", Settings::file_LastPatchDir, Settings::Set_file_LastPatchDir},
    {"help_FilePath", "1.0", "", Settings::help_FilePath, nullptr},
    {"print_Font", "1.2", "Arial", Settings::print_Font, Settings::Set_print_Font},
};

const char* const kSubkeys[] = {"1.0", "1.9", "1.2"};

// The sections other than subkey that hold a value of this name.
QStringList SectionsHolding(const TempSettingsHome& home, const QString& name,
                            const QString& subkey) {
    QStringList found;
    for (const char* other : kSubkeys) {
        if (QLatin1String(other) != subkey && home.HasValue(other, name)) {
            found.append(QLatin1String(other));
        }
    }
    return found;
}

TEST(SettingsStore, EveryNumberCreatesItsDefaultUnderItsSubkeyAndKeepsWhatIsSet) {
    for (const IntRow& row : kIntRows) {
        SCOPED_TRACE(row.name);
        TempSettingsHome home;
        EXPECT_EQ(row.get(), row.defaultValue);
        EXPECT_EQ(home.RawValue(row.subkey, row.name), QString::number(row.defaultValue));
        EXPECT_EQ(SectionsHolding(home, row.name, row.subkey), QStringList());

        row.set(-12345);
        home.ReopenFromCopy();
        EXPECT_EQ(row.get(), -12345);
        EXPECT_EQ(SectionsHolding(home, row.name, row.subkey), QStringList());
        EXPECT_EQ(home.TakeReports(), QStringList());
    }
}

TEST(SettingsStore, EveryTextCreatesItsDefaultUnderItsSubkeyAndKeepsWhatIsSet) {
    for (const TextRow& row : kTextRows) {
        SCOPED_TRACE(row.name);
        TempSettingsHome home;
        EXPECT_EQ(row.get(), QString::fromUtf8(row.defaultValue));
        EXPECT_EQ(home.RawValue(row.subkey, row.name), QString::fromUtf8(row.defaultValue));
        EXPECT_EQ(SectionsHolding(home, row.name, row.subkey), QStringList());

        if (row.set) {
            row.set(QStringLiteral("/home/user/D50 banks"));
            home.ReopenFromCopy();
            EXPECT_EQ(row.get(), QStringLiteral("/home/user/D50 banks"));
            EXPECT_EQ(SectionsHolding(home, row.name, row.subkey), QStringList());
        }
        EXPECT_EQ(home.TakeReports(), QStringList());
    }
}

TEST(SettingsStore, HelpPathIsReadOnlyAndOnlyChangesFromOutside) {
    TempSettingsHome home;
    EXPECT_EQ(Settings::help_FilePath(), QString());
    EXPECT_EQ(home.ReadSections().value("1.0"), QStringList{"help_FilePath="});
    home.WriteIni("[1.0]\nhelp_FilePath=/usr/share/doc/vexal\n");
    EXPECT_EQ(Settings::help_FilePath(), QStringLiteral("/usr/share/doc/vexal"));
}

TEST(SettingsStore, FreshToggleKeyIsStoredUnderTheRemoteControlSubkey) {
    TempSettingsHome home;
    EXPECT_EQ(Settings::rctrl_Toggle(), 96);
    EXPECT_EQ(home.ReadSections().value("1.9"), QStringList{"rctrl_Toggle=96"});
    EXPECT_EQ(Settings::rctrl_Toggle(), 96);

    // Nothing is cached: a change made by another program counts at the next read. QSettings
    // notices a change by the file's size and millisecond time stamp, so the new text differs
    // in length: a rewrite of equal length within the millisecond of the last write would go
    // unseen until the next change.
    home.WriteIni("[1.9]\nrctrl_Toggle=100\n");
    EXPECT_EQ(Settings::rctrl_Toggle(), 100);
}

TEST(SettingsStore, ToggleKeyUnderAnotherSubkeyIsIgnored) {
    TempSettingsHome home;
    Settings::SetInt(Settings::kSubkey10, "rctrl_Toggle", 12);
    EXPECT_EQ(Settings::rctrl_Toggle(), 96);
    EXPECT_EQ(home.RawValue("1.0", "rctrl_Toggle"), QString("12"));
    EXPECT_EQ(home.RawValue("1.9", "rctrl_Toggle"), QString("96"));
}

// QSettings' organisation-wide file next to ours is not part of the store: a value missing from
// Vexal.ini is created there with its default.
TEST(SettingsStore, OrganisationWideFileIsNotConsulted) {
    TempSettingsHome home;
    QFile shared(QFileInfo(home.IniPath()).absolutePath() + QStringLiteral(".ini"));
    ASSERT_TRUE(shared.open(QIODevice::WriteOnly));
    shared.write("[1.9]\nrctrl_Toggle=12\n");
    shared.close();
    EXPECT_EQ(Settings::rctrl_Toggle(), 96);
    EXPECT_EQ(home.RawValue("1.9", "rctrl_Toggle"), QString("96"));
}

TEST(SettingsStore, ExtensionSlotIsClampedToOneToFive) {
    struct Case {
        int slot;
        const char* name;
        const char* defaultValue;
    };
    const Case cases[] = {
        {INT_MIN, "file_Ext1", "d50"}, {-1, "file_Ext1", "d50"},   {0, "file_Ext1", "d50"},
        {1, "file_Ext1", "d50"},       {2, "file_Ext2", "syx"},    {3, "file_Ext3", ""},
        {4, "file_Ext4", ""},          {5, "file_Ext5", ""},       {6, "file_Ext5", ""},
        {7, "file_Ext5", ""},          {INT_MAX, "file_Ext5", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        TempSettingsHome home;
        EXPECT_EQ(Settings::file_Ext(c.slot), QString::fromUtf8(c.defaultValue));
        EXPECT_EQ(home.ReadSections().value("1.0"),
                  QStringList{QString("%1=%2").arg(c.name, c.defaultValue)});

        Settings::Set_file_Ext(c.slot, "mid");
        EXPECT_EQ(home.RawValue("1.0", c.name), QString("mid"));
        EXPECT_EQ(home.ReadSections().value("1.0").size(), 1);
    }
}

TEST(SettingsStore, OverlongTextCountsAsMissingAndTheDefaultReplacesIt) {
    TempSettingsHome home;
    Settings::Set_print_Font(QString(300, QLatin1Char('F')));
    EXPECT_EQ(home.RawValue("1.2", "print_Font"), QString(300, QLatin1Char('F')));
    EXPECT_EQ(Settings::print_Font(), QStringLiteral("Arial"));
    EXPECT_EQ(home.RawValue("1.2", "print_Font"), QStringLiteral("Arial"));

    // 255 characters is the longest text that is kept.
    Settings::Set_print_Font(QString(255, QLatin1Char('F')));
    EXPECT_EQ(Settings::print_Font(), QString(255, QLatin1Char('F')));
    Settings::Set_print_Font(QString(256, QLatin1Char('F')));
    EXPECT_EQ(Settings::print_Font(), QStringLiteral("Arial"));
    EXPECT_EQ(home.TakeReports(), QStringList());
}

TEST(SettingsStore, AnyTextUpToTheLimitReadsBackUnchanged) {
    const QString texts[] = {
        QString(""),
        QString("a, b"),
        QString("a,b,c"),
        QString(","),
        QString("\"quoted\""),
        QString("\""),
        QString("key=value"),
        QString("=starts with equals"),
        QString("  leading and trailing  "),
        QString(" "),
        QString("semi;colon # hash"),
        QString("; looks like a comment"),
        QString("[1.0]"),
        QString("back\\slash\\"),
        QString("@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)"),
        QString("@Invalid()"),
        QString("@ByteArray(x)"),
        QString("@"),
        QString("true"),
        QString("-1"),
        QString("tab\tand\nnewline\rreturn"),
        QString::fromUtf8("Gr\u00fc\u00dfe \u00e9t\u00e9 \u00ff \u20ac \u65e5\u672c"),
        QString(QChar(0xFF)),
        QString(255, QLatin1Char(',')),
        QString(" \"a, b\" = ; @x ").repeated(17), // 255 characters
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        TempSettingsHome home;
        Settings::SetString(Settings::kSubkey10, "file_LastDir", text);
        EXPECT_EQ(Settings::GetString(Settings::kSubkey10, "file_LastDir", "."), text);
        home.ReopenFromCopy();
        EXPECT_EQ(Settings::GetString(Settings::kSubkey10, "file_LastDir", "."), text);
        EXPECT_EQ(home.TakeReports(), QStringList());
    }
}

TEST(SettingsStore, NumbersReadBackAsSigned32Bit) {
    for (const int value : {0, 1, -1, 127, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(value);
        TempSettingsHome home;
        Settings::Set_midi_IpDelay(value);
        EXPECT_EQ(Settings::midi_IpDelay(), value);
        home.ReopenFromCopy();
        EXPECT_EQ(Settings::midi_IpDelay(), value);
    }
}

TEST(SettingsStore, StoredNumberTextThatIsNotA32BitNumberIsReplacedByTheDefault) {
    struct Case {
        const char* line;
        int expected;
        bool replaced;
    };
    const Case cases[] = {
        {"midi_IpDelay=fast", 0, true},
        {"midi_IpDelay=12abc", 0, true},
        {"midi_IpDelay=1.5", 0, true},
        {"midi_IpDelay=", 0, true},
        {"midi_IpDelay=2147483648", 0, true},
        {"midi_IpDelay=4294967295", 0, true},
        {"midi_IpDelay=-2147483649", 0, true},
        {"midi_IpDelay=3, 4", 0, true},
        {"midi_IpDelay=\"a, b\"", 0, true},
        {"midi_IpDelay=@ByteArray()", 0, true},
        // Numbers a user may type by hand are kept as they are.
        {"midi_IpDelay=25", 25, false},
        {"midi_IpDelay=-3", -3, false},
        {"midi_IpDelay = 7 ", 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TempSettingsHome home;
        home.WriteIni(QByteArray("[1.0]\n") + c.line + "\n");
        EXPECT_EQ(Settings::midi_IpDelay(), c.expected);
        if (c.replaced) {
            EXPECT_EQ(home.ReadSections().value("1.0"), QStringList{"midi_IpDelay=0"});
        }
        EXPECT_EQ(home.TakeReports(), QStringList());
    }
}

TEST(SettingsStore, HandWrittenTextWithBareCommasReadsAsTyped) {
    TempSettingsHome home;
    home.WriteIni("[1.0]\nfile_LastDir=/home/user/a,b\n");
    EXPECT_EQ(Settings::file_LastDir(), QStringLiteral("/home/user/a,b"));
}

TEST(SettingsStore, FileWithSyntaxFaultsStillServesAndTakesWrites) {
    TempSettingsHome home;
    home.WriteIni("[1.9\ngarbage line\n[1.0]\nmidi_IpDelay=4\n\xff\xfe\n");
    EXPECT_EQ(Settings::midi_IpDelay(), 4);
    EXPECT_EQ(Settings::dims_DX(), 520);
    Settings::Set_dims_DY(300);
    EXPECT_EQ(Settings::dims_DY(), 300);
    EXPECT_EQ(home.TakeReports(), QStringList());
}

// The INI path taken by a directory makes the store unreadable and unwritable for every user,
// root included.
TEST(SettingsStore, UnopenableStoreReportsOncePerCallAndWritesNothing) {
    TempSettingsHome home;
    ASSERT_TRUE(QDir().mkpath(home.IniPath()));

    EXPECT_EQ(Settings::midi_IpDelay(), -1);
    EXPECT_EQ(home.TakeReports(), QStringList{kError});
    EXPECT_EQ(Settings::print_Font(), QString(QChar(0xFF)));
    EXPECT_EQ(Settings::kFailedText, QString(QChar(0xFF)));
    EXPECT_EQ(home.TakeReports(), QStringList{kError});
    Settings::Set_dims_DX(100);
    EXPECT_EQ(home.TakeReports(), QStringList{kError});
    // The key itself cannot be opened, so even a text write reports.
    Settings::Set_print_Font("Courier");
    EXPECT_EQ(home.TakeReports(), QStringList{kError});

    // Once the store is usable again nothing of the failed calls turns up.
    ASSERT_TRUE(QDir(home.IniPath()).removeRecursively());
    EXPECT_EQ(Settings::dims_DX(), 520);
    EXPECT_EQ(Settings::print_Font(), QStringLiteral("Arial"));
    EXPECT_EQ(Settings::midi_IpDelay(), 0);
    EXPECT_EQ(home.TakeReports(), QStringList());
}

// Root ignores file permissions, so the tests that take write permission away only run where
// they are enforced.
bool CanWriteIn(const QString& folder) {
    QFile probe(folder + QStringLiteral("/probe"));
    if (!probe.open(QIODevice::WriteOnly)) {
        return false;
    }
    probe.close();
    probe.remove();
    return true;
}

const QFile::Permissions kReadOnly = QFile::ReadOwner | QFile::ExeOwner;
const QFile::Permissions kReadWrite = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// A configuration folder that cannot be written: reading the store works (there is nothing
// to read), but creating a default or writing does not.
TEST(SettingsStore, UnwritableStoreReportsNumberFailuresButNotTextWriteFailures) {
    TempSettingsHome home;
    const QString folder = QFileInfo(home.IniPath()).absolutePath();
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::setPermissions(folder, kReadOnly));
    if (CanWriteIn(folder)) {
        QFile::setPermissions(folder, kReadWrite);
        GTEST_SKIP() << "permissions are not enforced for this user";
    }

    EXPECT_EQ(Settings::rctrl_Toggle(), -1);
    EXPECT_EQ(home.TakeReports(), QStringList{kError});
    EXPECT_EQ(Settings::file_DefExt(), QString(QChar(0xFF)));
    EXPECT_EQ(home.TakeReports(), QStringList{kError});
    Settings::Set_midi_D50Channel(3);
    EXPECT_EQ(home.TakeReports(), QStringList{kError});
    Settings::Set_file_LastDir("/tmp");
    EXPECT_EQ(home.TakeReports(), QStringList());

    QFile::setPermissions(folder, kReadWrite);
    EXPECT_EQ(Settings::midi_D50Channel(), 1);
    EXPECT_EQ(Settings::file_LastDir(), QStringLiteral("."));
    EXPECT_EQ(home.TakeReports(), QStringList());
}

// A store file that can be read but not written serves what it holds; a failed write leaves
// nothing behind that would fail later reads or turn up once the file is writable again.
TEST(SettingsStore, ReadOnlyStoreServesStoredValuesAndFailedWritesLeaveNoTrace) {
    for (const bool folderReadOnly : {false, true}) {
        SCOPED_TRACE(folderReadOnly ? "read-only folder" : "read-only file");
        TempSettingsHome home;
        home.WriteIni("[1.0]\nmidi_IpDelay=4\n[1.2]\nprint_Font=Courier\n");
        const QString folder = QFileInfo(home.IniPath()).absolutePath();
        const QString locked = folderReadOnly ? folder : home.IniPath();
        ASSERT_TRUE(QFile::setPermissions(locked, kReadOnly));
        const bool enforced = folderReadOnly ? !CanWriteIn(folder)
                                             : !QFile(home.IniPath()).open(QIODevice::ReadWrite);
        if (!enforced) {
            QFile::setPermissions(locked, kReadWrite);
            GTEST_SKIP() << "permissions are not enforced for this user";
        }

        Settings::Set_midi_IpDelay(9);
        EXPECT_EQ(home.TakeReports(), QStringList{kError});
        Settings::Set_print_Font("Times");
        EXPECT_EQ(home.TakeReports(), QStringList());
        EXPECT_EQ(Settings::midi_IpDelay(), 4);
        EXPECT_EQ(Settings::print_Font(), QStringLiteral("Courier"));
        EXPECT_EQ(Settings::dims_DX(), -1); // absent, and its default cannot be stored
        EXPECT_EQ(home.TakeReports(), QStringList{kError});

        ASSERT_TRUE(QFile::setPermissions(locked, kReadWrite));
        EXPECT_EQ(Settings::midi_IpDelay(), 4);
        EXPECT_EQ(Settings::print_Font(), QStringLiteral("Courier"));
        EXPECT_EQ(Settings::dims_DX(), 520);
        EXPECT_EQ(home.RawValue("1.0", "midi_IpDelay"), QString("4"));
        EXPECT_EQ(home.TakeReports(), QStringList());
    }
}

TEST(SettingsStore, ClearedReporterFallsBackToStandardError) {
    TempSettingsHome home;
    ASSERT_TRUE(QDir().mkpath(home.IniPath()));
    Settings::SetErrorReporter(nullptr);
    testing::internal::CaptureStderr();
    Settings::Set_midi_IpDelay(3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error Opening Registry Key!\n");
}

} // namespace

TEST(SettingsStore, HandshakeIsAFlagStoredAsANumberAndOffByDefault) {
    TempSettingsHome home;
    EXPECT_FALSE(Settings::midi_Handshake());
    EXPECT_EQ(home.RawValue("1.0", "midi_Handshake"), QStringLiteral("0"));
    Settings::Set_midi_Handshake(true);
    EXPECT_EQ(home.RawValue("1.0", "midi_Handshake"), QStringLiteral("1"));
    EXPECT_TRUE(Settings::midi_Handshake());
    Settings::Set_midi_Handshake(false);
    EXPECT_FALSE(Settings::midi_Handshake());
    // A number from elsewhere: above 1 is on; below 0, as a failed read gives, is one way.
    Settings::SetInt(Settings::kSubkey10, QStringLiteral("midi_Handshake"), 2);
    EXPECT_TRUE(Settings::midi_Handshake());
    Settings::SetInt(Settings::kSubkey10, QStringLiteral("midi_Handshake"), -1);
    EXPECT_FALSE(Settings::midi_Handshake());
}

TEST(SettingsStore, KeepingSnapshotsIsOnUnlessAZeroIsStored) {
    TempSettingsHome home;
    EXPECT_TRUE(Settings::library_KeepSnapshots());
    EXPECT_EQ(home.RawValue("1.0", "library_KeepSnapshots"), QStringLiteral("1"));
    Settings::Set_library_KeepSnapshots(false);
    EXPECT_EQ(home.RawValue("1.0", "library_KeepSnapshots"), QStringLiteral("0"));
    EXPECT_FALSE(Settings::library_KeepSnapshots());
    // A failed read gives -1: the states are kept rather than lost.
    Settings::SetInt(Settings::kSubkey10, QStringLiteral("library_KeepSnapshots"), -1);
    EXPECT_TRUE(Settings::library_KeepSnapshots());
}

TEST(SettingsStore, MorphLocksAreRememberedAndABrokenStoreKeepsTheDefaults) {
    TempSettingsHome home;
    EXPECT_EQ(Settings::morph_Locks(), ParamGroupSet::DefaultLocks());
    ParamGroupSet locks;
    locks.Set(ParamGroup::Reverb, true);
    Settings::Set_morph_Locks(locks);
    EXPECT_EQ(home.RawValue("1.0", "morph_Locks"), QStringLiteral("2048"));
    EXPECT_EQ(Settings::morph_Locks(), locks);
    // A failed read gives -1, which as bits would lock every group.
    Settings::SetInt(Settings::kSubkey10, QStringLiteral("morph_Locks"), -1);
    EXPECT_EQ(Settings::morph_Locks(), ParamGroupSet::DefaultLocks());

    EXPECT_EQ(Settings::morph_NudgePercent(), 10);
    Settings::Set_morph_NudgePercent(250);
    EXPECT_EQ(Settings::morph_NudgePercent(), 100);
}

namespace {

TEST(SettingsChangeListeners, HearEveryStoredValueByNameUntilRemoved) {
    TempSettingsHome home;
    QStringList heard;
    const int id = Settings::AddChangeListener(
        [&heard](const SettingKey& key) { heard << QLatin1String(key.name); });
    Settings::midi_D50Channel(); // a read, even one that stores the default, is not a change
    Settings::Set_midi_IpDelay(3);
    Settings::Set_print_Font(QStringLiteral("Serif"));
    Settings::RemoveChangeListener(id);
    Settings::Set_midi_IpDelay(4);
    EXPECT_EQ(heard, (QStringList{"midi_IpDelay", "print_Font"}));
}

// Whether stored through its accessor, its row or the untyped primitives, a value is heard as its
// row; the same name under another subkey is another value.
TEST(SettingsChangeListeners, AKeysListenerHearsOnlyThatKey) {
    TempSettingsHome home;
    int heard = 0;
    const int id = Settings::AddChangeListener(SettingKeys::midi_IpDelay, [&heard] { ++heard; });
    Settings::Set_midi_IpDelay(3);
    Settings::Set(SettingKeys::midi_IpDelay, 4);
    Settings::SetInt(Settings::kSubkey10, QStringLiteral("midi_IpDelay"), 5);
    EXPECT_EQ(heard, 3);
    Settings::Set_midi_D50Channel(2);
    Settings::SetInt(Settings::kSubkey19, QStringLiteral("midi_IpDelay"), 6);
    Settings::midi_IpDelay();
    EXPECT_EQ(heard, 3);
    Settings::RemoveChangeListener(id);
    Settings::Set_midi_IpDelay(7);
    EXPECT_EQ(heard, 3);
}

} // namespace

TEST(SettingsStore, PortsCountAsChosenOnceADeviceIsStoredAndAStoreThatNamesOneKeepsThem) {
    struct Case {
        const char* name;
        QByteArray ini; // empty: a fresh store
        bool chosen;
    };
    const Case cases[] = {
        {"fresh store", {}, false},
        {"store from before the value, naming a device", "[1.0]\nmidi_OutDevice=2\n", true},
        {"stored as not chosen, devices read since",
         "[1.0]\nmidi_PortsChosen=0\nmidi_OutDevice=0\n", false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        TempSettingsHome home;
        if (!row.ini.isEmpty()) {
            home.WriteIni(row.ini);
            home.ReopenFromCopy();
        }
        EXPECT_EQ(Settings::midi_PortsChosen(), row.chosen);
        // The first answer is kept: reading the devices afterwards changes nothing.
        Settings::midi_OutDevice();
        home.ReopenFromCopy();
        EXPECT_EQ(Settings::midi_PortsChosen(), row.chosen);
    }
}

TEST(SettingsStore, APortsNameIsStoredBesideItsPositionAndAPositionAloneHasNone) {
    TempSettingsHome home;
    EXPECT_EQ(Settings::midi_InDeviceName(), QString());
    Settings::Set_midi_InDeviceAndName(3, QStringLiteral("ALSA: UM-ONE"));
    Settings::Set_midi_OutDeviceAndName(4, QStringLiteral("JACK: d50 in"));
    EXPECT_EQ(home.RawValue("1.0", "midi_InDevice"), QStringLiteral("3"));
    EXPECT_EQ(home.RawValue("1.0", "midi_InDeviceName"), QStringLiteral("ALSA: UM-ONE"));
    EXPECT_EQ(home.RawValue("1.0", "midi_OutDeviceName"), QStringLiteral("JACK: d50 in"));
    EXPECT_TRUE(Settings::midi_PortsChosen());
    // A stale name would lead the position to another port.
    Settings::Set_midi_InDevice(2);
    EXPECT_EQ(Settings::midi_InDeviceName(), QString());
    EXPECT_EQ(Settings::midi_OutDeviceName(), QStringLiteral("JACK: d50 in"));
}

TEST(SettingsStore, StoringADeviceChoosesThePortsAndEndsWorkingWithoutAnInstrument) {
    for (void (*store)(int) : {Settings::Set_midi_InDevice, Settings::Set_midi_OutDevice}) {
        TempSettingsHome home;
        Settings::Set_midi_Simulated(true);
        ASSERT_FALSE(Settings::midi_PortsChosen());
        store(1);
        EXPECT_TRUE(Settings::midi_PortsChosen());
        EXPECT_FALSE(Settings::midi_Simulated());
    }
}
