#include "framework/recent_file_list.h"

#include <QSettings>

namespace {

const QString kGroup = QStringLiteral("Recent File List");

QString Key(int index) {
    return QStringLiteral("File%1").arg(index + 1);
}

} // namespace

QStringList RecentFileList::Entries() {
    // The same file as Settings, whatever the application object is named.
    QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Oakmere"),
                    QStringLiteral("Vexal"));
    store.beginGroup(kGroup);
    QStringList entries;
    for (int i = 0; i < kSize; ++i) {
        const QString entry = store.value(Key(i)).toString();
        if (!entry.isEmpty()) {
            entries.append(entry);
        }
    }
    return entries;
}

void RecentFileList::Add(const QString& path) {
    QStringList entries = Entries();
    entries.removeAll(path);
    entries.prepend(path);
    // The same file as Settings, whatever the application object is named.
    QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Oakmere"),
                    QStringLiteral("Vexal"));
    store.beginGroup(kGroup);
    for (int i = 0; i < kSize; ++i) {
        if (i < entries.size()) {
            store.setValue(Key(i), entries.at(i));
        } else {
            store.remove(Key(i));
        }
    }
}
