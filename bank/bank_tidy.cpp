#include "bank/bank_tidy.h"

#include "model/name_code.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Folded(std::string text) {
    for (char& character : text) {
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    }
    return text;
}

bool NameHasCode(char character) {
    std::uint8_t code = 0;
    EncodeName(std::string_view(&character, 1), 1, &code);
    return code != 0 || character == ' ';
}

std::string Numbered(std::string name, int number) {
    const std::string digits = std::to_string(number);
    const std::size_t first = name.find('#');
    if (first == std::string::npos) {
        return name.empty() ? digits : name + " " + digits;
    }
    std::string out;
    for (std::size_t at = 0; at < name.size();) {
        if (name[at] != '#') {
            out += name[at++];
            continue;
        }
        std::size_t run = 0;
        while (at + run < name.size() && name[at + run] == '#') {
            ++run;
        }
        out += std::string(run > digits.size() ? run - digits.size() : 0, '0') + digits;
        at += run;
    }
    return out;
}

} // namespace

std::vector<PatchRecord> SortedRecords(const std::vector<PatchRecord>& records,
                                       const std::vector<int>& rows, BankSortKey key,
                                       const BankSortValues& values) {
    struct Entry {
        int row;
        bool empty;
        std::string name;
        std::string category;
        int rating;
    };
    std::vector<Entry> entries;
    for (const int row : rows) {
        const auto at = static_cast<std::size_t>(row);
        const PatchRecord& record = records.at(at);
        entries.push_back({row, record.empty != 0, Folded(TrimmedName(record.PatchName())),
                           at < values.categories.size() ? Folded(values.categories[at]) : "",
                           at < values.ratings.size() ? values.ratings[at] : 0});
    }
    std::stable_sort(entries.begin(), entries.end(), [key](const Entry& a, const Entry& b) {
        if (a.empty != b.empty) {
            return b.empty;
        }
        if (key == BankSortKey::Category && a.category != b.category) {
            if (a.category.empty() != b.category.empty()) {
                return b.category.empty();
            }
            return a.category < b.category;
        }
        if (key == BankSortKey::Rating && a.rating != b.rating) {
            return a.rating > b.rating;
        }
        return a.name < b.name;
    });
    std::vector<PatchRecord> sorted = records;
    for (std::size_t n = 0; n < rows.size(); ++n) {
        sorted[static_cast<std::size_t>(rows[n])] =
            records[static_cast<std::size_t>(entries[n].row)];
    }
    return sorted;
}

std::string RenamedName(std::string_view name, const RenameRule& rule, int index) {
    std::string renamed;
    const std::string old = TrimmedName(std::string(name));
    if (rule.find.empty()) {
        renamed = rule.replace;
    } else {
        for (std::size_t at = 0; at < old.size();) {
            if (old.compare(at, rule.find.size(), rule.find) == 0) {
                renamed += rule.replace;
                at += rule.find.size();
            } else {
                renamed += old[at++];
            }
        }
    }
    renamed = TrimmedName(renamed);
    if (rule.firstNumber) {
        renamed = Numbered(renamed, *rule.firstNumber + index);
    }
    return renamed;
}

std::string TrimmedName(std::string text) {
    const std::size_t end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

std::string LackingNameCharacters(std::string_view text) {
    std::string lacking;
    for (const char character : text) {
        if (!NameHasCode(character) && lacking.find(character) == std::string::npos) {
            lacking += character;
        }
    }
    return lacking;
}
