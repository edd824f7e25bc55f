#include "files/bounded_file.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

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
    // Sized by what the file says it holds, not by the limit: a buffer of the limit for every
    // small file costs a fresh mapping of many megabytes each time. One byte more than it says
    // shows that it grew, and then the rest is read up to the limit.
    const qint64 expected = std::min(maxBytes, info.size());
    result.bytes = file.read(expected + 1);
    if (result.bytes.size() > expected && file.error() == QFileDevice::NoError)
        result.bytes += file.read(maxBytes + 1 - result.bytes.size());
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
