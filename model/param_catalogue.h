#pragma once
// What each of the 448 patch bytes means to the user: label, kind, range and choice texts.

#include "model/patch_record.h"
#include "model/reverb_names.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class ParamKind : int {
    None = 0,
    Number = 1,
    Note = 2,
    Choice = 3,
    BiasPoint = 4,
    Name = 5,
};

// Every choice list ends with this entry; it marks the end and is never shown or stored.
inline constexpr std::string_view kChoiceEndMark = "#";

// The stored value of a patch byte. D50 data is 7-bit; a byte with the top bit set (damaged
// data) reads negative, as it always has.
inline int StoredValue(std::uint8_t byte) {
    return static_cast<std::int8_t>(byte);
}

// The tree item showing a row, owned by the view that set it; the catalogue never looks inside.
using ParamItemHandle = void*;

struct ParamDescriptor {
    ParamKind kind = ParamKind::None;
    int low = 0;
    int high = 0;
    const char* name = nullptr;
    const char* const* choices = nullptr; // Choice rows: texts in stored order, then "#"
    ParamItemHandle item = nullptr;

    // Number of real choices (without the end mark); 0 for other kinds.
    int ChoiceCount() const;
    // The text an older version of this program showed for a choice it now names otherwise
    // ("Triange" for "Triangle"); none for every other choice and kind.
    const char* FormerChoiceText(int stored) const;

    // Whether a stored value (the byte read as signed) lies in the row's stored range: 0 to
    // high - low, or 0 to the last choice. Name and None rows hold any byte.
    bool Holds(int stored) const;
    // The top of the stored range of a Number, Note, BiasPoint or Choice row.
    int HighestStored() const;
};

class ParamCatalogue {
public:
    static constexpr int kRows = static_cast<int>(kPatchSize);

    ParamCatalogue();

    const ParamDescriptor& operator[](int index) const {
        return m_rows[static_cast<std::size_t>(index)];
    }
    ParamDescriptor& operator[](int index) { return m_rows[static_cast<std::size_t>(index)]; }

    // The leaf text of row index for the 448 bytes of patch, e.g. "Cutoff Frequency [50]".
    // A stored value outside the row's stored range (published banks hold some, such as a TVA
    // sustain level of 112) shows as the raw stored number with a question mark, whatever the
    // row's kind: "Wave No. [127?]", "Sustain Level [112?]", "Fine [-1?]" for a byte of 0xFF.
    // Nothing outside a choice list is ever read.
    std::string FormatLabel(int index, const std::uint8_t* patch) const;
    // The value part of that label alone: "50", "127?"; empty for a row of no kind.
    std::string FormatValue(int index, const std::uint8_t* patch) const;

    // Whether byte index of patch lies in its row's stored range (see ParamDescriptor::Holds).
    bool Holds(int index, const std::uint8_t* patch) const;

    // The reverb type row then names types 17-32 as the bank they play in makes them sound:
    // the catalogue's name where it holds, else "17: this bank's own reverb". Without it the
    // row shows the catalogue's names alone.
    void SetReverbNames(std::optional<ReverbNames> names) { m_reverbNames = names; }

private:
    std::array<ParamDescriptor, kPatchSize> m_rows;
    std::optional<ReverbNames> m_reverbNames;
};

// Note numbers and note names, 60 = "C4". FromNumber of a negative number gives the number and a
// question mark ("-1?"), as no pitch name exists for it.
namespace NoteName {
std::string FromNumber(int note);
int ToNumber(std::string_view text);
} // namespace NoteName
