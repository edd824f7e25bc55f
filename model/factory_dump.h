#pragma once
// The bank that Factory Presets opens and whose reverb part every new bank takes: 136 DT1
// packets at 02-00-00 onward with device ID 0. The built-in one is the project's own bank
// (the instrument maker's factory memory cannot be shipped); a user may install the factory
// memory recorded from their own D50 in its place.

#include <cstdint>
#include <span>
#include <vector>

// The dump in effect: the installed replacement if there is one, else the built-in bank.
std::span<const std::uint8_t> FactoryDump();

// The built-in bank, whatever is installed.
std::span<const std::uint8_t> BuiltInFactoryDump();

// Puts a dump of exactly kBankDumpSize bytes in place of the built-in one for the rest of the
// run; returns false and changes nothing for any other length. Call before the first use.
bool InstallFactoryDump(std::vector<std::uint8_t> dump);

// Whether a bank's reverb part (kReverbSize bytes, as PatchBank::reverb holds it) is the
// built-in bank's placeholder. Uploading it would replace the D50's reverb types 17-32 with data
// that is no usable reverb, so callers ask before they send it.
bool IsPlaceholderReverb(std::span<const std::uint8_t> reverb);
// That placeholder (kReverbSize bytes): what a bank holds whose reverb part was never recorded.
std::span<const std::uint8_t> PlaceholderReverb();
