#pragma once
// The project's own factory bank: the 64 patches of factory_patches.cpp and the reverb part of
// reverb_part.cpp, as a bank image and as the D50's bulk dump.

#include <cstdint>
#include <vector>

// The 34688-byte bank image: 64 patches of 448 bytes, then the 6016 reverb bytes. Throws
// FactoryBankError when a row of the table does not make a valid patch, two patches share a
// name, or a patch comes out empty.
std::vector<std::uint8_t> BuildFactoryImage();

// The image as the D50's bulk dump: 136 DT1 packets at 02-00-00 onward, device ID 0.
std::vector<std::uint8_t> BuildFactoryDump();
