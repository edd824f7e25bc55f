#include "settings/user_factory_dump.h"

#include "midi/codec/dt1_codec.h"
#include "model/factory_dump.h"

#include <QFile>
#include <QStandardPaths>

#include <cstdint>
#include <vector>

bool InstallUserFactoryDump() {
    const QString directory = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (directory.isEmpty())
        return false;
    QFile file(directory + QStringLiteral("/factory.d50"));
    if (!file.open(QIODevice::ReadOnly) || file.size() != qint64(dt1::kBankDumpSize))
        return false;
    const QByteArray bytes = file.readAll();
    // The file may have changed between the size check and the read.
    if (bytes.size() != qsizetype(dt1::kBankDumpSize))
        return false;
    return InstallFactoryDump(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}
