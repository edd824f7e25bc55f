#pragma once
// The D50 stores patch and tone names in a 64-symbol code of its own:
// 0 space, 1..26 A..Z, 27..52 a..z, 53..61 1..9, 62 0, 63 '-'. Codes 64..255 never come from
// the instrument and decode to spaces.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Exactly length characters; never shorter, whatever the codes hold.
std::string DecodeName(const std::uint8_t* codes, std::size_t length);

// Exactly length codes; characters the D50 cannot show become spaces (code 0).
void EncodeName(std::string_view text, std::size_t length, std::uint8_t* destination);
