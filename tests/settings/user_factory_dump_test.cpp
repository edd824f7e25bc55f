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

#include <sys/stat.h>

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

    // No file: nothing to install and nothing to say.
    QString problem;
    EXPECT_FALSE(InstallUserFactoryDump(&problem)); // no folder
    EXPECT_TRUE(problem.isEmpty());
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_FALSE(InstallUserFactoryDump(&problem));
    EXPECT_TRUE(problem.isEmpty());

    // Something that is no regular file is said, and neither blocks nor is read.
    const QString notAFile = path + " cannot be used as the factory bank: factory.d50 is not a "
                                    "regular file. The built-in factory bank is used instead.";
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_FALSE(InstallUserFactoryDump(&problem));
    EXPECT_EQ(problem, notAFile);
    ASSERT_TRUE(QDir().rmdir(path));
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    problem.clear();
    EXPECT_FALSE(InstallUserFactoryDump(&problem));
    EXPECT_EQ(problem, notAFile);
    ASSERT_TRUE(QFile::remove(path));

    QByteArray recorded(36048, '\0');
    for (int i = 0; i < recorded.size(); ++i) {
        recorded[i] = char(i % 251);
    }
    const QString wrongLength = path + " is not a D50 bank dump of 36048 bytes. The built-in "
                                       "factory bank is used instead.";
    for (const qint64 size : {0LL, 1LL, 468LL, 36047LL, 36049LL, 2 * 36048LL, 100LL << 30}) {
        SCOPED_TRACE(size);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_TRUE(file.resize(size)); // sparse: 100 GB take no room
        file.close();
        problem.clear();
        EXPECT_FALSE(InstallUserFactoryDump(&problem));
        EXPECT_EQ(problem, wrongLength);
        EXPECT_TRUE(IsBuiltIn(FactoryDump()));
    }

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(recorded);
    file.close();
    problem.clear();
    EXPECT_TRUE(InstallUserFactoryDump(&problem));
    EXPECT_TRUE(problem.isEmpty());
    const auto installed = FactoryDump();
    ASSERT_EQ(installed.size(), 36048u);
    EXPECT_TRUE(std::equal(installed.begin(), installed.end(),
                           reinterpret_cast<const std::uint8_t*>(recorded.constData())));
    EXPECT_FALSE(IsBuiltIn(installed));
}

} // namespace
