#include "files/bounded_file.h"

#include <QFile>
#include <QFileInfo>

FileReadResult ReadBoundedFile(const QString& path, qint64 maxBytes) {
    FileReadResult result;
    const QFileInfo info(path);
    // Checked before opening: opening a FIFO for reading blocks until a writer comes.
    if (info.exists() && !info.isFile()) {
        result.status = FileReadStatus::NotRegularFile;
        return result;
    }
    if (info.exists() && info.size() > maxBytes) {
        result.status = FileReadStatus::TooLarge;
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = FileReadStatus::CannotOpen;
        result.errorText = file.errorString();
        return result;
    }
    result.bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        result.status = FileReadStatus::ReadFailed;
        result.errorText = file.errorString();
        result.bytes.clear();
    } else if (result.bytes.size() > maxBytes) {
        result.status = FileReadStatus::TooLarge;
        result.bytes.clear();
    }
    return result;
}

QString FileReadProblem(const QString& path, const FileReadResult& result) {
    const QString name = QFileInfo(path).fileName();
    switch (result.status) {
    case FileReadStatus::Ok:
        break;
    case FileReadStatus::CannotOpen:
        return QStringLiteral("Cannot open %1: %2").arg(name, result.errorText);
    case FileReadStatus::NotRegularFile:
        return QStringLiteral("%1 is not a regular file.").arg(name);
    case FileReadStatus::TooLarge:
        return QStringLiteral("%1 is too large to be a D50 file.").arg(name);
    case FileReadStatus::ReadFailed:
        return QStringLiteral("Cannot read %1: %2").arg(name, result.errorText);
    }
    return {};
}
