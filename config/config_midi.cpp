#include "config/config_midi.h"

#include "config/combo_selection.h"
#include "config/find_d50_dialog.h"
#include "config/scan_decimal.h"
#include "midi/backends/midi_backend.h"
#include "midi/midi_engine.h"
#include "midi/port_choice.h"
#include "settings/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace {

constexpr int kChannels = 16;
constexpr int kNumberFieldDigits = 8;
// The streaming period is 1000 / frequency ms: between a second and 100 ms, never a division
// by zero.
constexpr int kLowestFrequency = 1;
constexpr int kHighestFrequency = 10;

// The stored port where it stands now: found by its name when other ports came or went.
void FillDevices(QComboBox* list, const std::vector<std::string>& names, int position,
                 const QString& portName) {
    for (const std::string& name : names) {
        list->addItem(QString::fromStdString(name));
    }
    SelectEntry(list, FindPort(names, position, portName.toStdString()));
}

// The name to store with the list's choice. A stored name that no port bears now (its interface
// is unplugged) stays while the choice is still the stored position, so that OK on another page
// does not hand the D50's place to whatever port stands there meanwhile.
QString NameToStore(const QComboBox* list, int storedPosition, const QString& storedName) {
    const bool gone = !storedName.isEmpty() && list->findText(storedName, Qt::MatchExactly) < 0;
    return gone && list->currentIndex() == storedPosition ? storedName : list->currentText();
}

} // namespace

