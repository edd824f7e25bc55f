#pragma once
// One sub-command of vexal-cli. Each command lives in its own <name>_command.cpp, is declared in
// cli_commands.h and listed once in command_table.cpp; RunCli finds it by name, parses its
// arguments against what it takes and runs it. A group of actions (library) lists its actions,
// each a command of its own; the first argument that is not an option names the action.

#include "tools/cli/cli_options.h"

#include <ostream>
#include <span>
#include <stdexcept>
#include <string>

// The exit status of vexal-cli, the same for every command.
enum CliExit : int {
    kExitOk = 0,
    kExitFaults = 1,    // the command ran and found faults (check)
    kExitRefused = 2,   // bad usage, an input of unexpected format, a refused output or upload
    kExitFileError = 3, // a file, or the settings, could not be read or written
    kExitMidi = 4,      // a MIDI device did not open, or a transfer did not go through
};

// Where a command writes: its results to out, its one-line errors to err.
struct CliStreams {
    std::ostream& out;
    std::ostream& err;
};

// Thrown by a command to end with one line on the error stream and the given exit status.
class CliError : public std::runtime_error {
public:
    CliError(CliExit exitCode, const std::string& message)
        : std::runtime_error(message), m_exitCode(exitCode) {}
    CliExit ExitCode() const { return m_exitCode; }

private:
    CliExit m_exitCode;
};

struct CliCommand {
    const char* name;       // as typed: "list"
    const char* positional; // the arguments it needs, all of them, for the usage: "BANK SLOT OUT"
    unsigned options;       // the CliOption flags it takes
    const char* summary;    // one line for the usage text
    int (*run)(const CliArguments& arguments, CliStreams& streams); // null for a group
    // The actions of a group, in the order the usage shows them; its own options (options) may
    // stand before the action and go with every action.
    std::span<const CliCommand* const> actions{};
};
