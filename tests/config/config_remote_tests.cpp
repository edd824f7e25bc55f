#include "config/config_remote.h"

#include "config_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace {

class ConfigRemoteTest : public ConfigFixture {
protected:
    void SetUp() override {
        engine.Open();
        ASSERT_TRUE(engine.IsInputOpen());
    }

    static QStringList Texts(const Config_Remote& page) {
        QStringList texts;
        for (int key = Config_Remote::Toggle; key < Config_Remote::KeyCount; ++key) {
            texts.append(page.Field(static_cast<Config_Remote::Key>(key))->text());
        }
        return texts;
    }
};

TEST_F(ConfigRemoteTest, ShowsTheStoredKeysInReadOnlyFields) {
    Config_Remote page(engine, receivers);
    // Toggle, Next Bank, Prev Bank, Next Patch, Prev Patch.
    EXPECT_EQ(Texts(page), (QStringList{"C7", "G6", "F6", "B6", "A6"}));
    for (int key = Config_Remote::Toggle; key < Config_Remote::KeyCount; ++key) {
        EXPECT_TRUE(page.Field(static_cast<Config_Remote::Key>(key))->isReadOnly());
    }
    EXPECT_EQ(page.Destination(), Config_Remote::Toggle);
}

TEST_F(ConfigRemoteTest, PlayedNoteFillsTheToggleFieldBeforeAnyCapture) {
    Config_Remote page(engine, receivers);
    PlayNote(60);
    EXPECT_EQ(page.Field(Config_Remote::Toggle)->text(), QStringLiteral("C4"));
    // A note-on with velocity 0 is a release, not a key played.
    PlayNote(62, 0);
    EXPECT_EQ(page.Field(Config_Remote::Toggle)->text(), QStringLiteral("C4"));
}

TEST_F(ConfigRemoteTest, CapturedNotesGoToTheChosenFieldAndOkStoresThem) {
    Config_Remote page(engine, receivers);
    page.CaptureButton(Config_Remote::PatchUp)->click();
    PlayNote(62);
    EXPECT_EQ(page.Field(Config_Remote::PatchUp)->text(), QStringLiteral("D4"));
    PlayNote(64); // the destination stays until another Capture button is pressed
    EXPECT_EQ(page.Field(Config_Remote::PatchUp)->text(), QStringLiteral("E4"));

    page.CaptureButton(Config_Remote::Toggle)->click();
    PlayNote(72);
    page.CaptureButton(Config_Remote::BankUp)->click();
    PlayNote(71);
    page.CaptureButton(Config_Remote::BankDown)->click();
    PlayNote(69);
    page.CaptureButton(Config_Remote::PatchDown)->click();
    PlayNote(65);
    EXPECT_EQ(Texts(page), (QStringList{"C5", "B4", "A4", "E4", "F4"}));

    page.OnOk();
    EXPECT_EQ(home.RawValue("1.9", "rctrl_Toggle"), QStringLiteral("72"));
    EXPECT_EQ(home.RawValue("1.9", "rctrl_BankUp"), QStringLiteral("71"));
    EXPECT_EQ(home.RawValue("1.9", "rctrl_BankDown"), QStringLiteral("69"));
    EXPECT_EQ(home.RawValue("1.9", "rctrl_PatchUp"), QStringLiteral("64"));
    EXPECT_EQ(home.RawValue("1.9", "rctrl_PatchDown"), QStringLiteral("65"));
}

TEST_F(ConfigRemoteTest, EachChoiceBelowTheKeysIsOnUntilTurnedOff) {
    const struct {
        const char* name;
        QCheckBox* (Config_Remote::*box)() const;
    } rows[] = {
        {"rctrl_FollowProgram", &Config_Remote::FollowProgramBox},
        {"rctrl_ToneNameOverlay", &Config_Remote::ToneNameOverlayBox},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        {
            Config_Remote page(engine, receivers);
            EXPECT_TRUE((page.*row.box)()->isChecked());
            (page.*row.box)()->setChecked(false);
            page.OnOk();
        }
        EXPECT_EQ(home.RawValue("1.9", row.name), QStringLiteral("0"));
        Config_Remote again(engine, receivers);
        EXPECT_FALSE((again.*row.box)()->isChecked());
    }
    EXPECT_FALSE(engine.Options().followProgramChange);
}

TEST_F(ConfigRemoteTest, KeysOfTheLowestOctaveAreStoredAsPlayed) {
    // C-1 and B-1 do not convert back from their names; the page keeps the played numbers.
    Config_Remote page(engine, receivers);
    PlayNote(0);
    page.CaptureButton(Config_Remote::PatchDown)->click();
    PlayNote(11);
    EXPECT_EQ(page.Field(Config_Remote::Toggle)->text(), QStringLiteral("C-1"));
    EXPECT_EQ(page.Field(Config_Remote::PatchDown)->text(), QStringLiteral("B-1"));
    page.OnOk();
    EXPECT_EQ(Settings::rctrl_Toggle(), 0);
    EXPECT_EQ(Settings::rctrl_PatchDown(), 11);
    EXPECT_EQ(Settings::rctrl_PatchUp(), 95);
}

TEST_F(ConfigRemoteTest, PageIsTheCaptureTargetForItsLifetimeOnly) {
    auto page = std::make_unique<Config_Remote>(engine, receivers);
    const ReceiverHandle handle = engine.CaptureTarget();
    EXPECT_NE(handle, kNoReceiver);
    EXPECT_TRUE(receivers.IsLive(handle));

    page.reset();
    EXPECT_EQ(engine.CaptureTarget(), kNoReceiver);
    EXPECT_FALSE(receivers.IsLive(handle));
    PlayNote(60); // nothing left to reach
}

TEST_F(ConfigRemoteTest, ReopenedEngineNoLongerReachesThePage) {
    Config_Remote page(engine, receivers);
    engine.Close();
    engine.Open();
    PlayNote(50);
    EXPECT_EQ(page.Field(Config_Remote::Toggle)->text(), QStringLiteral("C7"));
}

} // namespace
