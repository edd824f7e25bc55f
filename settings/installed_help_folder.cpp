#include "settings/installed_help_folder.h"

#include <QDir>
#include <QFileInfo>

QString InstalledHelpFolder(const QString& programFolder) {
    if (programFolder.isEmpty()) {
        return {};
    }
    // Cleaned, so that the path opened reads as a user would write it.
    const QString folder = QDir::cleanPath(programFolder + QStringLiteral("/../share/doc/vexal"));
    if (!QFileInfo::exists(folder + QStringLiteral("/Help.html"))) {
        return {};
    }
    return folder;
}
