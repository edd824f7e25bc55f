#pragma once
// The bytes of the built-in factory bank, written at build time by tools/factory_bank.

#include <array>
#include <cstdint>

extern const std::array<std::uint8_t, 36048> kBuiltInFactoryDumpBytes;
