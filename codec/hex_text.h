#pragma once
// System Exclusive written out as text, as web pages and forum posts print it and users paste
// it into a file: "F0 41 00 14 12 00 00 00 ..." with spaces, tabs or line breaks between the
// hex pairs. Such a file means the bytes it spells, not its characters.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace sysex {

// The bytes a text of hex pairs spells, when the whole input is one: nothing but hex digits in
// pairs and white space between them (a UTF-8 byte order mark may lead, as text editors save
// it). Anything else, an empty text included, is no hex text.
std::optional<std::vector<std::uint8_t>> HexTextBytes(std::span<const std::uint8_t> text);

} // namespace sysex
