#include "codec/count_text.h"

std::string_view CountNoun(std::int64_t count, std::string_view one, std::string_view many) {
    return count == 1 ? one : many;
}

std::string CountText(std::int64_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + ' ' + std::string(CountNoun(count, one, many));
}
