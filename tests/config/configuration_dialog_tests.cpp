#include "config/configuration_dialog.h"

#include "config/config_midi.h"
#include "config/config_misc.h"
#include "config/config_printing.h"
#include "config/config_remote.h"
#include "config_fixture.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

class ConfigurationDialogTest : public ConfigFixture {
protected:
    ConfigurationDialog dialog{engine, backend, receivers};
};

TEST_F(ConfigurationDialogTest, FourTabsInOrderAndOnlyTheFirstPageBuilt) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Configuration"));
    ASSERT_EQ(dialog.Tabs()->count(), 7);
    const QStringList captions = {"MIDI",        "File Preferences", "Printing", "Remote Control",
                                  "Controllers", "Audition",         "Audio"};
    for (int tab = 0; tab < captions.size(); ++tab) {
        EXPECT_EQ(dialog.Tabs()->tabText(tab), captions[tab]);
    }
    EXPECT_EQ(dialog.Tabs()->currentIndex(), 0);
    EXPECT_NE(dialog.MidiPage(), nullptr);
    EXPECT_EQ(dialog.MiscPage(), nullptr);
    EXPECT_EQ(dialog.PrintingPage(), nullptr);
    EXPECT_EQ(dialog.RemotePage(), nullptr);
    // Reading the page's settings is all the first page has done so far.
    EXPECT_TRUE(home.RawValue("1.0", "file_Ext1").isNull());
}

TEST_F(ConfigurationDialogTest, PagesAreBuiltOnceWhenFirstShownAndKeepTheirContents) {
    dialog.Tabs()->setCurrentIndex(1);
    Config_Misc* misc = dialog.MiscPage();
    ASSERT_NE(misc, nullptr);
    misc->DefaultList()->setCurrentIndex(1);
    dialog.Tabs()->setCurrentIndex(0);
    dialog.Tabs()->setCurrentIndex(1);
    EXPECT_EQ(dialog.MiscPage(), misc);
    EXPECT_EQ(misc->DefaultList()->currentText(), QStringLiteral("syx"));
}

TEST_F(ConfigurationDialogTest, OkStoresOnlyThePagesThatWereShown) {
    Settings::Set_print_Font(QStringLiteral("DejaVu Sans"));
    dialog.MidiPage()->ChannelList()->setCurrentIndex(3);
    dialog.MidiPage()->UpdateFrequencyField()->setText(QStringLiteral("25"));
    dialog.Tabs()->setCurrentIndex(2);
    ASSERT_NE(dialog.PrintingPage(), nullptr);
    dialog.accept();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Settings::midi_D50Channel(), 4);
    EXPECT_EQ(Settings::midi_UpdateFrequency(), 10);
    EXPECT_EQ(home.RawValue("1.2", "print_Font"), QStringLiteral("DejaVu Sans"));
    for (const char* name : {"file_Ext1", "file_Ext3", "file_DefExt"}) {
        EXPECT_TRUE(home.RawValue("1.0", name).isNull()) << name;
    }
    for (const char* name : {"rctrl_Toggle", "rctrl_PatchUp"}) {
        EXPECT_TRUE(home.RawValue("1.9", name).isNull()) << name;
    }
}

TEST_F(ConfigurationDialogTest, ExtensionTypedJustBeforeOkIsStored) {
    // The user types into the field and ends the dialog at once, with Return or the OK button.
    for (const bool byReturn : {true, false}) {
        SCOPED_TRACE(byReturn ? "Return" : "OK button");
        ConfigurationDialog shown(engine, backend, receivers);
        shown.show();
        shown.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
        shown.Tabs()->setCurrentIndex(1);
        Config_Misc* misc = shown.MiscPage();
        misc->SlotList()->setCurrentIndex(3);
        misc->ExtensionField()->setFocus();
        misc->ExtensionField()->selectAll();
        const QString typed = byReturn ? QStringLiteral("mid") : QStringLiteral("bnk");
        QTest::keyClicks(misc->ExtensionField(), typed);
        if (byReturn) {
            QTest::keyClick(misc->ExtensionField(), Qt::Key_Return);
        } else {
            auto* ok = shown.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            QTest::mouseClick(ok, Qt::LeftButton);
        }
        EXPECT_EQ(shown.result(), QDialog::Accepted);
        EXPECT_EQ(Settings::file_Ext(4), typed);
    }
}

TEST_F(ConfigurationDialogTest, CancelStoresNothingButADeviceChangeStays) {
    engine.Open();
    Settings::Set_midi_UpdateFrequency(5);
    dialog.MidiPage()->UpdateFrequencyField()->setText(QStringLiteral("8"));
    dialog.MidiPage()->ChannelList()->setCurrentIndex(5);
    dialog.MidiPage()->InputList()->setCurrentIndex(1);
    dialog.Tabs()->setCurrentIndex(3);
    dialog.RemotePage()->CaptureButton(Config_Remote::PatchUp)->click();
    PlayNote(62);
    dialog.reject();

    EXPECT_EQ(Settings::midi_InDevice(), 1);
    EXPECT_EQ(backend.OpenedInputDevice(), 1);
    EXPECT_EQ(Settings::midi_UpdateFrequency(), 5);
    EXPECT_EQ(Settings::midi_D50Channel(), 1);
    EXPECT_EQ(dialog.RemotePage()->Field(Config_Remote::PatchUp)->text(), QStringLiteral("D4"));
    EXPECT_EQ(Settings::rctrl_PatchUp(), 95);
}

TEST_F(ConfigurationDialogTest, RemotePageCapturesWhicheverTabIsShown) {
    engine.Open();
    dialog.Tabs()->setCurrentIndex(3);
    dialog.RemotePage()->CaptureButton(Config_Remote::PatchUp)->click();
    dialog.Tabs()->setCurrentIndex(0);
    PlayNote(62);
    dialog.accept();
    EXPECT_EQ(Settings::rctrl_PatchUp(), 62);
    EXPECT_EQ(Settings::rctrl_Toggle(), 96);
}

TEST_F(ConfigurationDialogTest, DeviceChangeEndsCaptureForTheRestOfTheRun) {
    engine.Open();
    dialog.Tabs()->setCurrentIndex(3);
    dialog.Tabs()->setCurrentIndex(0);
    dialog.MidiPage()->OutputList()->setCurrentIndex(1);
    PlayNote(60);
    EXPECT_EQ(dialog.RemotePage()->Field(Config_Remote::Toggle)->text(), QStringLiteral("C7"));
}

} // namespace
