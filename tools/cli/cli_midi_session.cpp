#include "tools/cli/cli_midi_session.h"

#include "settings/settings.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr const char* kPortsHint = " (vexal-cli ports lists the devices)";

std::optional<int> NonNegative(const QString& text) {
    const std::string digits = text.toStdString();
    int value = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || ptr != digits.data() + digits.size() || value < 0)
        return std::nullopt;
    return value;
}

} // namespace

MidiOptions ParseMidiOptions(const QStringList& arguments,
                             std::initializer_list<const char*> allowed, const std::string& usage) {
    MidiOptions options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!argument.startsWith(QLatin1String("--"))) {
            options.positional.append(argument);
            continue;
        }
        const std::string name = argument.toStdString();
        const bool known = std::any_of(allowed.begin(), allowed.end(),
                                       [&](const char* option) { return name == option; });
        const std::optional<int> value =
            known && i + 1 < arguments.size() ? NonNegative(arguments[i + 1]) : std::nullopt;
        if (!value)
            throw CliError(kExitRefused, "Usage: vexal-cli " + usage);
        ++i;
        if (name == "--in")
            options.input = *value;
        else if (name == "--out")
            options.output = *value;
        else
            options.timeoutSeconds = *value;
    }
    return options;
}

CliMidiSession::CliMidiSession(const MidiOptions& options)
    : m_backend(m_rtmidi, options.input, options.output),
      m_inputDevice(options.input.value_or(Settings::midi_InDevice())),
      m_outputDevice(options.output.value_or(Settings::midi_OutDevice())),
      m_engine(m_backend, m_poster) {
    m_engine.SetErrorHook([this](const std::string& message) { m_errors.push_back(message); });
    m_engine.Open();
}

CliMidiSession::~CliMidiSession() {
    m_engine.Close();
}

void CliMidiSession::RequireOutput() {
    if (!m_engine.IsOutputOpen())
        throw CliError(kExitMidi, std::string("vexal-cli: ") + MidiEngine::kOutputOpenFailed +
                                      " (device " + std::to_string(m_outputDevice) + ")" +
                                      kPortsHint);
}

void CliMidiSession::RequireInput(const std::string& why) {
    if (m_engine.IsInputOpen())
        return;
    // The engine's own text: it could not open the device, or could not start it.
    const std::string failure = m_errors.empty() ? MidiEngine::kInputOpenFailed : m_errors.back();
    throw CliError(kExitMidi, "vexal-cli: " + failure + " (device " +
                                  std::to_string(m_inputDevice) + ")" + why + kPortsHint);
}

std::optional<QueuedPoster::Message> CliMidiSession::Next(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        auto message = m_poster.Take(std::max(left, std::chrono::milliseconds(0)));
        if (!message || message->target == kTarget)
            return message;
    }
}
