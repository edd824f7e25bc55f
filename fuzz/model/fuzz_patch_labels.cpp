// A single patch from a file or the clipboard: every leaf of the parameter tree is labelled from
// bytes that may be anything, and note names typed or stored as text come back as numbers.
#include "model/param_catalogue.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    d50::PatchData patch{};
    std::copy_n(data, std::min(size, patch.size()), patch.begin());

    static const ParamCatalogue catalogue;
    for (int i = 0; i < ParamCatalogue::kRows; ++i) {
        const std::string label = catalogue.FormatLabel(i, patch.data());
        if (catalogue[i].kind != ParamKind::None && label.back() != ']') {
            std::abort();
        }
    }

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int note = NoteName::ToNumber(text);
    (void)NoteName::FromNumber(note);
    return 0;
}
