#include "midi/backends/rtmidi/rtmidi_backend.h"
#include "midi/port_choice.h"
#include "settings/settings.h"
#include "tools/cli/cli_commands.h"

#include <string>
#include <vector>

namespace {

// The port marked is the one MIDI commands open: found by its stored name when the list moved.
void ListDevices(std::ostream& out, const char* heading, const char* setting, int configured,
                 const std::string& configuredName, const std::vector<std::string>& names) {
    out << heading << " (" << setting << " = " << configured << "):\n";
    if (names.empty()) {
        out << "  none\n";
    }
    const int opened = FindPort(names, configured, configuredName);
    for (std::size_t i = 0; i < names.size(); ++i) {
        out << (static_cast<int>(i) == opened ? "* " : "  ") << i << "  " << names[i] << '\n';
    }
}

// The device numbers as the configuration dialog offers them: the numbers --in, --out,
// midi_InDevice and midi_OutDevice mean. The configured ones are marked with "*".
int RunPorts(const CliArguments&, CliStreams& streams) {
    RtMidiBackend backend;
    ListDevices(streams.out, "MIDI input devices", SettingKeys::midi_InDevice.name,
                Settings::midi_InDevice(), Settings::midi_InDeviceName().toStdString(),
                backend.InputDevices());
    ListDevices(streams.out, "MIDI output devices", SettingKeys::midi_OutDevice.name,
                Settings::midi_OutDevice(), Settings::midi_OutDeviceName().toStdString(),
                backend.OutputDevices());
    return kExitOk;
}

} // namespace

extern const CliCommand kPortsCommand = {
    "ports", "", 0, "list the MIDI input and output devices by number", RunPorts,
};
