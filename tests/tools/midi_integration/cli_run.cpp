#include "tests/tools/midi_integration/cli_run.h"

#include "tests/support/build_tree_path.h"

bool StartCli(QProcess& process, const QStringList& arguments,
              const QProcessEnvironment& environment) {
    constexpr int kStartTimeoutMs = 10000;
    process.setProcessEnvironment(environment);
    process.start(QString::fromStdString(InBuildTree(VEXAL_CLI_PATH)), arguments);
    return process.waitForStarted(kStartTimeoutMs);
}

CliResult FinishCli(QProcess& process, std::chrono::milliseconds timeout) {
    CliResult result;
    if (!process.waitForFinished(static_cast<int>(timeout.count()))) {
        process.kill();
        process.waitForFinished();
        result.err = "(killed: did not finish in time)\n";
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput().toStdString();
    result.err += process.readAllStandardError().toStdString();
    return result;
}

CliResult RunCli(const QStringList& arguments, const QProcessEnvironment& environment) {
    QProcess process;
    if (!StartCli(process, arguments, environment)) {
        return {-1, "", "(did not start)\n"};
    }
    return FinishCli(process);
}
