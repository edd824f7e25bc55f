#include "bank/bank_change.h"

#include <algorithm>
#include <cstddef>

namespace {

bool SameRecord(const PatchRecord& a, const PatchRecord& b) {
    return a.empty == b.empty && a.data == b.data;
}

} // namespace

BankChange BankChange::Between(const std::vector<PatchRecord>& before,
                               const std::vector<PatchRecord>& after) {
    const std::size_t shorter = std::min(before.size(), after.size());
    std::size_t head = 0;
    while (head < shorter && SameRecord(before[head], after[head])) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < shorter - head &&
           SameRecord(before[before.size() - 1 - tail], after[after.size() - 1 - tail])) {
        ++tail;
    }
    return {static_cast<int>(head), static_cast<int>(before.size() - head - tail),
            static_cast<int>(after.size() - head - tail)};
}
