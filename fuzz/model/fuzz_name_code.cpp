// Names come from files, the clipboard and the instrument: any byte may stand in a name field.
#include "model/name_code.h"

#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = DecodeName(data, size);
    if (text.size() != size) {
        std::abort();
    }

    // Every decoded text encodes back to codes 0..63 only, at the same length, and decodes to
    // itself again.
    std::vector<std::uint8_t> codes(size);
    EncodeName(text, size, codes.data());
    for (std::size_t i = 0; i < size; ++i) {
        if (codes[i] > 63 || (data[i] < 64 && codes[i] != data[i])) {
            std::abort();
        }
    }
    if (DecodeName(codes.data(), size) != text) {
        std::abort();
    }

    // The raw bytes as text: any characters, a field shorter or longer than the text.
    std::vector<std::uint8_t> field(size / 2 + 1);
    EncodeName(std::string(reinterpret_cast<const char*>(data), size), field.size(), field.data());
    return 0;
}
