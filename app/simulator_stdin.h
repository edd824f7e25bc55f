#pragma once
// With the loopback backend, the simulated D50 takes the simulator's line commands on standard
// input and answers on standard output (dump, note on/off, state), so a person or a script can
// play the instrument's part while the GUI runs.

#include <QObject>

#include <memory>
#include <string>

class QSocketNotifier;
class SimulatedD50;
class SimulatorConsole;

class SimulatorStdin : public QObject {
    Q_OBJECT

public:
    explicit SimulatorStdin(SimulatedD50& d50);
    ~SimulatorStdin() override;

private:
    void OnReadable();

    std::unique_ptr<SimulatorConsole> m_console;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::string m_pending; // the start of a line not yet complete
};
