#pragma once
// The options of vexal-cli's commands and their actions, in one table (cli_options.cpp) that
// both reads the command line and writes the usage. Each command names the ones it takes; they
// may stand anywhere among its other arguments, up to a "--", after which every argument is
// positional (a file or a search text that begins with "--").

#include <QLatin1String>
#include <QStringList>

#include <optional>
#include <string>

inline constexpr QLatin1String kEndOfOptions("--");

enum CliOption : unsigned {
    kOptionIn = 1u << 0,            // --in N: the MIDI input device for this run
    kOptionOut = 1u << 1,           // --out N: the MIDI output device for this run
    kOptionTimeout = 1u << 2,       // --timeout S: give up a receive after S seconds
    kOptionForce = 1u << 3,         // --force: an existing output file may be replaced
    kOptionReplaceReverb = 1u << 4, // --replace-reverb: upload the placeholder reverb part
    kOptionOutFile = 1u << 5,       // --out BANK: the file a command gathering inputs writes
    kOptionKeepIntact = 1u << 6,    // --keep-intact: keep the whole patches of a broken dump
    kOptionDb = 1u << 7,            // --db FILE: the library's database
    kOptionHandshake = 1u << 8,     // --handshake: transfer by the D50's handshake (midi_Handshake)
    kOptionApply = 1u << 9,         // --apply: store what the command found in the settings
    kOptionTestTransfers = 1u << 10, // --test-transfers: also check the found D50's cable
    kOptionLock = 1u << 11,          // --lock GROUPS: parameter groups left alone
    kOptionOutDir = 1u << 12,        // --out-dir DIR: the folder a command writes its files in
    kOptionChildren = 1u << 13,      // --children N
    kOptionAmount = 1u << 14,        // --amount P: a percentage
    kOptionSeed = 1u << 15,          // --seed S
    kOptionCategory = 1u << 16,      // --category NAME
    kOptionLimit = 1u << 17,         // --limit N: at most N rows, N at least 1
    kOptionByProgram = 1u << 18,     // --by-program: read the D50 by program changes
    kOptionOutAudio = 1u << 19,      // --out FILE.wav: the audio file a command writes
};

struct CliArguments {
    QStringList positional;
    std::optional<int> input;          // --in N
    std::optional<int> output;         // --out N
    std::optional<int> timeoutSeconds; // --timeout S
    QString outputFile;                // --out BANK
    QString lockGroups;                // --lock GROUPS
    QString outputDir;                 // --out-dir DIR
    std::optional<int> children;       // --children N
    std::optional<int> amount;         // --amount P
    std::optional<int> seed;           // --seed S
    QString database;                  // --db FILE
    QString category;                  // --category NAME
    std::optional<int> limit;          // --limit N
    bool force = false;
    bool replaceReverb = false;
    bool keepIntact = false;
    bool handshake = false;
    bool apply = false;
    bool testTransfers = false;
    bool byProgram = false;
};

struct CliCommand;

// What the command line gave a command: its arguments, or what was wrong with them.
struct ParsedArguments {
    std::optional<CliArguments> arguments;
    // A sentence naming the option at fault ("--out takes BANK, not the option --force"); empty
    // when only the count of positional arguments does not fit.
    std::string problem;
};

// The command's arguments (without its name) split into positional ones and its options. An
// action of a group (library add) takes the group's options as well. Refused when an option is
// not one of the command's, lacks its value or has another option in its place, a required
// option is missing, or the count of positional arguments is not the one its usage shows
// ("FILE..." stands for one or more).
ParsedArguments ParseCommandArguments(const CliCommand& command, const QStringList& arguments,
                                      const CliCommand* group = nullptr);

// Where the action of a group stands among the group's arguments: the first that is neither one
// of the options the group or its actions take nor such an option's value (after "--", the
// argument that follows it). Nothing when there is none or an unknown option comes first, with
// the reason in problem.
std::optional<qsizetype> FindActionArgument(const CliCommand& group, const QStringList& arguments,
                                            std::string& problem);

// "extract BANK SLOT OUT [--force]", "library [--db FILE] add PATH...": the command's usage line
// after the program name.
std::string CommandUsage(const CliCommand& command, const CliCommand* group = nullptr);
