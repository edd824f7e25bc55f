#include "tools/cli/cli_settings_watch.h"

#include "settings/settings.h"
#include "tools/cli/cli_command.h"

#include <atomic>
#include <mutex>
#include <string>

namespace {

std::atomic<bool> g_failed{false};
std::mutex g_streamMutex;
std::ostream* g_stream = nullptr; // guarded by g_streamMutex

void Report(const QString& message) {
    if (g_failed.exchange(true)) {
        return;
    }
    const std::lock_guard lock(g_streamMutex);
    if (g_stream != nullptr) {
        *g_stream << message.toStdString() << '\n' << std::flush;
    }
}

} // namespace

CliSettingsWatch::CliSettingsWatch(std::ostream& err) {
    {
        const std::lock_guard lock(g_streamMutex);
        g_stream = &err;
    }
    g_failed = false;
    Settings::SetErrorReporter(Report);
}

CliSettingsWatch::~CliSettingsWatch() {
    Settings::SetErrorReporter(nullptr);
    const std::lock_guard lock(g_streamMutex);
    g_stream = nullptr;
}

bool SettingsFailed() {
    return g_failed;
}

void ThrowIfSettingsFailed() {
    if (SettingsFailed()) {
        throw CliError(kExitFileError, std::string("vexal-cli: ") + kSettingsFailedLine +
                                           "; nothing written or sent");
    }
}
