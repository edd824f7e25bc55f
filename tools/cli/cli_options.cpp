#include "tools/cli/cli_options.h"

#include "tools/cli/cli_command.h"

#include <array>
#include <charconv>

namespace {

// An option takes a number of at least minimum (value names its placeholder, number where it
// goes) or a text (text where it goes), or is a flag (set is where it goes). A required option
// (such as the file a command writes) must be given. The usage shows the options in the table's
// order.
struct OptionRow {
    CliOption flag;
    const char* name;
    const char* value;
    std::optional<int> CliArguments::*number;
    QString CliArguments::*text;
    bool CliArguments::*set;
    bool required;
    int minimum = 0;
};

constexpr std::array<OptionRow, 20> kOptionTable = {{
    {kOptionDb, "--db", "FILE", nullptr, &CliArguments::database, nullptr, false},
    {kOptionIn, "--in", "N", &CliArguments::input, nullptr, nullptr, false},
    {kOptionOut, "--out", "N", &CliArguments::output, nullptr, nullptr, false},
    {kOptionOutFile, "--out", "BANK", nullptr, &CliArguments::outputFile, nullptr, true},
    {kOptionOutAudio, "--out", "FILE.wav", nullptr, &CliArguments::outputFile, nullptr, true},
    {kOptionTimeout, "--timeout", "S", &CliArguments::timeoutSeconds, nullptr, nullptr, false},
    {kOptionChildren, "--children", "N", &CliArguments::children, nullptr, nullptr, true},
    {kOptionAmount, "--amount", "P", &CliArguments::amount, nullptr, nullptr, true},
    {kOptionSeed, "--seed", "S", &CliArguments::seed, nullptr, nullptr, true},
    {kOptionCategory, "--category", "NAME", nullptr, &CliArguments::category, nullptr, false},
    {kOptionLimit, "--limit", "N", &CliArguments::limit, nullptr, nullptr, false, 1},
    {kOptionLock, "--lock", "GROUPS", nullptr, &CliArguments::lockGroups, nullptr, false},
    {kOptionOutDir, "--out-dir", "DIR", nullptr, &CliArguments::outputDir, nullptr, true},
    {kOptionForce, "--force", nullptr, nullptr, nullptr, &CliArguments::force, false},
    {kOptionReplaceReverb, "--replace-reverb", nullptr, nullptr, nullptr,
     &CliArguments::replaceReverb, false},
    {kOptionKeepIntact, "--keep-intact", nullptr, nullptr, nullptr, &CliArguments::keepIntact,
     false},
    {kOptionHandshake, "--handshake", nullptr, nullptr, nullptr, &CliArguments::handshake, false},
    {kOptionApply, "--apply", nullptr, nullptr, nullptr, &CliArguments::apply, false},
    {kOptionTestTransfers, "--test-transfers", nullptr, nullptr, nullptr,
     &CliArguments::testTransfers, false},
    {kOptionByProgram, "--by-program", nullptr, nullptr, nullptr, &CliArguments::byProgram, false},
}};

bool IsOption(const QString& argument) {
    return argument.startsWith(QLatin1String("--"));
}

std::optional<int> NumberAtLeast(const QString& text, int minimum) {
    const std::string digits = text.toStdString();
    int value = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || ptr != digits.data() + digits.size() || value < minimum) {
        return std::nullopt;
    }
    return value;
}

const OptionRow* FindOption(const QString& argument, unsigned options) {
    for (const OptionRow& option : kOptionTable) {
        if ((options & option.flag) != 0 && argument == QLatin1String(option.name)) {
            return &option;
        }
    }
    return nullptr;
}

std::string OptionsUsage(unsigned options) {
    std::string text;
    for (const OptionRow& option : kOptionTable) {
        if ((options & option.flag) == 0) {
            continue;
        }
        const bool required = option.required;
        text += std::string(required ? " " : " [") + option.name;
        if (option.value != nullptr) {
            text += std::string(" ") + option.value;
        }
        if (!required) {
            text += ']';
        }
    }
    return text;
}

