#pragma once

#include "tools/cli/cli_command.h"

#include <span>
#include <string>
#include <string_view>

std::span<const CliCommand* const> CliCommands();

// The command of that name, or nullptr.
const CliCommand* FindCliCommand(std::string_view name);

// The action of that name of a group (library add), or nullptr.
const CliCommand* FindAction(const CliCommand& group, std::string_view name);

// The text --help prints.
std::string CliUsage();

// Runs the command line without the program name, e.g. {"list", "bank.d50"}, and returns the
// exit status. Everything it prints goes to streams.
int RunCli(const QStringList& arguments, CliStreams& streams);
