#include "tools/cli/command_table.h"

#include "tools/cli/blend_arguments.h"
#include "tools/cli/cli_commands.h"
#include "tools/cli/cli_settings_watch.h"

#include "settings/build_facts.h"

#include <array>
#include <exception>
#include <optional>
#include <sstream>

namespace {

// The usage lists the commands in this order.
constexpr std::array<const CliCommand*, 17> kCommands = {
    &kListCommand,  &kCheckCommand,   &kFactoryCommand,  &kNewCommand,    &kExtractCommand,
    &kDiffCommand,  &kMorphCommand,   &kBreedCommand,    &kImportCommand, &kPortsCommand,
    &kFindCommand,  &kUploadCommand,  &kDownloadCommand, &kSendCommand,   &kGetCommand,
    &kSheetCommand, &kLibraryCommand,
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
    for (const CliCommand* command : kCommands) {
        if (name == command->name) {
            return command;
        }
    }
    return nullptr;
}

const CliCommand* FindAction(const CliCommand& group, std::string_view name) {
    for (const CliCommand* action : group.actions) {
        if (name == action->name) {
            return action;
        }
    }
    return nullptr;
}

std::string CliUsage() {
    std::ostringstream text;
    text << "Usage: " << kProgram << " COMMAND ARGUMENTS...\n"
         << "Reads and writes D50 bank files (36048 bytes) and patch files (468 bytes).\n\n"
         << "Commands:\n";
    for (const CliCommand* command : kCommands) {
        if (command->actions.empty()) {
            text << "  " << CommandUsage(*command) << "\n      " << command->summary << '\n';
        }
        for (const CliCommand* action : command->actions) {
            text << "  " << CommandUsage(*action, command) << "\n      " << action->summary << '\n';
        }
    }
    text << "  --help\n      show this text\n"
         << "  --version\n      show the program's version\n\n"
         << "Files are written with the device ID of the configured D50 channel\n"
         << "(midi_D50Channel), as the editor writes them. SLOT is 11..88. An existing\n"
         << "file is replaced only with --force, and never the input of the same command.\n"
         << "Every argument after -- is a file, slot, ID or text, even one that begins\n"
         << "with --.\n\n"
         << "check and import read D50 data in any layout: dumps recorded by other tools,\n"
         << "single-patch dumps, handshake transfers and MIDI files with the dumps inside.\n\n"
         << "check lists parameter values outside their ranges as warnings, which are\n"
         << "not faults: published banks hold such values.\n\n"
         << "diff compares two patches parameter by parameter, each a patch file, a file\n"
         << "with one whole patch in it, or FILE:SLOT for one slot of a bank (of any\n"
         << "layout). It prints \"path: A -> B\" for each parameter that differs, in the\n"
         << "patch window's paths and wording, then \"only names differ\" when that is\n"
         << "so, or just \"identical\"; bytes the D50 does not use are not compared.\n\n"
         << LockHelp()
         << "Exit status: 0 done, 1 check found faults or import left damaged or surplus\n"
         << "patches out (the bank is written), 2 bad usage, unexpected file\n"
         << "format or a refused output file or upload, 3 a file or the settings could not\n"
         << "be read or written, 4 a MIDI device did not open or a transfer did not go\n"
         << "through; download gives up with 1 on --timeout or a damaged dump, and writes\n"
         << "nothing unless --keep-intact asks for the patches that arrived whole; get\n"
         << "gives up with 1 when no whole answer came within --timeout (2 seconds unless\n"
         << "given) and writes nothing. library gives 1 when add found damaged or\n"
         << "unreadable files (the rest is added). diff gives 0 for identical patches and\n"
         << "1 when they differ, names included.\n\n"
         << "MIDI commands use the devices midi_InDevice and midi_OutDevice unless --in or\n"
         << "--out names another for that run (the setting is not changed), and the D50's\n"
         << "channel midi_D50Channel. find sends the D50's data request for its patch\n"
         << "name with every device ID on every output, the configured one first, and\n"
         << "listens on every input (midi_FindListenMs, 300 ms unless --timeout gives\n"
         << "seconds); it gives 1, with what it heard instead, when no D50 answered, and\n"
         << "with --apply stores the devices and channel of the D50 it found. With\n"
         << "--test-transfers it then reads the found D50's patch and writes it back in\n"
         << "packets of 256 bytes at several packet delays, each read back (the patch\n"
         << "ends as it was), and prints the smallest delay that kept every packet\n"
         << "intact; it gives 1 when even the longest delay spoiled packets, and with\n"
         << "--apply stores that delay as midi_IpDelay too. upload\n"
         << "needs the D50 in bulk load mode first; it refuses a bank whose reverb part is\n"
         << "the built-in placeholder, which would overwrite the D50's reverb types 17-32,\n"
         << "unless --replace-reverb is given.\n"
         << "With --handshake (or midi_Handshake set) upload and download use the D50's\n"
         << "handshake: every packet is acknowledged, and any stop (ERR, RJC, no answer\n"
         << "within 2 seconds, a damaged packet) ends the run with the packet and the\n"
         << "patches it concerns; the D50 must be in its handshake Bulk Load or Bulk Dump\n"
         << "mode first.\n\n"
         << "library keeps every sound found in the files added once, with every place it\n"
         << "was found, in $XDG_DATA_HOME/Oakmere/Vexal/library.sqlite unless --db names\n"
         << "another database. TEXT of search is words of the names and filters key:value, all of "
            "which must\n"
         << "hold: structure:1-7, wave:NUMBER|NAME (a PCM wave), keymode:split,\n"
         << "reverb:NUMBER|NAME, category:pad, source:PART-OF-PATH, upper:NAME, lower:NAME\n"
         << "(the start of a tone name); quote a value with blanks: upper:\"SLOW ROTOR\".\n"
         << "search, similar, sounds-like and variants print ID, name, upper tone, lower\n"
         << "tone, category, the number of sources and where the sound lives, separated by\n"
         << "tabs: FILE:SLOT for a slot of a bank (as list and diff take it), FILE#N for the\n"
         << "N-th patch a file sends to the D50's temporary patch (a patch file is FILE#1).\n"
         << "similar ranks by the sounds' parameters, sounds-like by what their previews\n"
         << "measured; sounds without a preview are not compared by sounds-like.\n";
    return text.str();
}

namespace {

void PrintUsage(std::ostream& err, const std::string& problem, const std::string& usage) {
    if (!problem.empty()) {
        err << kProgram << ": " << problem << '\n';
    }
    err << "Usage: " << kProgram << ' ' << usage << '\n';
}

// Every action's usage line, for a group whose action is missing or unknown.
std::string GroupUsage(const CliCommand& group) {
    std::string text;
    for (const CliCommand* action : group.actions) {
        text += (text.empty() ? "" : std::string("\n   or: ") + kProgram + ' ') +
                CommandUsage(*action, &group);
    }
    return text;
}

} // namespace

int RunCli(const QStringList& arguments, CliStreams& streams) {
    if (arguments.isEmpty()) {
        streams.err << CliUsage();
        return kExitRefused;
    }
    if (IsHelp(arguments.front())) {
        streams.out << CliUsage();
        return kExitOk;
    }
    if (arguments.front() == QLatin1String("--version")) {
        streams.out << kProgram << ' ' << ProgramVersion() << '\n' << kProgramLicence << '\n';
        return kExitOk;
    }
    const std::string name = arguments.front().toStdString();
    const CliCommand* command = FindCliCommand(name);
    if (command == nullptr) {
        streams.err << kProgram << ": unknown command \"" << name << "\" (try --help)\n";
        return kExitRefused;
    }
    QStringList rest = arguments.mid(1);
    const CliCommand* group = nullptr;
    if (!command->actions.empty()) {
        group = command;
        std::string problem;
        const std::optional<qsizetype> at = FindActionArgument(*group, rest, problem);
        command = at ? FindAction(*group, rest[*at].toStdString()) : nullptr;
        if (command == nullptr) {
            if (at) {
                problem =
                    std::string(group->name) + " has no action \"" + rest[*at].toStdString() + '"';
            }
            PrintUsage(streams.err, problem, GroupUsage(*group));
            return kExitRefused;
        }
        rest.removeAt(*at);
    }
    const ParsedArguments parsed = ParseCommandArguments(*command, rest, group);
    if (!parsed.arguments) {
        PrintUsage(streams.err, parsed.problem, CommandUsage(*command, group));
        return kExitRefused;
    }
    const CliSettingsWatch settingsWatch(streams.err);
    int status = kExitFileError;
    try {
        status = command->run(*parsed.arguments, streams);
    } catch (const CliError& error) {
        streams.err << error.what() << '\n';
        return error.ExitCode();
    } catch (const std::exception& error) {
        streams.err << kProgram << ": " << error.what() << '\n';
        return kExitFileError;
    }
    // A failure after the last file was written or the last packet sent: the run still did
    // not go as configured.
    if (status == kExitOk && SettingsFailed()) {
        streams.err << kProgram << ": " << kSettingsFailedLine << '\n';
        return kExitFileError;
    }
    return status;
}
