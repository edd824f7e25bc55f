#pragma once
// How the panel shows and reads one patch value: the instrument's own text ("Triangle", "C4",
// "5/8", "<A1"), signed numbers with their sign ("+12", "0", "-7"), and the unit where the
// value has one ("+12 semi", "-20 cent", "840 Hz", "+3 dB").

#include <QString>

#include <cstdint>
#include <optional>

class ParamCatalogue;
struct ParamDescriptor;

// "semi", "cent", "Hz", "dB" or empty.
QString PanelUnit(int index);

// The text of stored value for row index: the instrument's text with its unit. A stored value
// outside the row's range shows as the tree shows it ("112?").
QString PanelValueText(const ParamCatalogue& catalogue, int index, int stored);

// The stored value a typed text names: any value's text as PanelValueText writes it (case and
// spaces aside, the unit may be left out), or for a number row the number itself. None for a
// text that names no value of the row.
std::optional<int> ParseTypedValue(const ParamCatalogue& catalogue, int index,
                                   const QString& typed);

// "Range 0 to 100", "Range -12 to +12 dB", "Range Triangle to Random (4 choices)".
QString PanelRangeText(const ParamCatalogue& catalogue, int index);
