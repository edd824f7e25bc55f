#pragma once
// Reading and writing the two file kinds the way the editor does: a bank file is the D50's bulk
// dump of 136 DT1 packets from 02-00-00, a patch file two packets at 00-00-00, both written with
// the device ID of the configured D50 channel.

#include "codec/dt1_codec.h"
#include "model/patch_bank.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

// The framework's standard text for a file of the wrong length.
inline constexpr const char* kUnexpectedFileFormat = "Unexpected file format.";

// The longest file read for D50 data in any layout (list, extract, check, import): a long
// sequence with the sounds' dumps in it, with room to spare.
inline constexpr std::size_t kLargestAnyLayoutFile = 64u << 20;

// The whole file when it is a regular file of at most maxBytes bytes, read without trusting its
// size (a huge file, /dev/zero or a FIFO neither exhausts memory nor blocks). Throws CliError:
// kExitRefused with "Unexpected file format." for a longer file or anything that is not a
// regular file (followed by a line saying so), kExitFileError when it cannot be read.
std::vector<std::uint8_t> ReadInputFile(const QString& path, std::size_t maxBytes);

// A bank from a bank file's bytes; throws CliError (kExitRefused, "Unexpected file format.")
// for any length but 36048. Nothing inside is verified, as in the editor.
PatchBank BankFromFile(std::span<const std::uint8_t> bytes);

// ReadInputFile and BankFromFile.
PatchBank ReadBankFile(const QString& path);

// A bank file (dt1::ReadsAsBankFile): BankFromFile, so a bank file reads exactly as the editor
// opens it. Any other layout, a bank-length file whose packets would read shifted included: the
// whole patches the reader finds, in the slots the window's import gives them (empty where
// nothing whole arrived). Throws CliError (kExitRefused, "Unexpected file
// format.") when the bytes hold no whole D50 patch.
PatchBank BankFromAnyLayout(std::span<const std::uint8_t> bytes);

// Slot slot of the file at path, read as BankFromAnyLayout reads it. Throws CliError as
// ReadInputFile does, and kExitRefused when a file that is not a bank file holds no whole patch
// for that slot (a bank file's empty slot is a slot like any other).
PatchRecord ReadSlot(const QString& path, int slot);

// The device ID every written packet carries: midi_D50Channel - 1, read now.
std::uint8_t ConfiguredDeviceId();

// Slots 0..63 as a bank file.
std::vector<std::uint8_t> BankFileBytes(const PatchBank& bank);

// One patch (448 bytes) as a patch file.
std::vector<std::uint8_t> PatchFileBytes(const std::uint8_t* patch);