Config_Midi::Config_Midi(MidiEngine& engine, MidiBackend& backend,
                         D50Finder::BackendFactory probeFactory, QWidget* parent)
    : ConfigPage(parent), m_engine(engine), m_probeFactory(std::move(probeFactory)),
      m_inputList(new QComboBox(this)), m_outputList(new QComboBox(this)),
      m_channelList(new QComboBox(this)), m_packetDelay(new QLineEdit(this)),
      m_updateFrequency(new QLineEdit(this)), m_transferList(new QComboBox(this)),
      m_findButton(new QPushButton(QStringLiteral("Find D50..."), this)),
      m_withoutInstrument(new QCheckBox(
          QStringLiteral("Work without an instrument (a simulated D50 answers)"), this)) {
    setWindowTitle(QStringLiteral("MIDI"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Input:"), this), 0, 0, 1, 6);
    layout->addWidget(m_inputList, 1, 0, 1, 6);
    layout->addWidget(new QLabel(QStringLiteral("Output:"), this), 2, 0, 1, 6);
    layout->addWidget(m_outputList, 3, 0, 1, 6);
    layout->addWidget(new QLabel(QStringLiteral("D50 Channel:"), this), 4, 0);
    layout->addWidget(m_channelList, 5, 0);
    layout->addWidget(new QLabel(QStringLiteral("Packet Delay:"), this), 4, 1, 1, 2);
    layout->addWidget(m_packetDelay, 5, 1);
    layout->addWidget(new QLabel(QStringLiteral("ms"), this), 5, 2);
    layout->addWidget(new QLabel(QStringLiteral("Update Frequency:"), this), 4, 3, 1, 2);
    layout->addWidget(m_updateFrequency, 5, 3);
    layout->addWidget(new QLabel(QStringLiteral("Hz"), this), 5, 4);
    layout->addWidget(new QLabel(QStringLiteral("Transfer:"), this), 6, 0);
    layout->addWidget(m_transferList, 6, 1, 1, 4);
    layout->addWidget(m_findButton, 7, 0, 1, 2, Qt::AlignLeft);
    layout->addWidget(m_withoutInstrument, 8, 0, 1, 6);
    layout->setColumnStretch(5, 1);
    layout->setRowStretch(9, 1);
    m_packetDelay->setMaximumWidth(
        m_packetDelay->fontMetrics().horizontalAdvance(QLatin1Char('0')) * kNumberFieldDigits);
    m_updateFrequency->setMaximumWidth(m_packetDelay->maximumWidth());

    for (int channel = 1; channel <= kChannels; ++channel) {
        m_channelList->addItem(QString::number(channel));
    }
    m_channelList->setMaxVisibleItems(kChannels);
    SelectEntry(m_channelList, Settings::midi_D50Channel() - 1);

    FillDevices(m_inputList, backend.InputDevices(), Settings::midi_InDevice(),
                Settings::midi_InDeviceName());
    FillDevices(m_outputList, backend.OutputDevices(), Settings::midi_OutDevice(),
                Settings::midi_OutDeviceName());

    m_packetDelay->setText(QString::number(Settings::midi_IpDelay()));
    m_updateFrequency->setText(QString::number(Settings::midi_UpdateFrequency()));
    m_transferList->addItem(QStringLiteral("One way"));
    m_transferList->addItem(QStringLiteral("Handshake"));
    m_transferList->setCurrentIndex(Settings::midi_Handshake() ? 1 : 0);

    m_findButton->setEnabled(static_cast<bool>(m_probeFactory));
    m_findButton->setToolTip(
        QStringLiteral("Searches every MIDI port for the D50 and sets the ports and channel"));
    connect(m_findButton, &QPushButton::clicked, this, &Config_Midi::FindD50);

    m_withoutInstrument->setChecked(Settings::midi_Simulated());

    // Connected only now, so that filling and preselecting the lists reopens nothing.
    connect(m_inputList, &QComboBox::currentIndexChanged, this, [this](int index) {
        Settings::Set_midi_InDeviceAndName(index, m_inputList->itemText(index));
        ShowWithoutInstrument();
        Reopen();
    });
    connect(m_outputList, &QComboBox::currentIndexChanged, this, [this](int index) {
        Settings::Set_midi_OutDeviceAndName(index, m_outputList->itemText(index));
        ShowWithoutInstrument();
        Reopen();
    });
    connect(m_withoutInstrument, &QCheckBox::toggled, this, [this](bool without) {
        Settings::Set_midi_Simulated(without);
        Reopen();
    });
}

void Config_Midi::Reopen() {
    // Both devices go and come back: the engine opens exactly what the settings name, and
    // reports its own failures.
    m_engine.Close();
    m_engine.Open();
}

void Config_Midi::ShowWithoutInstrument() {
    const QSignalBlocker block(m_withoutInstrument);
    m_withoutInstrument->setChecked(Settings::midi_Simulated());
}

void Config_Midi::FindD50() {
    // The search opens every port itself; the engine's own stay closed meanwhile, so that no
    // transfer or note of ours mixes with the requests.
    m_engine.Close();
    const int delayBefore = Settings::midi_IpDelay();
    FindD50Dialog dialog(m_probeFactory, this);
    dialog.Start();
    dialog.exec();
    if (dialog.Applied()) {
        ShowApplied(*dialog.Applied());
    }
    // Test Transfers stored a packet delay: the field shows it, so that OK keeps it.
    if (Settings::midi_IpDelay() != delayBefore) {
        m_packetDelay->setText(QString::number(Settings::midi_IpDelay()));
    }
    m_engine.Open();
}

void Config_Midi::ShowApplied(const FoundD50& found) {
    // The settings are stored already; the lists only follow them, without reopening.
    const QSignalBlocker blockInput(m_inputList);
    const QSignalBlocker blockOutput(m_outputList);
    SelectEntry(m_inputList, found.input);
    SelectEntry(m_outputList, found.output);
    SelectEntry(m_channelList, found.Channel() - 1);
    ShowWithoutInstrument();
}

void Config_Midi::OnOk() {
    Settings::Set_midi_InDeviceAndName(
        m_inputList->currentIndex(),
        NameToStore(m_inputList, Settings::midi_InDevice(), Settings::midi_InDeviceName()));
    Settings::Set_midi_OutDeviceAndName(
        m_outputList->currentIndex(),
        NameToStore(m_outputList, Settings::midi_OutDevice(), Settings::midi_OutDeviceName()));
    // Storing the devices counts as choosing them, which ends working without an instrument;
    // the box says whether the user still wants that.
    if (m_withoutInstrument->isChecked()) {
        Settings::Set_midi_Simulated(true);
    }
    // A stored channel outside 1..16 leaves the list without a selection; then the stored
    // value stays as it is rather than becoming a channel the D50 does not have.
    if (m_channelList->currentIndex() >= 0) {
        Settings::Set_midi_D50Channel(m_channelList->currentIndex() + 1);
    }

    // Text without any number keeps the previous value: nothing undefined is ever stored.
    if (const auto delay = ScanDecimal(m_packetDelay->text())) {
        Settings::Set_midi_IpDelay(*delay);
    }
    if (const auto frequency = ScanDecimal(m_updateFrequency->text())) {
        Settings::Set_midi_UpdateFrequency(
            std::clamp(*frequency, kLowestFrequency, kHighestFrequency));
    }
    Settings::Set_midi_Handshake(m_transferList->currentIndex() == 1);
}
