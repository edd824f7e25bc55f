#include "settings/installed_help_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString InstalledHelpFolder(const QString& programFolder) {
    if (programFolder.isEmpty())
        return {};
    // Cleaned, so that the stored setting reads as a user would write it.
    const QString folder = QDir::cleanPath(programFolder + QStringLiteral("/../share/doc/vexal"));
    if (!QFileInfo::exists(folder + QStringLiteral("/Help.html")))
        return {};
    return folder;
}

QString RunningProgramHelpFolder() {
    // Without an application object Qt warns and answers an empty folder; the command-line
    // tool reads settings without one.
    if (QCoreApplication::instance() == nullptr)
        return {};
    return InstalledHelpFolder(QCoreApplication::applicationDirPath());
}
