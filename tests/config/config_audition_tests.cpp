#include "config/config_audition.h"

#include "config/configuration_dialog.h"
#include "config_fixture.h"
#include "settings/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QTabWidget>

namespace {

using ConfigAuditionTest = ConfigFixture;

TEST_F(ConfigAuditionTest, ShowsTheStoredTestAndTheKeyboardPorts) {
    Settings::Set_audition_Kind(2);
    Settings::Set_audition_Key(48);
    Settings::Set_audition_Velocity(77);
    Settings::Set_audition_Length(1500);
    Settings::Set_kbd_InDevice(1);
    Config_Audition page(backend);
    EXPECT_EQ(page.KindList()->currentText(), QStringLiteral("Phrase"));
    EXPECT_EQ(page.KeyList()->count(), 128);
    EXPECT_EQ(page.KeyList()->currentText(), QStringLiteral("C3"));
    EXPECT_EQ(page.VelocityBox()->value(), 77);
    EXPECT_EQ(page.LengthBox()->value(), 1500);
    // Off unless turned on.
    EXPECT_FALSE(page.PlayOnSelectBox()->isChecked());
    ASSERT_EQ(page.KeyboardList()->count(), 3);
    EXPECT_EQ(page.KeyboardList()->itemText(0), QStringLiteral("(none)"));
    EXPECT_EQ(page.KeyboardList()->currentText(), QStringLiteral("In B"));
}

TEST_F(ConfigAuditionTest, OkStoresTheTestAndNeverTheD50sOwnInputAsTheKeyboard) {
    Settings::Set_midi_InDevice(0);
    Config_Audition page(backend);
    page.KindList()->setCurrentIndex(1);
    page.KeyList()->setCurrentIndex(72);
    page.VelocityBox()->setValue(127);
    page.LengthBox()->setValue(20000); // held to the longest
    page.PlayOnSelectBox()->setChecked(true);
    page.KeyboardList()->setCurrentIndex(2);
    page.OnOk();
    EXPECT_EQ(Settings::audition_Kind(), 1);
    EXPECT_EQ(Settings::audition_Key(), 72);
    EXPECT_EQ(Settings::audition_Velocity(), 127);
    EXPECT_EQ(Settings::audition_Length(), 10000);
    EXPECT_TRUE(Settings::audition_PlayOnSelect());
    EXPECT_EQ(Settings::kbd_InDevice(), 1);

    page.KeyboardList()->setCurrentIndex(1); // "In A", the D50's input
    page.OnOk();
    EXPECT_EQ(Settings::kbd_InDevice(), -1);
}

TEST_F(ConfigAuditionTest, CancelStoresNothing) {
    {
        ConfigurationDialog dialog(engine, backend, receivers);
        dialog.Tabs()->setCurrentIndex(5);
        ASSERT_NE(dialog.AuditionPage(), nullptr);
        dialog.AuditionPage()->VelocityBox()->setValue(5);
        dialog.reject();
    }
    EXPECT_EQ(Settings::audition_Velocity(), 100);
}

} // namespace
