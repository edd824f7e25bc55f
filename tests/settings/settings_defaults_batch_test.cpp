#include "settings/settings.h"

#include "temp_settings_home.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The defaults a start reads reach the file together when the batch ends, and not before.
TEST(SettingsDefaultsBatch, DefaultsReadDuringABatchAreStoredInOneWriteAtItsEnd) {
    TempSettingsHome home;
    {
        Settings::DefaultsBatch batch;
        EXPECT_EQ(Settings::rctrl_Toggle(), 96);
        EXPECT_EQ(Settings::print_Font(), QStringLiteral("Arial"));
        EXPECT_EQ(Settings::dims_X(), 10);
        // Reads see what is held as stored: a device read counts, as it would on disk, for
        // whether ports were chosen before that value existed.
        EXPECT_EQ(Settings::midi_OutDevice(), 0);
        EXPECT_TRUE(Settings::midi_PortsChosen());
        EXPECT_FALSE(QFile::exists(home.IniPath()));

        // What is stored meanwhile wins over a held default, from here or from elsewhere.
        Settings::Set_dims_X(200);
        EXPECT_EQ(Settings::dims_X(), 200);
        EXPECT_EQ(Settings::dims_Y(), 5);
        home.WriteIni("[1.0]\ndims_X=200\ndims_Y=77\n");
        EXPECT_EQ(Settings::dims_Y(), 77);
        batch.End();
        EXPECT_EQ(
            home.ReadSections(),
            (QMap<QString, QStringList>{
                {"1.0", {"dims_X=200", "dims_Y=77", "midi_OutDevice=0", "midi_PortsChosen=1"}},
                {"1.9", {"rctrl_Toggle=96"}},
                {"1.2", {"print_Font=Arial"}}}));
    }
    // The batch is over: a read creates its default at once again.
    EXPECT_EQ(Settings::midi_IpDelay(), 0);
    EXPECT_EQ(home.RawValue("1.0", "midi_IpDelay"), QStringLiteral("0"));
    EXPECT_EQ(home.TakeReports(), QStringList());
}

TEST(SettingsDefaultsBatch, NestedBatchesWriteWhenTheOutermostEnds) {
    TempSettingsHome home;
    Settings::DefaultsBatch outer;
    {
        Settings::DefaultsBatch inner;
        Settings::midi_D50Channel();
    }
    EXPECT_FALSE(QFile::exists(home.IniPath()));
    outer.End();
    EXPECT_EQ(home.RawValue("1.0", "midi_D50Channel"), QStringLiteral("1"));
}

// As without a batch, a store that cannot take a default says so at the read; one lost before
// the batch ends says so once at the end.
TEST(SettingsDefaultsBatch, AStoreThatCannotTakeTheDefaultsIsReported) {
    TempSettingsHome home;
    const QString kError = QStringLiteral("Error Opening Registry Key!");
    {
        ASSERT_TRUE(QDir().mkpath(home.IniPath()));
        Settings::DefaultsBatch batch;
        EXPECT_EQ(Settings::midi_IpDelay(), -1);
        EXPECT_EQ(home.TakeReports(), QStringList{kError});
    }
    EXPECT_EQ(home.TakeReports(), QStringList());

    ASSERT_TRUE(QDir(home.IniPath()).removeRecursively());
    {
        Settings::DefaultsBatch batch;
        EXPECT_EQ(Settings::midi_IpDelay(), 0);
        ASSERT_TRUE(QDir().mkpath(home.IniPath()));
    }
    EXPECT_EQ(home.TakeReports(), QStringList{kError});
}

} // namespace
