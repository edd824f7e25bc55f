#include "midi/settings_feed/midi_settings_feed.h"

#include "settings/settings.h"

#include <QString>

#include <array>
#include <utility>

namespace {

// Each setting the engine runs on, and how to read it into the options: a stored value is read
// again alone, since a read of a missing value also stores its default.
using Reader = void (*)(MidiOptions&);
const std::array<std::pair<QLatin1String, Reader>, 12> kReaders{{
    {QLatin1String("midi_InDevice"),
     [](MidiOptions& o) {
         o.inputDevice = Settings::midi_InDevice();
         o.inputDeviceName = Settings::midi_InDeviceName().toStdString();
         o.controllersOnD50Input = Settings::ctl_InDevice() == o.inputDevice;
     }},
    {QLatin1String("ctl_InDevice"),
     [](MidiOptions& o) { o.controllersOnD50Input = Settings::ctl_InDevice() == o.inputDevice; }},
    {QLatin1String("rctrl_FollowProgram"),
     [](MidiOptions& o) { o.followProgramChange = Settings::rctrl_FollowProgram(); }},
    {QLatin1String("midi_OutDevice"),
     [](MidiOptions& o) {
         o.outputDevice = Settings::midi_OutDevice();
         o.outputDeviceName = Settings::midi_OutDeviceName().toStdString();
     }},
    {QLatin1String("midi_D50Channel"),
     [](MidiOptions& o) { o.d50Channel = Settings::midi_D50Channel(); }},
    {QLatin1String("midi_IpDelay"),
     [](MidiOptions& o) { o.packetDelayMs = Settings::midi_IpDelay(); }},
    {QLatin1String("midi_UpdateFrequency"),
     [](MidiOptions& o) { o.updateFrequency = Settings::midi_UpdateFrequency(); }},
    {QLatin1String("rctrl_Toggle"),
     [](MidiOptions& o) { o.remoteKeys.toggle = Settings::rctrl_Toggle(); }},
    {QLatin1String("rctrl_PatchUp"),
     [](MidiOptions& o) { o.remoteKeys.patchUp = Settings::rctrl_PatchUp(); }},
    {QLatin1String("rctrl_PatchDown"),
     [](MidiOptions& o) { o.remoteKeys.patchDown = Settings::rctrl_PatchDown(); }},
    {QLatin1String("rctrl_BankUp"),
     [](MidiOptions& o) { o.remoteKeys.bankUp = Settings::rctrl_BankUp(); }},
    {QLatin1String("rctrl_BankDown"),
     [](MidiOptions& o) { o.remoteKeys.bankDown = Settings::rctrl_BankDown(); }},
}};

} // namespace

MidiOptions ReadMidiOptions() {
    MidiOptions options;
    for (const auto& [name, read] : kReaders)
        read(options);
    return options;
}

MidiSettingsFeed::MidiSettingsFeed(MidiEngine& engine, Start start)
    : m_engine(engine),
      m_listener(Settings::AddChangeListener([this](const QString& name) { OnStored(name); })) {
    if (start == Start::ReadStore)
        m_engine.ApplyOptions(ReadMidiOptions());
}

MidiSettingsFeed::~MidiSettingsFeed() {
    Settings::RemoveChangeListener(m_listener);
}

void MidiSettingsFeed::OnStored(const QString& name) {
    for (const auto& [setting, read] : kReaders) {
        if (name != setting)
            continue;
        std::lock_guard lock(m_mutex);
        MidiOptions options = m_engine.Options();
        read(options);
        m_engine.ApplyOptions(options);
        return;
    }
}
