#include "tools/cli/cli_options.h"

#include "tools/cli/cli_command.h"

#include <array>
#include <charconv>

namespace {

// An option takes a number (value names its placeholder, number where it goes) or a text (text
// where it goes), or is a flag (set is where it goes). A required option (such as the file a
// command writes) must be given. The usage shows the options in the table's order.
struct OptionRow {
    CliOption flag;
    const char* name;
    const char* value;
    std::optional<int> CliArguments::*number;
    QString CliArguments::*text;
    bool CliArguments::*set;
    bool required;
};

constexpr std::array<OptionRow, 15> kOptionTable = {{
    {kOptionIn, "--in", "N", &CliArguments::input, nullptr, nullptr, false},
    {kOptionOut, "--out", "N", &CliArguments::output, nullptr, nullptr, false},
    {kOptionOutFile, "--out", "BANK", nullptr, &CliArguments::outputFile, nullptr, true},
    {kOptionTimeout, "--timeout", "S", &CliArguments::timeoutSeconds, nullptr, nullptr, false},
    {kOptionChildren, "--children", "N", &CliArguments::children, nullptr, nullptr, true},
    {kOptionAmount, "--amount", "P", &CliArguments::amount, nullptr, nullptr, true},
    {kOptionSeed, "--seed", "S", &CliArguments::seed, nullptr, nullptr, true},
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
}};

std::optional<int> NonNegative(const QString& text) {
    const std::string digits = text.toStdString();
    int value = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || ptr != digits.data() + digits.size() || value < 0)
        return std::nullopt;
    return value;
}

const OptionRow* FindOption(const QString& argument, unsigned options) {
    for (const OptionRow& option : kOptionTable)
        if ((options & option.flag) != 0 && argument == QLatin1String(option.name))
            return &option;
    return nullptr;
}

std::string OptionsUsage(unsigned options) {
    std::string text;
    for (const OptionRow& option : kOptionTable) {
        if ((options & option.flag) == 0)
            continue;
        const bool required = option.required;
        text += std::string(required ? " " : " [") + option.name;
        if (option.value != nullptr)
            text += std::string(" ") + option.value;
        if (!required)
            text += ']';
    }
    return text;
}

// A last argument written "FILE..." stands for one or more.
bool PositionalCountFits(const CliCommand& command, qsizetype count) {
    const QStringList names =
        QString::fromLatin1(command.positional).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!names.isEmpty() && names.back().endsWith(QLatin1String("...")))
        return count >= names.size();
    return count == names.size();
}

} // namespace

std::optional<CliArguments> ParseCommandArguments(const CliCommand& command,
                                                  const QStringList& arguments) {
    CliArguments parsed;
    if ((command.options & kOptionOwnParsing) != 0) {
        parsed.positional = arguments;
        if (!PositionalCountFits(command, parsed.positional.size()))
            return std::nullopt;
        return parsed;
    }
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (optionsEnded || !argument.startsWith(QLatin1String("--"))) {
            parsed.positional.append(argument);
            continue;
        }
        if (argument == kEndOfOptions) {
            optionsEnded = true;
            continue;
        }
        const OptionRow* option = FindOption(argument, command.options);
        if (option == nullptr)
            return std::nullopt;
        if (option->set != nullptr) {
            parsed.*option->set = true;
            continue;
        }
        if (option->text != nullptr) {
            if (i + 1 >= arguments.size() || arguments[i + 1].startsWith(QLatin1String("--")))
                return std::nullopt;
            parsed.*option->text = arguments[++i];
            continue;
        }
        const std::optional<int> value =
            i + 1 < arguments.size() ? NonNegative(arguments[i + 1]) : std::nullopt;
        if (!value)
            return std::nullopt;
        parsed.*option->number = value;
        ++i;
    }
    if (!PositionalCountFits(command, parsed.positional.size()))
        return std::nullopt;
    for (const OptionRow& option : kOptionTable) {
        if ((command.options & option.flag) == 0 || !option.required)
            continue;
        if (option.text != nullptr ? (parsed.*option.text).isEmpty()
                                   : !(parsed.*option.number).has_value())
            return std::nullopt;
    }
    return parsed;
}

std::string CommandUsage(const CliCommand& command) {
    std::string text = command.name;
    if (*command.positional != '\0')
        text += std::string(" ") + command.positional;
    return text + OptionsUsage(command.options);
}
