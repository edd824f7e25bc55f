#pragma once
// The most recently opened or saved files, newest first, at most four, kept in the settings
// store's "Recent File List" group as File1..File4. The File menus show them above Exit as
// "&1 path", the number the access key.

#include <QString>
#include <QStringList>

class RecentFileList {
public:
    static constexpr int kSize = 4;

    // Moves path to the front (an entry already there is not repeated) and stores the list.
    static void Add(const QString& path);
    static void Remove(const QString& path);
    static QStringList Entries();

    // The menu text of entry index (0 the newest): "&1 ~/banks/strings.d50", the home folder
    // as "~", a long path shortened in the middle, an "&" in it shown as typed.
    static QString MenuText(int index, const QString& path);
};
