#include "tools/cli/command_table.h"

#include "tools/cli/cli_commands.h"

#include <array>
#include <exception>
#include <sstream>

namespace {

// The usage lists the commands in this order.
constexpr std::array<const CliCommand*, 10> kCommands = {
    &kListCommand,  &kCheckCommand,  &kFactoryCommand,  &kNewCommand,  &kExtractCommand,
    &kPortsCommand, &kUploadCommand, &kDownloadCommand, &kSendCommand, &kSheetCommand,
};

constexpr const char* kProgram = "vexal-cli";

bool IsHelp(const QString& argument) {
    return argument == QLatin1String("--help") || argument == QLatin1String("-h") ||
           argument == QLatin1String("help");
}

} // namespace

std::span<const CliCommand* const> CliCommands() {
    return kCommands;
}

const CliCommand* FindCliCommand(std::string_view name) {
    for (const CliCommand* command : kCommands)
        if (name == command->name)
            return command;
    return nullptr;
}

std::string CliUsage() {
    std::ostringstream text;
    text << "Usage: " << kProgram << " COMMAND ARGUMENTS...\n"
         << "Reads and writes D50 bank files (36048 bytes) and patch files (468 bytes).\n\n"
         << "Commands:\n";
    for (const CliCommand* command : kCommands) {
        const std::string head = std::string("  ") + command->name + " " + command->arguments;
        text << head << std::string(head.size() < 28 ? 28 - head.size() : 1, ' ')
             << command->summary << '\n';
    }
    text << "  --help                    show this text\n\n"
         << "Files are written with the device ID of the configured D50 channel\n"
         << "(midi_D50Channel), as the editor writes them. SLOT is 11..88.\n\n"
         << "Exit status: 0 done, 1 check found faults, 2 bad usage or unexpected file\n"
         << "format, 3 a file could not be read or written, 4 a MIDI device did not open\n"
         << "or a transfer did not go through; download --timeout gives up with 1.\n\n"
         << "MIDI commands use the devices midi_InDevice and midi_OutDevice unless --in or\n"
         << "--out names another for that run (the setting is not changed), and the D50's\n"
         << "channel midi_D50Channel. upload needs the D50 in bulk load mode first.\n";
    return text.str();
}

int RunCli(const QStringList& arguments, CliStreams& streams) {
    if (arguments.isEmpty()) {
        streams.err << CliUsage();
        return kExitRefused;
    }
    if (IsHelp(arguments.front())) {
        streams.out << CliUsage();
        return kExitOk;
    }
    const std::string name = arguments.front().toStdString();
    const CliCommand* command = FindCliCommand(name);
    if (command == nullptr) {
        streams.err << kProgram << ": unknown command \"" << name << "\" (try --help)\n";
        return kExitRefused;
    }
    const QStringList rest = arguments.mid(1);
    if (rest.size() < command->minArguments || rest.size() > command->maxArguments) {
        streams.err << "Usage: " << kProgram << ' ' << command->name << ' ' << command->arguments
                    << '\n';
        return kExitRefused;
    }
    try {
        return command->run(rest, streams);
    } catch (const CliError& error) {
        streams.err << error.what() << '\n';
        return error.ExitCode();
    } catch (const std::exception& error) {
        streams.err << kProgram << ": " << error.what() << '\n';
        return kExitFileError;
    }
}
