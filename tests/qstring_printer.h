#pragma once
// Readable QStrings in test failure messages, for every fixture that compares them.

#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
