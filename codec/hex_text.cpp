#include "codec/hex_text.h"

#include <algorithm>
#include <array>

namespace sysex {

namespace {

constexpr std::array<std::uint8_t, 3> kByteOrderMark{0xEF, 0xBB, 0xBF};

bool IsSpace(std::uint8_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::optional<std::uint8_t> HexDigit(std::uint8_t c) {
    if (c >= '0' && c <= '9') {
        return static_cast<std::uint8_t>(c - '0');
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<std::uint8_t>(c - 'A' + 10);
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<std::uint8_t>(c - 'a' + 10);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::vector<std::uint8_t>> HexTextBytes(std::span<const std::uint8_t> text) {
    if (text.size() >= kByteOrderMark.size() &&
        std::equal(kByteOrderMark.begin(), kByteOrderMark.end(), text.begin())) {
        text = text.subspan(kByteOrderMark.size());
    }
    std::vector<std::uint8_t> bytes;
    // The first digit of a pair in progress, or none. A plain number rather than an optional:
    // GCC 12 at -O1 takes the optional's value for one used uninitialized.
    constexpr int kNoDigit = -1;
    int high = kNoDigit;
    for (const std::uint8_t c : text) {
        if (IsSpace(c)) {
            // A pair never spans white space: "F 0" is no byte.
            if (high != kNoDigit) {
                return std::nullopt;
            }
            continue;
        }
        const std::optional<std::uint8_t> digit = HexDigit(c);
        if (!digit) {
            return std::nullopt;
        }
        if (high != kNoDigit) {
            bytes.push_back(static_cast<std::uint8_t>(high << 4 | *digit));
            high = kNoDigit;
        } else {
            high = *digit;
        }
    }
    if (high != kNoDigit || bytes.empty()) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace sysex
