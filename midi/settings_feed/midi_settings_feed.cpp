#include "midi/settings_feed/midi_settings_feed.h"

#include "settings/controller_assignments.h"
#include "settings/settings.h"

#include <array>
#include <utility>

namespace {

// Each setting the engine runs on, and how to read it into the options: a stored value is read
// again alone, since a read of a missing value also stores its default.
using Reader = void (*)(MidiOptions&);
const std::array<std::pair<const SettingKey*, Reader>, 12> kReaders{{
    {&SettingKeys::midi_InDevice,
     [](MidiOptions& o) {
         o.inputDevice = Settings::midi_InDevice();
         o.inputDeviceName = Settings::midi_InDeviceName().toStdString();
         o.controllersOnD50Input = Settings::ctl_InDevice() == o.inputDevice;
     }},
    {&SettingKeys::ctl_InDevice,
     [](MidiOptions& o) { o.controllersOnD50Input = Settings::ctl_InDevice() == o.inputDevice; }},
    {&SettingKeys::rctrl_FollowProgram,
     [](MidiOptions& o) { o.followProgramChange = Settings::rctrl_FollowProgram(); }},
    {&SettingKeys::midi_OutDevice,
     [](MidiOptions& o) {
         o.outputDevice = Settings::midi_OutDevice();
         o.outputDeviceName = Settings::midi_OutDeviceName().toStdString();
     }},
    {&SettingKeys::midi_D50Channel,
     [](MidiOptions& o) { o.d50Channel = Settings::midi_D50Channel(); }},
    {&SettingKeys::midi_IpDelay,
     [](MidiOptions& o) { o.packetDelayMs = Settings::midi_IpDelay(); }},
    {&SettingKeys::midi_UpdateFrequency,
     [](MidiOptions& o) { o.updateFrequency = Settings::midi_UpdateFrequency(); }},
    {&SettingKeys::rctrl_Toggle,
     [](MidiOptions& o) { o.remoteKeys.toggle = Settings::rctrl_Toggle(); }},
    {&SettingKeys::rctrl_PatchUp,
     [](MidiOptions& o) { o.remoteKeys.patchUp = Settings::rctrl_PatchUp(); }},
    {&SettingKeys::rctrl_PatchDown,
     [](MidiOptions& o) { o.remoteKeys.patchDown = Settings::rctrl_PatchDown(); }},
    {&SettingKeys::rctrl_BankUp,
     [](MidiOptions& o) { o.remoteKeys.bankUp = Settings::rctrl_BankUp(); }},
    {&SettingKeys::rctrl_BankDown,
     [](MidiOptions& o) { o.remoteKeys.bankDown = Settings::rctrl_BankDown(); }},
}};

} // namespace

MidiOptions ReadMidiOptions() {
    MidiOptions options;
    for (const auto& [name, read] : kReaders) {
        read(options);
    }
    return options;
}

MidiSettingsFeed::MidiSettingsFeed(MidiEngine& engine, Start start)
    : m_engine(engine),
      m_listener(Settings::AddChangeListener([this](const SettingKey& key) { OnStored(key); })) {
    if (start == Start::ReadStore) {
        m_engine.ApplyOptions(ReadMidiOptions());
        ApplyLearnedControllers();
    }
}

void MidiSettingsFeed::ApplyLearnedControllers() {
    std::vector<LearnedController> learned;
    for (const ControllerAssignment& assignment : ControllerAssignments::Read()) {
        learned.push_back({assignment.channel, assignment.controller});
    }
    m_engine.SetLearnedControllers(learned);
}

MidiSettingsFeed::~MidiSettingsFeed() {
    Settings::RemoveChangeListener(m_listener);
}

void MidiSettingsFeed::OnStored(const SettingKey& key) {
    // The assignments are stored together, and announced once, under their count.
    if (key == SettingKeys::ctl_Count) {
        ApplyLearnedControllers();
        return;
    }
    for (const auto& [setting, read] : kReaders) {
        if (key != *setting) {
            continue;
        }
        std::lock_guard lock(m_mutex);
        MidiOptions options = m_engine.Options();
        read(options);
        m_engine.ApplyOptions(options);
        return;
    }
}
