#include "model/patch_diff.h"

#include "model/param_catalogue.h"
#include "model/param_outline.h"
#include "model/param_title.h"

#include <algorithm>

std::vector<ParamDifference> DiffPatches(const std::uint8_t* a, const std::uint8_t* b) {
    static const ParamCatalogue catalogue;
    std::vector<ParamDifference> differences;
    for (int index = 0; index < ParamCatalogue::kRows; ++index) {
        const ParamDescriptor& row = catalogue[index];
        if (row.kind == ParamKind::None) {
            continue;
        }
        std::string path = ParamPath(index);
        if (path.empty()) {
            continue;
        }
        std::string valueA = catalogue.FormatValue(index, a);
        std::string valueB = catalogue.FormatValue(index, b);
        if (valueA == valueB) {
            continue;
        }
        differences.push_back({std::move(path), row.name, std::move(valueA), std::move(valueB),
                               row.kind == ParamKind::Name, ReadableParamName(index)});
    }
    return differences;
}

bool OnlyNamesDiffer(const std::vector<ParamDifference>& differences) {
    return !differences.empty() &&
           std::all_of(differences.begin(), differences.end(),
                       [](const ParamDifference& difference) { return difference.isName; });
}
