#include "bench/tools/jack_server_process.h"

#include "midi/backends/rtmidi/midi_systems.h"
#include "sim/d50sim_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace {

bool Exited(pid_t pid) {
    int status = 0;
    const pid_t result = ::waitpid(pid, &status, WNOHANG);
    return result == pid || (result < 0 && errno == ECHILD);
}

} // namespace

JackServerProcess::JackServerProcess(const std::string& name) {
    ::setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
    ::setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> words{"jackd", "-n", name, "-d", "dummy", "-r", "48000", "-p", "256"};
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const int spawned = ::posix_spawnp(&m_pid, "jackd", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        m_pid = -1;
        m_error = std::string("cannot start jackd: ") + std::strerror(spawned);
        return;
    }
    m_running = Eventually([this] { return midi_systems::JackServerRunning() || Exited(m_pid); },
                           std::chrono::seconds(30), std::chrono::milliseconds(50));
    m_running = m_running && midi_systems::JackServerRunning();
    if (!m_running) {
        m_error = "jackd did not come up under the name " + name;
    }
}

JackServerProcess::~JackServerProcess() {
    if (m_pid <= 0) {
        return;
    }
    ::kill(m_pid, SIGTERM);
    if (!Eventually([this] { return Exited(m_pid); }, std::chrono::seconds(10))) {
        ::kill(m_pid, SIGKILL);
        Eventually([this] { return Exited(m_pid); }, std::chrono::seconds(10));
    }
}
