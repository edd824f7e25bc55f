#include "app/simulator_stdin.h"

#include "sim/simulator_console.h"

#include <QSocketNotifier>

#include <cstdio>
#include <string>
#include <unistd.h>

SimulatorStdin::SimulatorStdin(SimulatedD50& d50)
    : m_console(std::make_unique<SimulatorConsole>(d50)),
      m_notifier(std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read)) {
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &SimulatorStdin::OnReadable);
}

SimulatorStdin::~SimulatorStdin() = default;

void SimulatorStdin::OnReadable() {
    char chunk[512];
    const ssize_t count = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (count <= 0) {
        // End of input (or /dev/null): stop watching, or the notifier would fire forever.
        m_notifier->setEnabled(false);
        return;
    }
    m_pending.append(chunk, static_cast<std::size_t>(count));
    for (std::size_t end = m_pending.find('\n'); end != std::string::npos;
         end = m_pending.find('\n')) {
        const std::string line = m_pending.substr(0, end);
        m_pending.erase(0, end + 1);
        const std::string answer = m_console->Execute(line);
        std::fprintf(stdout, "%s\n", answer.c_str());
        std::fflush(stdout);
    }
}
