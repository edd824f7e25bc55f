#include "codec/file_layout.h"

#include "codec/d50_reader.h"
#include "codec/dt1_codec.h"
#include "codec/message_fields.h"

#include <algorithm>

namespace dt1 {

FileLayout LayoutOf(std::span<const std::uint8_t> bytes) {
    if (bytes.size() == kBankDumpSize && CheckStream(bytes, kInternalMemoryAddress).empty()) {
        return FileLayout::BankFile;
    }
    if (bytes.size() == kPatchFileSize && CheckStream(bytes, kTemporaryPatchAddress).empty()) {
        return FileLayout::PatchFile;
    }
    return FileLayout::Other;
}

namespace {

// Every packet of a bank dump begins, ends and is addressed where the layout puts it, so reading
// at the fixed positions takes each byte from where its packet put it. What lies inside (device
// IDs, checksums, junk with the top bit in bytes the D50 never reads) moves nothing.
bool PacketsInPlace(std::span<const std::uint8_t> bytes) {
    for (std::size_t k = 0; k < kBankPacketCount; ++k) {
        const std::size_t start = k * kPacketSize;
        const std::size_t end = std::min(start + kPacketSize, bytes.size());
        const Address7 address =
            SplitAddress(kInternalMemoryAddress + static_cast<std::uint32_t>(k * kDataPerPacket));
        if (bytes[start] != midi_status::kSysExStart || bytes[end - 1] != midi_status::kSysExEnd ||
            bytes[start + kAddressAt] != address.high ||
            bytes[start + kAddressAt + 1] != address.middle ||
            bytes[start + kAddressAt + 2] != address.low) {
            return false;
        }
    }
    return true;
}

} // namespace

bool ReadsAsBankFile(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != kBankDumpSize) {
        return false;
    }
    return PacketsInPlace(bytes) || d50::Read(bytes).PatchCount() == 0;
}

} // namespace dt1
