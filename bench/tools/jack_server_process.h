#pragma once
// A private JACK server for a benchmark: `jackd -n NAME -d dummy -r 48000 -p 256`, which needs
// no sound card. The process's JACK_DEFAULT_SERVER is pointed at it, so every JACK client made
// afterwards (RtMidi's, and the children's, which inherit the environment) uses it.

#include <sys/types.h>

#include <string>

class JackServerProcess {
public:
    explicit JackServerProcess(const std::string& name);
    ~JackServerProcess(); // stops the server
    JackServerProcess(const JackServerProcess&) = delete;
    JackServerProcess& operator=(const JackServerProcess&) = delete;

    bool IsRunning() const { return m_running; }
    const std::string& Error() const { return m_error; }

private:
    pid_t m_pid = -1;
    bool m_running = false;
    std::string m_error;
};
