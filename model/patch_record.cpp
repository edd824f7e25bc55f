#include "model/patch_record.h"

#include "model/name_code.h"

#include <algorithm>

bool IsEmptyPatch(const std::uint8_t* bytes) {
    // The signed sum, not "all bytes zero": a record of 1 and 0xFF counts as empty too, and files
    // written that way must keep reading back as they did.
    int sum = 0;
    for (std::size_t i = 0; i < kPatchSize; ++i) {
        sum += static_cast<std::int8_t>(bytes[i]);
    }
    return sum == 0;
}

bool IsUsedPatchByte(std::size_t index) {
    const std::size_t block = index - index % kBlockSize;
    const std::size_t position = index % kBlockSize;
    if (block == kPatchCommon) {
        return position < kPatchCommonUsedLength;
    }
    if (block == kUpperCommon || block == kLowerCommon) {
        return position < kToneCommonUsedLength;
    }
    return index < kPatchSize && position < kPartialUsedLength;
}

void PatchRecord::Clear() {
    data.fill(0);
    empty = 1;
}

void PatchRecord::Load(const std::uint8_t* bytes) {
    std::copy_n(bytes, kPatchSize, data.begin());
    empty = IsEmptyPatch(data.data()) ? 1 : 0;
}

std::string PatchRecord::PatchName() const {
    return DecodeName(data.data() + kPatchNameOffset, kPatchNameLength);
}

std::string PatchRecord::UpperToneName() const {
    return DecodeName(data.data() + kUpperToneNameOffset, kToneNameLength);
}

std::string PatchRecord::LowerToneName() const {
    return DecodeName(data.data() + kLowerToneNameOffset, kToneNameLength);
}
