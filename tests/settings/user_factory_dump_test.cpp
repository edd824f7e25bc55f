#include "settings/user_factory_dump.h"

#include "model/factory_dump.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

bool IsBuiltIn(std::span<const std::uint8_t> dump) {
    const auto builtIn = BuiltInFactoryDump();
    return std::equal(dump.begin(), dump.end(), builtIn.begin(), builtIn.end());
}

// One test, because an installed dump stays in place for the rest of the run.
TEST(UserFactoryDump, OnlyAFileOfExactlyOneBankDumpIsInstalled) {
    QTemporaryDir dataHome;
    ASSERT_TRUE(dataHome.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    QCoreApplication::setOrganizationName("Oakmere");
    QCoreApplication::setApplicationName("Vexal");
    const QString folder = dataHome.path() + "/Oakmere/Vexal";
    ASSERT_EQ(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), folder);
    const QString path = folder + "/factory.d50";

    EXPECT_FALSE(InstallUserFactoryDump()); // no folder, no file
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_FALSE(InstallUserFactoryDump()); // no file

    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_FALSE(InstallUserFactoryDump()); // a folder in the file's place
    ASSERT_TRUE(QDir().rmdir(path));

    QByteArray recorded(36048, '\0');
    for (int i = 0; i < recorded.size(); ++i)
        recorded[i] = char(i % 251);
    for (const int size : {0, 1, 468, 36047, 36049, 2 * 36048}) {
        SCOPED_TRACE(size);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(size, '\x41'));
        file.close();
        EXPECT_FALSE(InstallUserFactoryDump());
        EXPECT_TRUE(IsBuiltIn(FactoryDump()));
    }

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(recorded);
    file.close();
    EXPECT_TRUE(InstallUserFactoryDump());
    const auto installed = FactoryDump();
    ASSERT_EQ(installed.size(), 36048u);
    EXPECT_TRUE(std::equal(installed.begin(), installed.end(),
                           reinterpret_cast<const std::uint8_t*>(recorded.constData())));
    EXPECT_FALSE(IsBuiltIn(installed));
}

} // namespace