// A last argument written "FILE..." stands for one or more.
bool PositionalCountFits(const CliCommand& command, qsizetype count) {
    const QStringList names =
        QString::fromLatin1(command.positional).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!names.isEmpty() && names.back().endsWith(QLatin1String("..."))) {
        return count >= names.size();
    }
    return count == names.size();
}

std::string Quoted(const QString& text) {
    return '"' + text.toStdString() + '"';
}

// Why the argument after option (at index i) is not its value; empty when it is.
std::string ValueProblem(const OptionRow& option, const QStringList& arguments, qsizetype i) {
    const std::string name = option.name;
    const std::string wanted = option.number != nullptr && option.minimum > 0
                                   ? "a number " + std::string(option.value) + " of at least " +
                                         std::to_string(option.minimum)
                               : option.number != nullptr ? "a number " + std::string(option.value)
                                                          : std::string(option.value);
    if (i + 1 >= arguments.size()) {
        return name + " needs " + wanted;
    }
    const QString& value = arguments[i + 1];
    // A value that looks like an option is taken for the option the user forgot a value before
    // ("--out --force" would otherwise write a file named --force).
    if (IsOption(value)) {
        return name + " takes " + wanted + ", not the option " + value.toStdString();
    }
    if (option.number != nullptr && !NumberAtLeast(value, option.minimum)) {
        return name + " takes " + wanted + ", not " + Quoted(value);
    }
    return {};
}

unsigned ActionOptions(const CliCommand& group) {
    unsigned options = group.options;
    for (const CliCommand* action : group.actions) {
        options |= action->options;
    }
    return options;
}

} // namespace

ParsedArguments ParseCommandArguments(const CliCommand& command, const QStringList& arguments,
                                      const CliCommand* group) {
    const unsigned options = command.options | (group != nullptr ? group->options : 0u);
    const std::string commandName =
        group != nullptr ? std::string(group->name) + ' ' + command.name : command.name;
    CliArguments parsed;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (optionsEnded || !IsOption(argument)) {
            parsed.positional.append(argument);
            continue;
        }
        if (argument == kEndOfOptions) {
            optionsEnded = true;
            continue;
        }
        const OptionRow* option = FindOption(argument, options);
        if (option == nullptr) {
            return {std::nullopt, commandName + " takes no option " + argument.toStdString()};
        }
        if (option->set != nullptr) {
            parsed.*option->set = true;
            continue;
        }
        if (std::string problem = ValueProblem(*option, arguments, i); !problem.empty()) {
            return {std::nullopt, problem};
        }
        ++i;
        if (option->text != nullptr) {
            parsed.*option->text = arguments[i];
        } else {
            parsed.*option->number = NumberAtLeast(arguments[i], option->minimum);
        }
    }
    for (const OptionRow& option : kOptionTable) {
        if ((options & option.flag) == 0 || !option.required) {
            continue;
        }
        if (option.text != nullptr ? (parsed.*option.text).isEmpty()
                                   : !(parsed.*option.number).has_value()) {
            return {std::nullopt, commandName + " needs " + option.name + ' ' + option.value};
        }
    }
    if (!PositionalCountFits(command, parsed.positional.size())) {
        return {};
    }
    return {std::move(parsed), {}};
}

std::optional<qsizetype> FindActionArgument(const CliCommand& group, const QStringList& arguments,
                                            std::string& problem) {
    const unsigned options = ActionOptions(group);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == kEndOfOptions) {
            return i + 1 < arguments.size() ? std::optional(i + 1) : std::nullopt;
        }
        if (!IsOption(argument)) {
            return i;
        }
        const OptionRow* option = FindOption(argument, options);
        if (option == nullptr) {
            problem = std::string(group.name) + " takes no option " + argument.toStdString();
            return std::nullopt;
        }
        if (option->set == nullptr) {
            ++i;
        }
    }
    return std::nullopt;
}

std::string CommandUsage(const CliCommand& command, const CliCommand* group) {
    std::string text;
    if (group != nullptr) {
        text = group->name + OptionsUsage(group->options) + ' ';
    }
    text += command.name;
    if (*command.positional != '\0') {
        text += std::string(" ") + command.positional;
    }
    return text + OptionsUsage(command.options);
}
