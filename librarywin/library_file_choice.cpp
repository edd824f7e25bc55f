#include "librarywin/library_file_choice.h"

#include "settings/settings.h"

#include <QFileDialog>

#include <utility>

namespace {

LibraryFileChoice::Hooks& TheHooks() {
    static LibraryFileChoice::Hooks hooks;
    return hooks;
}

} // namespace

QStringList LibraryFileChoice::ChooseFolder(QWidget* parent) {
    if (TheHooks().folder) {
        return TheHooks().folder(parent);
    }
    const QString folder = QFileDialog::getExistingDirectory(
        parent, QStringLiteral("Add Folder to Library"), Settings::file_LastDir());
    return folder.isEmpty() ? QStringList() : QStringList{folder};
}

QStringList LibraryFileChoice::ChooseFiles(QWidget* parent) {
    if (TheHooks().files) {
        return TheHooks().files(parent);
    }
    return QFileDialog::getOpenFileNames(
        parent, QStringLiteral("Add Files to Library"), Settings::file_LastDir(),
        QStringLiteral("D50 files (*.d50 *.p50 *.syx *.mid);;All files (*)"));
}

void LibraryFileChoice::SetHooks(Hooks hooks) {
    TheHooks() = std::move(hooks);
}
