#pragma once
// Reading a typed number the way "%d" does: leading blanks skipped, an optional sign, the
// digits; anything after them ignored. "15ms" is 15, " -5" is -5.

#include <QString>

#include <optional>

// Nothing when the text holds no number at all ("", "ms", "-"). A number beyond the range of
// int is held at its nearest end.
std::optional<int> ScanDecimal(const QString& text);
