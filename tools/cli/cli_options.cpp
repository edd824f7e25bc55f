#include "tools/cli/cli_options.h"

#include "tools/cli/cli_command.h"

#include <array>
#include <charconv>

namespace {

// An option either takes a number (value names its placeholder, number where it goes) or is a
// flag (set is where it goes).
struct OptionRow {
    CliOption flag;
    const char* name;
    const char* value;
    std::optional<int> CliArguments::*number;
    bool CliArguments::*set;
};

constexpr std::array<OptionRow, 5> kOptionTable = {{
    {kOptionIn, "--in", "N", &CliArguments::input, nullptr},
    {kOptionOut, "--out", "N", &CliArguments::output, nullptr},
    {kOptionTimeout, "--timeout", "S", &CliArguments::timeoutSeconds, nullptr},
    {kOptionForce, "--force", nullptr, nullptr, &CliArguments::force},
    {kOptionReplaceReverb, "--replace-reverb", nullptr, nullptr, &CliArguments::replaceReverb},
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
        text += std::string(" [") + option.name;
        if (option.value != nullptr)
            text += std::string(" ") + option.value;
        text += ']';
    }
    return text;
}

qsizetype PositionalCount(const CliCommand& command) {
    return QString::fromLatin1(command.positional)
        .split(QLatin1Char(' '), Qt::SkipEmptyParts)
        .size();
}

} // namespace

std::optional<CliArguments> ParseCommandArguments(const CliCommand& command,
                                                  const QStringList& arguments) {
    CliArguments parsed;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!argument.startsWith(QLatin1String("--"))) {
            parsed.positional.append(argument);
            continue;
        }
        const OptionRow* option = FindOption(argument, command.options);
        if (option == nullptr)
            return std::nullopt;
        if (option->set != nullptr) {
            parsed.*option->set = true;
            continue;
        }
        const std::optional<int> value =
            i + 1 < arguments.size() ? NonNegative(arguments[i + 1]) : std::nullopt;
        if (!value)
            return std::nullopt;
        parsed.*option->number = value;
        ++i;
    }
    if (parsed.positional.size() != PositionalCount(command))
        return std::nullopt;
    return parsed;
}

std::string CommandUsage(const CliCommand& command) {
    std::string text = command.name;
    if (*command.positional != '\0')
        text += std::string(" ") + command.positional;
    return text + OptionsUsage(command.options);
}
