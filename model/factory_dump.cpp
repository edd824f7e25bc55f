/*
 * Serves the bank dump in effect and the reverb placeholder as views into static storage, so
 * callers own nothing they get. An installed dump takes precedence in FactoryDump, while the
 * placeholder is derived from the built-in dump whatever is installed.
 */
#include "model/factory_dump.h"

#include "codec/dt1_codec.h"
#include "model/factory_dump_data.h"
#include "model/patch_bank.h"

#include <algorithm>

#include <utility>

static_assert(sizeof(kBuiltInFactoryDumpBytes) == dt1::kBankDumpSize);

namespace {

// Empty until a replacement is installed. Only the UI thread reads or installs it.
std::vector<std::uint8_t>& InstalledDump() {
    static std::vector<std::uint8_t> dump;
    return dump;
}

} // namespace

std::span<const std::uint8_t> FactoryDump() {
    const std::vector<std::uint8_t>& installed = InstalledDump();
    if (!installed.empty()) {
        return installed;
    }
    return BuiltInFactoryDump();
}

std::span<const std::uint8_t> BuiltInFactoryDump() {
    return kBuiltInFactoryDumpBytes;
}

bool InstallFactoryDump(std::vector<std::uint8_t> dump) {
    // Every reader takes exactly one bulk dump's worth of bytes from it.
    if (dump.size() != dt1::kBankDumpSize) {
        return false;
    }
    // The move drops the old vector's bytes, so a span that FactoryDump gave out from an earlier
    // installed dump is no longer valid after this.
    InstalledDump() = std::move(dump);
    return true;
}

std::span<const std::uint8_t> PlaceholderReverb() {
    static const std::vector<std::uint8_t> placeholder = [] {
        std::vector<std::uint8_t> image(dt1::kBankImageSize);
        dt1::ParseDump(kBuiltInFactoryDumpBytes.data(), dt1::kBankDumpSize, image.data());
        return std::vector<std::uint8_t>(image.begin() + kReverbOffset, image.end());
    }();
    return placeholder;
}

// The lengths must match too, so a part cut short is not the placeholder.
bool IsPlaceholderReverb(std::span<const std::uint8_t> reverb) {
    return std::ranges::equal(reverb, PlaceholderReverb());
}
