/*
 * Turns a stored byte into the text the panel shows, and typed text back into a stored byte. Both
 * directions rest on PanelValueText: typing is first compared with the text of each stored value,
 * so a change to the sign or the unit also changes what can be typed. Stored values count from
 * zero, and for a number row the low end added to the stored value gives the number shown.
 */
#include "editor/panel/panel_value.h"

#include "model/param_catalogue.h"
#include "model/patch_record.h"

#include <array>
#include <cstdint>

namespace {

// Rows may name only the patch's common block, the upper tone's common block and Upper Partial 1.
// Lookups pass through TemplateBlock first, so a row for a lower tone or a second partial would
// never match.
struct UnitRow {
    std::size_t block;
    int position;
    const char* unit;
};

// The values with a physical unit, by block and position.
constexpr std::array kUnits{
    UnitRow{kPatchCommon, 22, "semi"},  UnitRow{kPatchCommon, 23, "semi"},
    UnitRow{kPatchCommon, 24, "cent"},  UnitRow{kPatchCommon, 25, "cent"},
    UnitRow{kPatchCommon, 26, "semi"},  UnitRow{kPatchCommon, 27, "semi"},
    UnitRow{kUpperCommon, 37, "Hz"},    UnitRow{kUpperCommon, 38, "dB"},
    UnitRow{kUpperCommon, 39, "Hz"},    UnitRow{kUpperCommon, 41, "dB"},
    UnitRow{kUpperPartial1, 1, "cent"},
};

// The block a row of this kind stands for: the patch's other tone and partials share them.
std::size_t TemplateBlock(int index) {
    const auto block = static_cast<std::size_t>(index) / kBlockSize * kBlockSize;
    switch (block) {
    case kUpperPartial2:
    case kLowerPartial1:
    case kLowerPartial2:
        return kUpperPartial1;
    case kLowerCommon:
        return kUpperCommon;
    default:
        return block;
    }
}

// Makes comparisons blind to case and white space: "+12 Semi" and "+12semi" both become "+12semi".
QString Squeezed(const QString& text) {
    return text.simplified().remove(QLatin1Char(' ')).toCaseFolded();
}

} // namespace

QString PanelUnit(int index) {
    if (index < 0 || index >= static_cast<int>(kPatchSize)) {
        return {};
    }
    const std::size_t block = TemplateBlock(index);
    const int position = index % static_cast<int>(kBlockSize);
    for (const UnitRow& row : kUnits) {
        if (row.block == block && row.position == position) {
            return QString::fromLatin1(row.unit);
        }
    }
    return {};
}

QString PanelValueText(const ParamCatalogue& catalogue, int index, int stored) {
    const ParamDescriptor& row = catalogue[index];
    const std::uint8_t byte = static_cast<std::uint8_t>(stored & 0xFF);
    // FormatValue reads the byte from a patch; a single byte stands in for it at its index.
    std::array<std::uint8_t, kPatchSize> patch{};
    patch[static_cast<std::size_t>(index)] = byte;
    QString text = QString::fromStdString(catalogue.FormatValue(index, patch.data()));
    // A byte outside the range keeps the bare text; a sign or a unit would make it look like a
    // proper value.
    if (!row.Holds(stored)) {
        return text;
    }
    // With a low end of -12, stored 24 is 12 and gets the plus, while stored 12 is 0 and stays
    // without a sign.
    if (row.kind == ParamKind::Number && row.low < 0 && stored + row.low > 0) {
        text.prepend(QLatin1Char('+'));
    }
    const QString unit = PanelUnit(index);
    if (!unit.isEmpty()) {
        text += QLatin1Char(' ') + unit;
    }
    return text;
}

std::optional<int> ParseTypedValue(const ParamCatalogue& catalogue, int index,
                                   const QString& typed) {
    const ParamDescriptor& row = catalogue[index];
    if (row.kind == ParamKind::Name || row.kind == ParamKind::None) {
        return std::nullopt;
    }
    const QString wanted = Squeezed(typed);
    if (wanted.isEmpty()) {
        return std::nullopt;
    }
    const QString unit = Squeezed(PanelUnit(index));
    // The shown texts are tried before the typing is read as a number, so the panel's own wording
    // wins. Should two stored values share a text, the lower one is returned.
    for (int stored = 0; stored <= row.HighestStored(); ++stored) {
        const QString text = Squeezed(PanelValueText(catalogue, index, stored));
        if (text == wanted || (!unit.isEmpty() && text == wanted + unit)) {
            return stored;
        }
    }
    // Catches numbers typed otherwise than they are shown. With a low end of -12 the panel writes
    // "+12", so a typed "12" matches no text; it is read as 12 here and returned as stored 24. A
    // number outside the range is refused, not clamped.
    if (row.kind == ParamKind::Number) {
        QString number = wanted;
        if (!unit.isEmpty() && number.endsWith(unit)) {
            number.chop(unit.size());
        }
        bool isNumber = false;
        const int value = number.toInt(&isNumber);
        if (isNumber && value >= row.low && value <= row.high) {
            return value - row.low;
        }
    }
    return std::nullopt;
}

QString PanelRangeText(const ParamCatalogue& catalogue, int index) {
    const ParamDescriptor& row = catalogue[index];
    if (row.kind == ParamKind::Name || row.kind == ParamKind::None) {
        return {};
    }
    QString text = QStringLiteral("Range ") + PanelValueText(catalogue, index, 0) +
                   QStringLiteral(" to ") + PanelValueText(catalogue, index, row.HighestStored());
    if (row.kind == ParamKind::Choice) {
        text += QStringLiteral(" (%1 choices)").arg(row.ChoiceCount());
    }
    return text;
}
