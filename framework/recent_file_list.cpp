#include "framework/recent_file_list.h"

#include "settings/settings.h"

#include <QDir>
#include <QSettings>

namespace {

const QString kGroup = QStringLiteral("Recent File List");

// Long enough for most paths below the home folder; a longer one keeps its first folder and
// as many of its last parts as fit.
constexpr qsizetype kLongestShownPath = 48;

QString Key(int index) {
    return QStringLiteral("File%1").arg(index + 1);
}

void Store(const QStringList& entries) {
    // The file of Settings, wherever XDG_CONFIG_HOME points now.
    QSettings store(Settings::StoreFilePath(), QSettings::IniFormat);
    store.beginGroup(kGroup);
    for (int i = 0; i < RecentFileList::kSize; ++i) {
        if (i < entries.size()) {
            store.setValue(Key(i), entries.at(i));
        } else {
            store.remove(Key(i));
        }
    }
}

QString ShownPath(const QString& path) {
    QString shown = QDir::toNativeSeparators(path);
    const QString home = QDir::toNativeSeparators(QDir::homePath());
    if (!home.isEmpty() && shown.startsWith(home + QDir::separator())) {
        shown = QLatin1Char('~') + shown.mid(home.size());
    }
    if (shown.size() <= kLongestShownPath) {
        return shown;
    }
    const QStringList parts = shown.split(QDir::separator());
    // Nothing to leave out between the first folder and the file name.
    if (parts.size() < 4) {
        return shown;
    }
    // The first folder, then the last parts that fit (the file name always).
    QString tail = parts.back();
    for (qsizetype i = parts.size() - 2; i > 1; --i) {
        const QString longer = parts.at(i) + QDir::separator() + tail;
        if (parts.front().size() + longer.size() + 5 > kLongestShownPath) {
            break;
        }
        tail = longer;
    }
    return parts.front() + QDir::separator() + QStringLiteral("...") + QDir::separator() + tail;
}

} // namespace

QStringList RecentFileList::Entries() {
    // The file of Settings, wherever XDG_CONFIG_HOME points now.
    QSettings store(Settings::StoreFilePath(), QSettings::IniFormat);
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
    Store(entries);
}

void RecentFileList::Remove(const QString& path) {
    QStringList entries = Entries();
    if (entries.removeAll(path) > 0) {
        Store(entries);
    }
}

QString RecentFileList::MenuText(int index, const QString& path) {
    QString shown = ShownPath(path);
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 ").arg(index + 1) + shown;
}
