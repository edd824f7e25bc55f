#include "config/config_midi.h"

#include "config_fixture.h"
#include "gui_test_environment.h"

#include <QComboBox>
#include <QLineEdit>

VEXAL_GUI_TEST_ENVIRONMENT();

namespace {

using ConfigMidiTest = ConfigFixture;

QStringList Entries(const QComboBox* list) {
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) {
        entries.append(list->itemText(i));
    }
    return entries;
}

TEST_F(ConfigMidiTest, FirstRunShowsTheDefaultsAndOkStoresThem) {
    Config_Midi page(engine, backend);

    EXPECT_EQ(Entries(page.InputList()), (QStringList{"In A", "In B"}));
    EXPECT_EQ(Entries(page.OutputList()), (QStringList{"Out A", "Out B", "Out C"}));
    EXPECT_EQ(page.ChannelList()->count(), 16);
    EXPECT_EQ(page.ChannelList()->itemText(15), QStringLiteral("16"));
    EXPECT_EQ(page.ChannelList()->currentText(), QStringLiteral("1"));
    EXPECT_EQ(page.InputList()->currentIndex(), 0);
    EXPECT_EQ(page.OutputList()->currentIndex(), 0);
    EXPECT_EQ(page.PacketDelayField()->text(), QStringLiteral("0"));
    EXPECT_EQ(page.UpdateFrequencyField()->text(), QStringLiteral("5"));

    page.OnOk();
    EXPECT_EQ(home.RawValue("1.0", "midi_D50Channel"), QStringLiteral("1"));
    EXPECT_EQ(home.RawValue("1.0", "midi_InDevice"), QStringLiteral("0"));
    EXPECT_EQ(home.RawValue("1.0", "midi_OutDevice"), QStringLiteral("0"));
    EXPECT_EQ(home.RawValue("1.0", "midi_IpDelay"), QStringLiteral("0"));
    EXPECT_EQ(home.RawValue("1.9", "midi_UpdateFrequency"), QStringLiteral("5"));
}

TEST_F(ConfigMidiTest, StoredValuesArePreselected) {
    Settings::Set_midi_D50Channel(16);
    Settings::Set_midi_InDevice(1);
    Settings::Set_midi_OutDevice(2);
    Settings::Set_midi_IpDelay(20);
    Settings::Set_midi_UpdateFrequency(10);
    Config_Midi page(engine, backend);
    EXPECT_EQ(page.ChannelList()->currentText(), QStringLiteral("16"));
    EXPECT_EQ(page.InputList()->currentText(), QStringLiteral("In B"));
    EXPECT_EQ(page.OutputList()->currentText(), QStringLiteral("Out C"));
    EXPECT_EQ(page.PacketDelayField()->text(), QStringLiteral("20"));
    EXPECT_EQ(page.UpdateFrequencyField()->text(), QStringLiteral("10"));
}

TEST_F(ConfigMidiTest, TransferIsOneWayUntilHandshakeIsChosenAndOkStoresIt) {
    {
        Config_Midi page(engine, backend);
        EXPECT_EQ(Entries(page.TransferList()), (QStringList{"One way", "Handshake"}));
        EXPECT_EQ(page.TransferList()->currentIndex(), 0);
        page.TransferList()->setCurrentIndex(1);
        EXPECT_FALSE(Settings::midi_Handshake()); // only OK stores it
        page.OnOk();
        EXPECT_EQ(home.RawValue("1.0", "midi_Handshake"), QStringLiteral("1"));
    }
    Config_Midi page(engine, backend);
    EXPECT_EQ(page.TransferList()->currentText(), QStringLiteral("Handshake"));
    page.TransferList()->setCurrentIndex(0);
    page.OnOk();
    EXPECT_FALSE(Settings::midi_Handshake());
}

TEST_F(ConfigMidiTest, TypedNumbersAreReadAsPercentDAndTheFrequencyIsLimited) {
    struct Case {
        const char* delay;
        const char* frequency;
        int storedDelay;
        int storedFrequency;
    };
    // Before each row the store holds a delay of 7 and a frequency of 3.
    const Case cases[] = {
        {"0", "25", 0, 10},      {"15ms", "0", 15, 1}, {"-5", "-3", -5, 1},
        {" 12", "10Hz", 12, 10}, {"ms", "", 7, 3},     {"", "fast", 7, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.delay) + " / " + c.frequency);
        Settings::Set_midi_IpDelay(7);
        Settings::Set_midi_UpdateFrequency(3);
        Config_Midi page(engine, backend);
        page.PacketDelayField()->setText(QString::fromLatin1(c.delay));
        page.UpdateFrequencyField()->setText(QString::fromLatin1(c.frequency));
        page.OnOk();
        EXPECT_EQ(Settings::midi_IpDelay(), c.storedDelay);
        EXPECT_EQ(Settings::midi_UpdateFrequency(), c.storedFrequency);
    }
}

