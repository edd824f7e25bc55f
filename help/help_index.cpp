#include "help/help_index.h"

#include "framework/app_messages.h"
#include "settings/installed_help_folder.h"
#include "settings/settings.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

HelpOpener& CurrentOpener() {
    static HelpOpener opener;
    return opener;
}

bool Open(const QString& path) {
    if (CurrentOpener()) {
        return CurrentOpener()(path);
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace

void SetHelpOpener(HelpOpener opener) {
    CurrentOpener() = std::move(opener);
}

void ShowHelpIndex(QWidget* parent, const QString& programFolder) {
    // The manual's place is looked up at every use rather than stored: a stored folder would
    // outlive the copy of the program it was found for.
    QString folder = Settings::help_FilePath();
    if (folder.isEmpty()) {
        folder = InstalledHelpFolder(programFolder);
    }
    if (folder.isEmpty()) {
        AppMessages::Warning(parent, QStringLiteral("Could not locate Help file!"));
        return;
    }
    // The folder is taken as it stands: a trailing separator there doubles the one added here.
    const QString html = folder + QStringLiteral("/Help.html");
    if (QFileInfo(html).isReadable()) {
        if (!Open(html)) {
            AppMessages::Warning(parent, QStringLiteral("Could not start web browser."));
        }
        return;
    }
    const QString text = folder + QStringLiteral("/Help.txt");
    if (QFileInfo(text).isReadable()) {
        if (!Open(text)) {
            AppMessages::Warning(parent, QStringLiteral("Could not start text viewer."));
        }
        return;
    }
    AppMessages::Warning(parent, QStringLiteral("Could not locate help files."));
}
