#include "tools/cli/cli_files.h"

#include "midi/codec/dt1_codec.h"
#include "settings/settings.h"
#include "tools/cli/cli_command.h"

#include <QFile>
#include <QSaveFile>

namespace {

std::string FileProblem(const char* verb, const QString& path, const QString& reason) {
    return "vexal-cli: cannot " + std::string(verb) + " " + path.toStdString() + ": " +
           reason.toStdString();
}

} // namespace

std::vector<std::uint8_t> ReadInputFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CliError(kExitFileError, FileProblem("read", path, file.errorString()));
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw CliError(kExitFileError, FileProblem("read", path, file.errorString()));
    return {content.begin(), content.end()};
}

void WriteOutputFile(const QString& path, std::span<const std::uint8_t> bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw CliError(kExitFileError, FileProblem("write", path, file.errorString()));
    const auto size = static_cast<qint64>(bytes.size());
    // commit() does not report a failure of its own final flush; flushing first keeps a short
    // file from being renamed into place.
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size || !file.flush() ||
        !file.commit())
        throw CliError(kExitFileError, FileProblem("write", path, file.errorString()));
}

PatchBank BankFromFile(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != dt1::kBankDumpSize)
        throw CliError(kExitRefused, kUnexpectedFileFormat);
    PatchBank bank;
    bank.LoadDump(bytes.data());
    return bank;
}

std::uint8_t ConfiguredDeviceId() {
    return dt1::DeviceIdForChannel(Settings::midi_D50Channel());
}

std::vector<std::uint8_t> BankFileBytes(const PatchBank& bank) {
    const BankImage image = bank.MakeImage();
    return dt1::Packetize(image.data(), image.size(), ConfiguredDeviceId(),
                          dt1::kInternalMemoryAddress);
}

std::vector<std::uint8_t> PatchFileBytes(const std::uint8_t* patch) {
    return dt1::Packetize(patch, kPatchSize, ConfiguredDeviceId(), dt1::kTemporaryPatchAddress);
}
