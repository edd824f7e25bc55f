#pragma once
// Reading and writing the two file kinds the way the editor does: a bank file is the D50's bulk
// dump of 136 DT1 packets from 02-00-00, a patch file two packets at 00-00-00, both written with
// the device ID of the configured D50 channel.

#include "model/patch_bank.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

// The framework's standard text for a file of the wrong length.
inline constexpr const char* kUnexpectedFileFormat = "Unexpected file format.";

// The whole file; throws CliError (kExitFileError) when it cannot be read.
std::vector<std::uint8_t> ReadInputFile(const QString& path);

// Writes the file completely or not at all (a failed write leaves any earlier file as it
// was); throws CliError (kExitFileError).
void WriteOutputFile(const QString& path, std::span<const std::uint8_t> bytes);

// A bank from a bank file's bytes; throws CliError (kExitRefused, "Unexpected file format.")
// for any length but 36048. Nothing inside is verified, as in the editor.
PatchBank BankFromFile(std::span<const std::uint8_t> bytes);

// The device ID every written packet carries: midi_D50Channel - 1, read now.
std::uint8_t ConfiguredDeviceId();

// Slots 0..63 as a bank file.
std::vector<std::uint8_t> BankFileBytes(const PatchBank& bank);

// One patch (448 bytes) as a patch file.
std::vector<std::uint8_t> PatchFileBytes(const std::uint8_t* patch);
