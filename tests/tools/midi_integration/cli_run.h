#pragma once
// vexal-cli as a child process, for the tests that drive it over JACK: what it printed and how
// it ended.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <chrono>
#include <string>

struct CliResult {
    int exitCode = -1; // -1 when it crashed or had to be killed
    std::string out;
    std::string err;
};

// Starts vexal-cli with the arguments; false when it did not start within 10 s.
bool StartCli(QProcess& process, const QStringList& arguments,
              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// Waits for a started run to end, killing it after the timeout (noted in err).
CliResult FinishCli(QProcess& process,
                    std::chrono::milliseconds timeout = std::chrono::seconds(120));

// StartCli and FinishCli.
CliResult RunCli(const QStringList& arguments,
                 const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
