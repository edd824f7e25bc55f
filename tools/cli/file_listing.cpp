#include "tools/cli/file_listing.h"

#include "codec/dt1_codec.h"
#include "model/bank_reverb.h"
#include "model/bank_row_text.h"
#include "model/param_catalogue.h"
#include "model/param_outline.h"
#include "tools/cli/cli_command.h"
#include "tools/cli/cli_files.h"

#include <array>

namespace {

std::vector<std::string> ListBank(const PatchBank& bank) {
    std::vector<std::string> lines;
    for (int slot = 0; slot < bank.Count(); ++slot) {
        const auto columns = BankRowText(bank, slot);
        lines.push_back(columns[0] + '\t' + columns[1] + '\t' + columns[2]);
    }
    return lines;
}

} // namespace

std::vector<std::string> ListPatch(const PatchRecord& record) {
    std::vector<std::string> lines{record.PatchName() + '\t' + record.UpperToneName() + '\t' +
                                   record.LowerToneName()};
    // A patch file belongs to no bank: its reverb types 17-32 are named as a new bank plays them.
    ParamCatalogue catalogue;
    catalogue.SetReverbNames(ReverbNamesOutsideAnyBank());
    for (const PlacedSection& placed : PatchTreeLayout()) {
        for (const OutlineEntry& entry : SectionOutline(placed.section)) {
            if (entry.position == kNoPosition) {
                continue;
            }
            const int index = placed.byteBase + entry.position;
            lines.push_back(ParamPath(index) + '\t' +
                            catalogue.FormatLabel(index, record.data.data()));
        }
    }
    return lines;
}

std::vector<std::string> ListFile(std::span<const std::uint8_t> bytes) {
    if (bytes.size() == dt1::kPatchFileSize || bytes.empty()) {
        PatchRecord record; // all zero, as a 0-byte file opens
        if (!bytes.empty()) {
            d50::PatchData patch{};
            dt1::ParseDump(bytes.data(), bytes.size(), patch.data());
            record.Load(patch.data());
        }
        return ListPatch(record);
    }
    return ListBank(BankFromAnyLayout(bytes));
}
