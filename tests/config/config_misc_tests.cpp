#include "config/config_misc.h"

#include "config_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

class ConfigMiscTest : public ConfigFixture {
protected:
    // The page in a window of its own, active, so focus really moves between its controls.
    void Show(Config_Misc& page) {
        page.show();
        page.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    }

    // Types text into the extension field of slot ("ext3".."ext5") and moves the focus on.
    static void TypeExtension(Config_Misc& page, int slot, const QString& text) {
        page.SlotList()->setCurrentIndex(slot - 1);
        page.ExtensionField()->setFocus();
        page.ExtensionField()->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(page.ExtensionField(), Qt::Key_Delete);
        } else {
            QTest::keyClicks(page.ExtensionField(), text);
        }
        page.SlotList()->setFocus();
    }

    static QStringList Entries(const QComboBox* list) {
        QStringList entries;
        for (int i = 0; i < list->count(); ++i) {
            entries.append(list->itemText(i));
        }
        return entries;
    }
};

TEST_F(ConfigMiscTest, StartsOnSlotOneWithTheDefaultExtensionChosen) {
    Config_Misc page;
    EXPECT_EQ(Entries(page.SlotList()), (QStringList{"ext1", "ext2", "ext3", "ext4", "ext5"}));
    EXPECT_EQ(page.SlotList()->currentText(), QStringLiteral("ext1"));
    EXPECT_EQ(page.ExtensionField()->text(), QStringLiteral("d50"));
    EXPECT_FALSE(page.ExtensionField()->isEnabled());
    EXPECT_EQ(Entries(page.DefaultList()), (QStringList{"d50", "syx"}));
    EXPECT_EQ(page.DefaultList()->currentText(), QStringLiteral("d50"));
    EXPECT_EQ(page.DefaultList()->itemData(1).toInt(), 1);
}

TEST_F(ConfigMiscTest, OnlySlotsThreeToFiveAreEditable) {
    Settings::Set_file_Ext(4, QStringLiteral("mid"));
    Config_Misc page;
    const bool editable[] = {false, false, true, true, true};
    const char* shown[] = {"d50", "syx", "", "mid", ""};
    for (int slot = 5; slot >= 1; --slot) {
        SCOPED_TRACE(slot);
        page.SlotList()->setCurrentIndex(slot - 1);
        EXPECT_EQ(page.ExtensionField()->isEnabled(), editable[slot - 1]);
        EXPECT_EQ(page.ExtensionField()->text(), QString::fromLatin1(shown[slot - 1]));
    }
}

TEST_F(ConfigMiscTest, TypedExtensionJoinsTheDefaultListAndOkStoresIt) {
    Config_Misc page;
    Show(page);
    TypeExtension(page, 3, QStringLiteral("mid"));

    EXPECT_EQ(Entries(page.DefaultList()), (QStringList{"d50", "syx", "mid"}));
    EXPECT_EQ(page.DefaultList()->itemData(2).toInt(), 2);
    EXPECT_EQ(page.DefaultList()->currentText(), QStringLiteral("d50")); // position kept

    page.DefaultList()->setCurrentIndex(2);
    page.OnOk();
    EXPECT_EQ(Settings::file_Ext(3), QStringLiteral("mid"));
    EXPECT_EQ(Settings::file_DefExt(), QStringLiteral("mid"));
    EXPECT_EQ(home.RawValue("1.0", "file_Ext1"), QStringLiteral("d50"));
    EXPECT_EQ(home.RawValue("1.0", "file_Ext4"), QString(""));
}

TEST_F(ConfigMiscTest, RebuildKeepsThePositionNotTheEntry) {
    Settings::Set_file_Ext(3, QStringLiteral("mid"));
    Settings::Set_file_Ext(5, QStringLiteral("bnk"));
    Settings::Set_file_DefExt(QStringLiteral("bnk"));
    Config_Misc page;
    Show(page);
    EXPECT_EQ(page.DefaultList()->currentIndex(), 3);

    // Clearing slot 3 moves "bnk" up; position 3 no longer exists, so nothing is selected
    // and OK keeps the stored default.
    TypeExtension(page, 3, QString());
    EXPECT_EQ(Entries(page.DefaultList()), (QStringList{"d50", "syx", "bnk"}));
    EXPECT_EQ(page.DefaultList()->currentIndex(), -1);
    page.OnOk();
    EXPECT_EQ(Settings::file_Ext(3), QString());
    EXPECT_EQ(Settings::file_DefExt(), QStringLiteral("bnk"));
}

TEST_F(ConfigMiscTest, RebuildSelectsWhateverNowStandsAtTheNotedPosition) {
    Settings::Set_file_Ext(3, QStringLiteral("mid"));
    Settings::Set_file_Ext(4, QStringLiteral("bnk"));
    Settings::Set_file_DefExt(QStringLiteral("mid"));
    Config_Misc page;
    Show(page);
    TypeExtension(page, 3, QString());
    EXPECT_EQ(page.DefaultList()->currentText(), QStringLiteral("bnk"));
    page.OnOk();
    EXPECT_EQ(Settings::file_DefExt(), QStringLiteral("bnk"));
}

TEST_F(ConfigMiscTest, DefaultExtensionIsComparedCaseSensitively) {
    Settings::Set_file_DefExt(QStringLiteral("D50"));
    Config_Misc page;
    EXPECT_EQ(page.DefaultList()->currentIndex(), -1);
    page.OnOk();
    EXPECT_EQ(Settings::file_DefExt(), QStringLiteral("D50"));
}

} // namespace

TEST_F(ConfigMiscTest, KeepingDownloadsInTheLibraryIsShownAndOkStoresIt) {
    for (const bool stored : {true, false}) {
        Settings::Set_library_KeepSnapshots(stored);
        Config_Misc page;
        EXPECT_EQ(page.KeepSnapshotsBox()->isChecked(), stored);
        page.KeepSnapshotsBox()->setChecked(!stored);
        page.OnOk();
        EXPECT_EQ(Settings::library_KeepSnapshots(), !stored);
    }
}
