#pragma once
// Parameter values outside their ranges. Published banks hold some (a TVA sustain level of 112,
// a PW LFO select of 10) and are sound banks all the same, so `check` warns of them without
// counting them as faults, and nothing rewrites the bytes.

#include "codec/d50_reader.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Append one line for each byte of each patch that lies outside its parameter's stored range, in
// slot and byte order, and return how many they are. A line names the patch (none for a patch
// file's only patch), the parameter's path, the stored value and the stored range:
//   warning: patch 11, /P/U/Partial 1/TVA/ENV/Sustain Level: stored 112, outside 0..100

// The patches of a bank file (kBankDumpSize bytes) or a patch file (kPatchFileSize bytes), read
// as the bank and patch windows read them; empty slots are passed over.
std::size_t AddValueWarnings(std::span<const std::uint8_t> file, std::vector<std::string>& lines);

// The whole patches the reader of any layout found: internal memory, then the single patches.
std::size_t AddValueWarnings(const d50::Contents& contents, std::vector<std::string>& lines);
