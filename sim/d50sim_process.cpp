#include "sim/d50sim_process.h"

#include "codec/d50_memory.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

extern char** environ;

namespace {

// A child that died must not take the test with it through SIGPIPE on its stdin.
void IgnoreSigpipe() {
    static const bool done = [] {
        ::signal(SIGPIPE, SIG_IGN);
        return true;
    }();
    (void)done;
}

bool WaitExit(pid_t pid, std::chrono::milliseconds timeout) {
    return Eventually(
        [pid] {
            int status = 0;
            const pid_t result = ::waitpid(pid, &status, WNOHANG);
            return result == pid || (result < 0 && errno == ECHILD);
        },
        timeout);
}

} // namespace

D50SimProcess::D50SimProcess(const std::string& programPath,
                             const std::vector<std::string>& arguments,
                             std::chrono::milliseconds readyTimeout) {
    IgnoreSigpipe();
    int toChild[2];
    int fromChild[2];
    if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) {
        m_startError = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);

    std::vector<std::string> argvText{programPath};
    argvText.insert(argvText.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : argvText) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);

    const int spawned =
        ::posix_spawn(&m_pid, programPath.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    m_toChild = toChild[1];
    m_fromChild = fromChild[0];
    if (spawned != 0) {
        m_pid = -1;
        m_startError = "cannot start " + programPath + ": " + std::strerror(spawned);
        return;
    }

    std::string line;
    while (ReadLine(line, readyTimeout)) {
        if (line.rfind("ready", 0) == 0) {
            m_ready = true;
            return;
        }
        m_startError += line + "\n";
    }
    m_startError += "no \"ready\" from d50sim (its errors are on stderr)";
}

D50SimProcess::~D50SimProcess() {
    if (m_pid > 0) {
        if (m_ready) {
            Command("quit", std::chrono::seconds(5));
        }
        ::close(m_toChild);
        m_toChild = -1;
        if (!WaitExit(m_pid, std::chrono::seconds(10))) {
            ::kill(m_pid, SIGKILL);
            WaitExit(m_pid, std::chrono::seconds(10));
        }
    }
    if (m_toChild >= 0) {
        ::close(m_toChild);
    }
    if (m_fromChild >= 0) {
        ::close(m_fromChild);
    }
}

bool D50SimProcess::ReadLine(std::string& line, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const std::size_t end = m_buffer.find('\n');
        if (end != std::string::npos) {
            line = m_buffer.substr(0, end);
            m_buffer.erase(0, end + 1);
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || m_fromChild < 0) {
            return false;
        }
        pollfd pfd{m_fromChild, POLLIN, 0};
        const int ready = ::poll(&pfd, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return false;
        }
        char chunk[65536];
        const ssize_t got = ::read(m_fromChild, chunk, sizeof chunk);
        if (got <= 0) {
            return false;
        }
        m_buffer.append(chunk, static_cast<std::size_t>(got));
    }
}

std::string D50SimProcess::Command(const std::string& line, std::chrono::milliseconds timeout) {
    if (m_toChild < 0) {
        return "eof";
    }
    const std::string text = line + "\n";
    if (::write(m_toChild, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        return "eof";
    }
    std::string answer;
    return ReadLine(answer, timeout) ? answer : "timeout";
}

std::map<std::string, std::string> D50SimProcess::State() {
    std::map<std::string, std::string> state;
    std::istringstream words(Command("state"));
    std::string word;
    while (words >> word) {
        const std::size_t equals = word.find('=');
        if (equals != std::string::npos) {
            state[word.substr(0, equals)] = word.substr(equals + 1);
        }
    }
    return state;
}

int D50SimProcess::Counter(const std::string& key) {
    const auto state = State();
    const auto found = state.find(key);
    return found == state.end() ? -1 : std::stoi(found->second);
}

std::vector<std::uint8_t> D50SimProcess::Patch() {
    const std::string answer = Command("patch");
    if (answer.rfind("ok ", 0) != 0 || answer.size() != 3 + kPatchSize * 2) {
        return {};
    }
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 3; i + 1 < answer.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(answer.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}
