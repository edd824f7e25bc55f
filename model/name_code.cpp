#include "model/name_code.h"

namespace {

constexpr std::uint8_t kSpaceCode = 0;

char CharacterOfCode(std::uint8_t code) {
    if (code >= 1 && code <= 26) {
        return static_cast<char>('A' + (code - 1));
    }
    if (code >= 27 && code <= 52) {
        return static_cast<char>('a' + (code - 27));
    }
    if (code >= 53 && code <= 61) {
        return static_cast<char>('1' + (code - 53));
    }
    if (code == 62) {
        return '0';
    }
    if (code == 63) {
        return '-';
    }
    // Code 0 and the codes 64..255 that damaged data may hold: a blank keeps the field's length,
    // so a stray code never cuts a name short.
    return ' ';
}

std::uint8_t CodeOfCharacter(char character) {
    // Compared as plain ranges on the byte value: characters 0x80..0xFF (negative as char) fall
    // through to the blank.
    if (character >= 'A' && character <= 'Z') {
        return static_cast<std::uint8_t>(1 + (character - 'A'));
    }
    if (character >= 'a' && character <= 'z') {
        return static_cast<std::uint8_t>(27 + (character - 'a'));
    }
    if (character >= '1' && character <= '9') {
        return static_cast<std::uint8_t>(53 + (character - '1'));
    }
    if (character == '0') {
        return 62;
    }
    if (character == '-') {
        return 63;
    }
    return kSpaceCode;
}

} // namespace

std::string DecodeName(const std::uint8_t* codes, std::size_t length) {
    std::string text(length, ' ');
    for (std::size_t i = 0; i < length; ++i) {
        text[i] = CharacterOfCode(codes[i]);
    }
    return text;
}

void EncodeName(std::string_view text, std::size_t length, std::uint8_t* destination) {
    for (std::size_t i = 0; i < length; ++i) {
        destination[i] = i < text.size() ? CodeOfCharacter(text[i]) : kSpaceCode;
    }
}
