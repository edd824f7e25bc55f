#include "tools/cli/cli_files.h"

#include "codec/d50_reader.h"
#include "codec/file_layout.h"
#include "files/bounded_file.h"
#include "model/imported_bank.h"
#include "model/slot_number.h"
#include "settings/settings.h"
#include "tools/cli/cli_command.h"

std::vector<std::uint8_t> ReadInputFile(const QString& path, std::size_t maxBytes) {
    const FileReadResult result = ReadBoundedFile(path, static_cast<qint64>(maxBytes));
    switch (result.status) {
    case FileReadStatus::Ok:
        break;
    case FileReadStatus::NotRegularFile:
        throw CliError(kExitRefused,
                       std::string(kUnexpectedFileFormat) + "\nvexal-cli: " +
                           UserSentence(path, result, SentenceFor::CommandLine).toStdString());
    case FileReadStatus::TooLarge:
        // Larger than any D50 file: one more file of another format.
        throw CliError(kExitRefused, kUnexpectedFileFormat);
    case FileReadStatus::CannotOpen:
    case FileReadStatus::ReadFailed:
        throw CliError(kExitFileError,
                       "vexal-cli: " +
                           UserSentence(path, result, SentenceFor::CommandLine).toStdString());
    }
    return {result.bytes.begin(), result.bytes.end()};
}

PatchBank BankFromFile(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != dt1::kBankDumpSize) {
        throw CliError(kExitRefused, kUnexpectedFileFormat);
    }
    PatchBank bank;
    bank.LoadDump(bytes.data());
    return bank;
}

PatchBank ReadBankFile(const QString& path) {
    return BankFromFile(ReadInputFile(path, dt1::kBankDumpSize));
}

namespace {

// The whole patches of a file in any other layout, each placed as an import places it.
PatchBank BankFromItsPackets(std::span<const std::uint8_t> bytes) {
    const d50::Contents contents = d50::Read(bytes);
    if (contents.PatchCount() == 0) {
        throw CliError(kExitRefused, kUnexpectedFileFormat);
    }
    return ImportBank(contents).bank;
}

} // namespace

PatchBank BankFromAnyLayout(std::span<const std::uint8_t> bytes) {
    return dt1::ReadsAsBankFile(bytes) ? BankFromFile(bytes) : BankFromItsPackets(bytes);
}

PatchRecord ReadSlot(const QString& path, int slot) {
    const std::vector<std::uint8_t> bytes = ReadInputFile(path, kLargestAnyLayoutFile);
    const bool bankFile = dt1::ReadsAsBankFile(bytes);
    const PatchBank bank = bankFile ? BankFromFile(bytes) : BankFromItsPackets(bytes);
    const PatchRecord& patch = bank.At(slot);
    // In another layout an empty slot is one the file has no whole patch for.
    if (!bankFile && patch.empty) {
        throw CliError(kExitRefused, "vexal-cli: " + path.toStdString() +
                                         " holds no whole patch for slot " + SlotLabel(slot));
    }
    return patch;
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
