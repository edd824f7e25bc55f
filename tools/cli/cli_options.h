#pragma once
// The options of vexal-cli's commands. Each command names the ones it takes; they may stand
// anywhere among its other arguments, up to a "--", after which every argument is positional (a
// file or a search text that begins with "--").

#include <QLatin1String>
#include <QStringList>

#include <optional>

inline constexpr QLatin1String kEndOfOptions("--");

enum CliOption : unsigned {
    kOptionIn = 1u << 0,            // --in N: the MIDI input device for this run
    kOptionOut = 1u << 1,           // --out N: the MIDI output device for this run
    kOptionTimeout = 1u << 2,       // --timeout S: give up a receive after S seconds
    kOptionForce = 1u << 3,         // --force: an existing output file may be replaced
    kOptionReplaceReverb = 1u << 4, // --replace-reverb: upload the placeholder reverb part
    kOptionOutFile = 1u << 5,       // --out BANK: the file a command gathering inputs writes
    kOptionKeepIntact = 1u << 6,    // --keep-intact: keep the whole patches of a broken dump
    // The command reads its options itself (it has sub-commands with options of their own):
    // every argument is passed on as it stands.
    kOptionOwnParsing = 1u << 7,
    kOptionHandshake = 1u << 8, // --handshake: transfer by the D50's handshake (midi_Handshake)
    kOptionApply = 1u << 9,     // --apply: store what the command found in the settings
    kOptionTestTransfers = 1u << 10, // --test-transfers: also check the found D50's cable
    kOptionLock = 1u << 11,          // --lock GROUPS: parameter groups left alone
    kOptionOutDir = 1u << 12,        // --out-dir DIR: the folder a command writes its files in
    kOptionChildren = 1u << 13,      // --children N
    kOptionAmount = 1u << 14,        // --amount P: a percentage
    kOptionSeed = 1u << 15,          // --seed S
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
    bool force = false;
    bool replaceReverb = false;
    bool keepIntact = false;
    bool handshake = false;
    bool apply = false;
    bool testTransfers = false;
};

struct CliCommand;

// The command's arguments (without its name) split into positional ones and its options; none
// when an option is not one of the command's, lacks its value, or the count of positional
// arguments is not the one its usage shows ("FILE..." stands for one or more).
std::optional<CliArguments> ParseCommandArguments(const CliCommand& command,
                                                  const QStringList& arguments);
