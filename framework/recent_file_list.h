#pragma once
// The most recently opened or saved files, newest first, at most four, kept in the settings
// store's "Recent File List" group as File1..File4.

#include <QString>
#include <QStringList>

class RecentFileList {
public:
    static constexpr int kSize = 4;

    // Moves path to the front (an entry already there is not repeated) and stores the list.
    static void Add(const QString& path);
    static QStringList Entries();
};