TEST_F(ConfigMidiTest, ChannelIsTheListPositionPlusOne) {
    Config_Midi page(engine, backend);
    page.ChannelList()->setCurrentIndex(9);
    page.OnOk();
    EXPECT_EQ(Settings::midi_D50Channel(), 10);
}

TEST_F(ConfigMidiTest, StoredChannelOutsideTheRangeLeavesNoSelectionAndIsNotOverwritten) {
    for (int stored : {0, 17, -1}) {
        SCOPED_TRACE(stored);
        Settings::Set_midi_D50Channel(stored);
        Config_Midi page(engine, backend);
        EXPECT_EQ(page.ChannelList()->currentIndex(), -1);
        page.OnOk();
        EXPECT_EQ(Settings::midi_D50Channel(), stored);
    }
}

TEST_F(ConfigMidiTest, MissingDevicesLeaveTheListsWithoutSelectionAndOkStoresMinusOne) {
    Settings::Set_midi_OutDevice(5); // a device that has since gone
    backend.SetInputDevices({});
    Config_Midi page(engine, backend);
    EXPECT_EQ(page.InputList()->count(), 0);
    EXPECT_EQ(page.OutputList()->currentIndex(), -1);
    page.OnOk();
    EXPECT_EQ(Settings::midi_InDevice(), -1);
    EXPECT_EQ(Settings::midi_OutDevice(), -1);
}

TEST_F(ConfigMidiTest, DeviceChangeIsStoredAndReopensTheEngineAtOnce) {
    engine.Open();
    ASSERT_EQ(backend.OpenedInputDevice(), 0);
    Config_Midi page(engine, backend);

    page.InputList()->setCurrentIndex(1);
    EXPECT_EQ(Settings::midi_InDevice(), 1);
    EXPECT_EQ(backend.OpenedInputDevice(), 1);
    EXPECT_EQ(backend.OpenedOutputDevice(), 0);

    page.OutputList()->setCurrentIndex(2);
    EXPECT_EQ(Settings::midi_OutDevice(), 2);
    EXPECT_EQ(backend.OpenedOutputDevice(), 2);
    EXPECT_EQ(backend.OpenedInputDevice(), 1);
    EXPECT_TRUE(engineErrors.isEmpty());
}

TEST_F(ConfigMidiTest, AChosenPortIsFoundByItsNameWhenTheListMoved) {
    {
        Config_Midi page(engine, backend);
        page.InputList()->setCurrentIndex(1);
        page.OutputList()->setCurrentIndex(2);
    }
    EXPECT_EQ(home.RawValue("1.0", "midi_InDeviceName"), QStringLiteral("In B"));
    EXPECT_EQ(home.RawValue("1.0", "midi_OutDeviceName"), QStringLiteral("Out C"));

    // Another client came before the input; the output's interface is unplugged.
    backend.SetInputDevices({"Synth", "In A", "In B"});
    backend.SetOutputDevices({"Out A", "Out B", "Out D"});
    Config_Midi page(engine, backend);
    EXPECT_EQ(page.InputList()->currentText(), QStringLiteral("In B"));
    EXPECT_EQ(page.OutputList()->currentText(), QStringLiteral("Out D"));
    page.OnOk();
    EXPECT_EQ(Settings::midi_InDevice(), 2);
    EXPECT_EQ(Settings::midi_InDeviceName(), QStringLiteral("In B"));
    // OK for another page's sake hands the missing port's place to no other port.
    EXPECT_EQ(Settings::midi_OutDevice(), 2);
    EXPECT_EQ(Settings::midi_OutDeviceName(), QStringLiteral("Out C"));
}

TEST_F(ConfigMidiTest, DeviceThatFailsToOpenIsReportedByTheEngineAndStaysChosen) {
    engine.Open();
    Config_Midi page(engine, backend);
    backend.SetFailOpenInput(true);
    page.InputList()->setCurrentIndex(1);
    EXPECT_EQ(engineErrors, QStringList{"Could not open MIDI for input"});
    EXPECT_EQ(page.InputList()->currentIndex(), 1);
    EXPECT_EQ(Settings::midi_InDevice(), 1);
}

} // namespace
