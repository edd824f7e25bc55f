#pragma once
// A bank's layout written as the slots of the factory bank its patches came from, so that an
// edit's expected outcome reads as a list: Join({Slots(0, 1), Slots(4, 63), Empties(2)}).

#include <cstddef>
#include <initializer_list>
#include <numeric>
#include <vector>

inline constexpr int kEmpty = -1;

// Former slots first..last of the factory bank.
inline std::vector<int> Slots(int first, int last) {
    std::vector<int> formerSlots(static_cast<std::size_t>(last - first + 1));
    std::iota(formerSlots.begin(), formerSlots.end(), first);
    return formerSlots;
}

inline std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const std::vector<int>& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

inline std::vector<int> Empties(int count) {
    return std::vector<int>(static_cast<std::size_t>(count), kEmpty);
}
