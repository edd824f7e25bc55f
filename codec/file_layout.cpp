#include "codec/file_layout.h"

#include "codec/d50_reader.h"
#include "codec/dt1_codec.h"

namespace dt1 {

FileLayout LayoutOf(std::span<const std::uint8_t> bytes) {
    if (bytes.size() == kBankDumpSize && CheckStream(bytes, kInternalMemoryAddress).empty())
        return FileLayout::BankFile;
    if (bytes.size() == kPatchFileSize && CheckStream(bytes, kTemporaryPatchAddress).empty())
        return FileLayout::PatchFile;
    return FileLayout::Other;
}

bool ReadsAsBankFile(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != kBankDumpSize)
        return false;
    return LayoutOf(bytes) == FileLayout::BankFile || d50::Read(bytes).PatchCount() == 0;
}

} // namespace dt1
