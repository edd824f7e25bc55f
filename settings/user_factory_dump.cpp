#include "settings/user_factory_dump.h"

#include "codec/dt1_codec.h"
#include "files/bounded_file.h"
#include "model/factory_dump.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdint>
#include <vector>

namespace {

const QString kBuiltInUsed = QStringLiteral("The built-in factory bank is used instead.");

QString ProblemWith(const QString& path, const FileReadResult& read) {
    const QString shown = QDir::toNativeSeparators(path);
    if (read.status == FileReadStatus::Ok || read.status == FileReadStatus::TooLarge) {
        return QStringLiteral("%1 is not a D50 bank dump of %2 bytes. %3")
            .arg(shown)
            .arg(dt1::kBankDumpSize)
            .arg(kBuiltInUsed);
    }
    return QStringLiteral("%1 cannot be used as the factory bank: %2 %3")
        .arg(shown, UserSentence(path, read), kBuiltInUsed);
}

} // namespace

bool InstallUserFactoryDump(QString* problem) {
    const QString directory = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (directory.isEmpty()) {
        return false;
    }
    const QString path = directory + QStringLiteral("/factory.d50");
    // A dangling link counts as no file: there is nothing the user put there to read.
    if (!QFileInfo::exists(path)) {
        return false;
    }
    // Bounded: a FIFO or a huge file in its place must not stall or end the start-up.
    const FileReadResult read = ReadBoundedFile(path, qint64(dt1::kBankDumpSize));
    if (read.status == FileReadStatus::Ok && read.bytes.size() == qsizetype(dt1::kBankDumpSize)) {
        return InstallFactoryDump(std::vector<std::uint8_t>(read.bytes.begin(), read.bytes.end()));
    }
    if (problem) {
        *problem = ProblemWith(path, read);
    }
    return false;
}
