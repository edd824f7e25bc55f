#include "config/config_midi.h"

#include "config/combo_selection.h"
#include "config/find_d50_dialog.h"
#include "config/scan_decimal.h"
#include "midi/backends/midi_backend.h"
#include "midi/midi_engine.h"
#include "settings/settings.h"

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

void FillDevices(QComboBox* list, const std::vector<std::string>& names, int selected) {
    for (const std::string& name : names)
        list->addItem(QString::fromStdString(name));
    SelectEntry(list, selected);
}

} // namespace

Config_Midi::Config_Midi(MidiEngine& engine, MidiBackend& backend,
                         D50Finder::BackendFactory probeFactory, QWidget* parent)
    : ConfigPage(parent), m_engine(engine), m_probeFactory(std::move(probeFactory)),
      m_inputList(new QComboBox(this)), m_outputList(new QComboBox(this)),
      m_channelList(new QComboBox(this)), m_packetDelay(new QLineEdit(this)),
      m_updateFrequency(new QLineEdit(this)), m_transferList(new QComboBox(this)),
      m_findButton(new QPushButton(QStringLiteral("Find D50..."), this)) {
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
    layout->setColumnStretch(5, 1);
    layout->setRowStretch(8, 1);
    m_packetDelay->setMaximumWidth(
        m_packetDelay->fontMetrics().horizontalAdvance(QLatin1Char('0')) * kNumberFieldDigits);
    m_updateFrequency->setMaximumWidth(m_packetDelay->maximumWidth());

    for (int channel = 1; channel <= kChannels; ++channel)
        m_channelList->addItem(QString::number(channel));
    m_channelList->setMaxVisibleItems(kChannels);
    SelectEntry(m_channelList, Settings::midi_D50Channel() - 1);

    FillDevices(m_inputList, backend.InputDevices(), Settings::midi_InDevice());
    FillDevices(m_outputList, backend.OutputDevices(), Settings::midi_OutDevice());

    m_packetDelay->setText(QString::number(Settings::midi_IpDelay()));
    m_updateFrequency->setText(QString::number(Settings::midi_UpdateFrequency()));
    m_transferList->addItem(QStringLiteral("One way"));
    m_transferList->addItem(QStringLiteral("Handshake"));
    m_transferList->setCurrentIndex(Settings::midi_Handshake() ? 1 : 0);

    m_findButton->setEnabled(static_cast<bool>(m_probeFactory));
    m_findButton->setToolTip(
        QStringLiteral("Searches every MIDI port for the D50 and sets the ports and channel"));
    connect(m_findButton, &QPushButton::clicked, this, &Config_Midi::FindD50);

    // Connected only now, so that filling and preselecting the lists reopens nothing.
    connect(m_inputList, &QComboBox::currentIndexChanged, this, [this](int index) {
        Settings::Set_midi_InDevice(index);
        Reopen();
    });
    connect(m_outputList, &QComboBox::currentIndexChanged, this, [this](int index) {
        Settings::Set_midi_OutDevice(index);
        Reopen();
    });
}

void Config_Midi::Reopen() {
    // Both devices go and come back: the engine opens exactly what the settings name, and
    // reports its own failures.
    m_engine.Close();
    m_engine.Open();
}

void Config_Midi::FindD50() {
    // The search opens every port itself; the engine's own stay closed meanwhile, so that no
    // transfer or note of ours mixes with the requests.
    m_engine.Close();
    FindD50Dialog dialog(m_probeFactory, this);
    dialog.Start();
    dialog.exec();
    if (dialog.Applied())
        ShowApplied(*dialog.Applied());
    m_engine.Open();
}

void Config_Midi::ShowApplied(const FoundD50& found) {
    // The settings are stored already; the lists only follow them, without reopening.
    const QSignalBlocker blockInput(m_inputList);
    const QSignalBlocker blockOutput(m_outputList);
    SelectEntry(m_inputList, found.input);
    SelectEntry(m_outputList, found.output);
    SelectEntry(m_channelList, found.Channel() - 1);
}

void Config_Midi::OnOk() {
    Settings::Set_midi_InDevice(m_inputList->currentIndex());
    Settings::Set_midi_OutDevice(m_outputList->currentIndex());
    // A stored channel outside 1..16 leaves the list without a selection; then the stored
    // value stays as it is rather than becoming a channel the D50 does not have.
    if (m_channelList->currentIndex() >= 0)
        Settings::Set_midi_D50Channel(m_channelList->currentIndex() + 1);

    // Text without any number keeps the previous value: nothing undefined is ever stored.
    if (const auto delay = ScanDecimal(m_packetDelay->text()))
        Settings::Set_midi_IpDelay(*delay);
    if (const auto frequency = ScanDecimal(m_updateFrequency->text()))
        Settings::Set_midi_UpdateFrequency(
            std::clamp(*frequency, kLowestFrequency, kHighestFrequency));
    Settings::Set_midi_Handshake(m_transferList->currentIndex() == 1);
}
