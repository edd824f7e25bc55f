#include "files/bounded_file.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What the file system says of a path before it is opened.
struct PathFacts {
    bool exists = false;
    bool regular = false;
    qint64 size = 0;
};

// Checked before opening: opening a FIFO for reading blocks until a writer comes.
std::optional<FileReadStatus> RefusedBeforeOpening(const PathFacts& facts, qint64 maxBytes) {
    if (facts.exists && !facts.regular) {
        return FileReadStatus::NotRegularFile;
    }
    if (facts.exists && facts.size > maxBytes) {
        return FileReadStatus::TooLarge;
    }
    return std::nullopt;
}

FileReadResult ReadOpened(QFile& file, qint64 size, qint64 maxBytes) {
    FileReadResult result;
    // Sized by what the file says it holds, not by the limit: a buffer of the limit for every
    // small file costs a fresh mapping of many megabytes each time. One byte more than it says
    // shows that it grew, and then the rest is read up to the limit.
    const qint64 expected = std::min(maxBytes, size);
    result.bytes = file.read(expected + 1);
    if (result.bytes.size() > expected && file.error() == QFileDevice::NoError) {
        result.bytes += file.read(maxBytes + 1 - result.bytes.size());
    }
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

} // namespace

FileReadResult ReadBoundedFile(const QString& path, qint64 maxBytes) {
    FileReadResult result;
    const QFileInfo info(path);
    if (const auto refused =
            RefusedBeforeOpening({info.exists(), info.isFile(), info.size()}, maxBytes)) {
        result.status = *refused;
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = FileReadStatus::CannotOpen;
        result.errorText = file.errorString();
        return result;
    }
    return ReadOpened(file, info.size(), maxBytes);
}

FileReadResult ReadBoundedNativeFile(const std::string& nativePath, qint64 maxBytes) {
    FileReadResult result;
    struct stat facts {};
    const bool exists = ::stat(nativePath.c_str(), &facts) == 0;
    if (const auto refused = RefusedBeforeOpening(
            {exists, exists && S_ISREG(facts.st_mode), static_cast<qint64>(facts.st_size)},
            maxBytes)) {
        result.status = *refused;
        return result;
    }
    const int descriptor = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        result.status = FileReadStatus::CannotOpen;
        result.errorText = QString::fromLocal8Bit(std::strerror(errno));
        return result;
    }
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        result.status = FileReadStatus::CannotOpen;
        result.errorText = file.errorString();
        return result;
    }
    return ReadOpened(file, static_cast<qint64>(facts.st_size), maxBytes);
}

QString UserSentence(const QString& path, const FileReadResult& result, SentenceFor reader) {
    const bool window = reader == SentenceFor::Window;
    const QString name = window ? QFileInfo(path).fileName() : path;
    const QString end = window ? QStringLiteral(".") : QString();
    switch (result.status) {
    case FileReadStatus::Ok:
        break;
    case FileReadStatus::CannotOpen:
        return (window ? QStringLiteral("Cannot open %1: %2")
                       : QStringLiteral("cannot read %1: %2"))
            .arg(name, result.errorText);
    case FileReadStatus::NotRegularFile:
        return QStringLiteral("%1 is not a regular file%2").arg(name, end);
    case FileReadStatus::TooLarge:
        return QStringLiteral("%1 is too large to be a D50 file%2").arg(name, end);
    case FileReadStatus::ReadFailed:
        return (window ? QStringLiteral("Cannot read %1: %2")
                       : QStringLiteral("cannot read %1: %2"))
            .arg(name, result.errorText);
    }
    return {};
}
