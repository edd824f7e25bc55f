#include "librarywin/library_window_layout.h"

#include <QHeaderView>
#include <QStringList>

#include <vector>

namespace {

constexpr int kWidestColumn = 4000;

} // namespace

QString ColumnsText(const QHeaderView& header) {
    QStringList columns;
    for (int column = 0; column < header.count(); ++column) {
        columns.append(QStringLiteral("%1:%2")
                           .arg(header.visualIndex(column))
                           .arg(header.sectionSize(column)));
    }
    return columns.join(QLatin1Char(','));
}

void RestoreColumns(QHeaderView& header, const QString& text) {
    const QStringList columns = text.split(QLatin1Char(','));
    const int count = header.count();
    if (columns.size() != count) {
        return;
    }
    std::vector<int> places(static_cast<std::size_t>(count), -1);
    std::vector<int> widths(static_cast<std::size_t>(count), 0);
    std::vector<bool> placeUsed(static_cast<std::size_t>(count), false);
    for (int column = 0; column < count; ++column) {
        const QStringList parts = columns[column].split(QLatin1Char(':'));
        bool placeRead = false;
        bool widthRead = false;
        const int place = parts.size() == 2 ? parts[0].toInt(&placeRead) : -1;
        const int width = parts.size() == 2 ? parts[1].toInt(&widthRead) : 0;
        if (!placeRead || !widthRead || place < 0 || place >= count ||
            placeUsed[static_cast<std::size_t>(place)] || width <= 0 || width > kWidestColumn) {
            return;
        }
        placeUsed[static_cast<std::size_t>(place)] = true;
        places[static_cast<std::size_t>(column)] = place;
        widths[static_cast<std::size_t>(column)] = width;
    }
    // Filled from the left: each move leaves the places before it as they are meant to be.
    for (int place = 0; place < count; ++place) {
        for (int column = 0; column < count; ++column) {
            if (places[static_cast<std::size_t>(column)] == place) {
                header.moveSection(header.visualIndex(column), place);
            }
        }
    }
    for (int column = 0; column < count; ++column) {
        header.resizeSection(column, widths[static_cast<std::size_t>(column)]);
    }
}
