#include "framework/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace {

FileDialogs::Hooks& CurrentHooks() {
    static FileDialogs::Hooks hooks;
    return hooks;
}

QString SuffixFilter(const QString& ext) {
    return ext.isEmpty() ? QString() : QStringLiteral("*.") + ext;
}

// A remembered folder that is gone leaves the dialog in the process's working directory.
QString StartFolder(const QString& remembered) {
    const QFileInfo folder(remembered);
    return !remembered.isEmpty() && folder.isDir() ? folder.canonicalFilePath()
                                                   : QDir::currentPath();
}

std::optional<QString>
ChooseIn(const FileDialogs::RememberedFolder& folder, FileDialogRequest request,
         std::optional<QString> (*dialog)(const FileDialogRequest& request)) {
    request.directory = StartFolder(folder.read());
    auto chosen = dialog(request);
    if (chosen) {
        folder.remember(QFileInfo(*chosen).absolutePath());
    }
    return chosen;
}

} // namespace

QString FileDialogs::ToQtFilter(const QString& barFilter) {
    QString filter = barFilter;
    while (filter.endsWith(QLatin1Char('|'))) {
        filter.chop(1);
    }
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts.at(i);
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the parentheses at the end of the name, separated by
        // spaces; the names here list them with semicolons, so the list is written anew.
        const qsizetype open = name.lastIndexOf(QLatin1Char('('));
        if (open >= 0 && name.endsWith(QLatin1Char(')'))) {
            name.truncate(open);
        } else {
            name.append(QLatin1Char(' '));
        }
        if (patterns == QStringLiteral("*.*")) {
            patterns = QStringLiteral("*");
        }
        entries.append(name + QLatin1Char('(') + patterns + QLatin1Char(')'));
    }
    return entries.join(QStringLiteral(";;"));
}

QString FileDialogs::WithDefaultExtension(const QString& path, const QString& ext) {
    if (ext.isEmpty() || !QFileInfo(path).suffix().isEmpty()) {
        return path;
    }
    return path + QLatin1Char('.') + ext;
}

std::optional<QString> FileDialogs::GetOpenFileName(const FileDialogRequest& request) {
    if (CurrentHooks().open) {
        return CurrentHooks().open(request);
    }
    QFileDialog dialog(request.parent, QString(), request.directory, ToQtFilter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultExtension);
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> FileDialogs::GetSaveFileName(const FileDialogRequest& request) {
    std::optional<QString> chosen;
    if (CurrentHooks().save) {
        chosen = CurrentHooks().save(request);
    } else {
        const QString qtFilter = request.filter.isEmpty() ? SuffixFilter(request.defaultExtension)
                                                          : ToQtFilter(request.filter);
        QFileDialog dialog(request.parent, QString(), request.directory, qtFilter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(request.defaultExtension);
        if (!request.initialFileName.isEmpty()) {
            dialog.selectFile(request.initialFileName);
        }
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            chosen = dialog.selectedFiles().constFirst();
        }
    }
    if (!chosen || chosen->isEmpty()) {
        return std::nullopt;
    }
    return WithDefaultExtension(*chosen, request.defaultExtension);
}

std::optional<QString> FileDialogs::OpenIn(const RememberedFolder& folder,
                                           FileDialogRequest request) {
    return ChooseIn(folder, std::move(request), &FileDialogs::GetOpenFileName);
}

std::optional<QString> FileDialogs::SaveIn(const RememberedFolder& folder,
                                           FileDialogRequest request) {
    return ChooseIn(folder, std::move(request), &FileDialogs::GetSaveFileName);
}

void FileDialogs::SetHooks(Hooks hooks) {
    CurrentHooks() = std::move(hooks);
}
