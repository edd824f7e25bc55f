#pragma once
// Settings failures during one run of vexal-cli. A setting that could not be read or stored
// gives a stand-in value (a channel of -1 writes device ID 00), so a run that met one must not
// keep or send anything made with it, nor end as a success.

#include <ostream>

class CliSettingsWatch {
public:
    // Until destroyed, the first "Error Opening Registry Key!" of the run goes to err (repeats
    // are dropped: a MIDI thread may meet the same failure many times) and the run is marked.
    explicit CliSettingsWatch(std::ostream& err);
    ~CliSettingsWatch();
    CliSettingsWatch(const CliSettingsWatch&) = delete;
    CliSettingsWatch& operator=(const CliSettingsWatch&) = delete;
};

// What a run that met a settings failure says after the failure's own sentence, when it ends.
inline constexpr const char* kSettingsFailedLine =
    "a setting could not be read or stored (Vexal.ini)";

// Whether a settings failure was reported since the watch began; any thread.
bool SettingsFailed();

// Throws CliError (kExitFileError) when SettingsFailed(): called before a command writes a file
// or sends anything.
void ThrowIfSettingsFailed();
