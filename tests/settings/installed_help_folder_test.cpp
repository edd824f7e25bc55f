#include "settings/installed_help_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A prefix as a package lays it out: bin/ beside share/doc/vexal/.
class InstalledHelpFolderTest : public ::testing::Test {
protected:
    InstalledHelpFolderTest() { QDir(prefix.path()).mkpath(QStringLiteral("bin")); }

    QString Path(const char* relative) const {
        return prefix.path() + QLatin1Char('/') + QString::fromLatin1(relative);
    }
    void Put(const char* relative) {
        QDir().mkpath(QFileInfo(Path(relative)).path());
        QFile file(Path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("manual\n");
    }

    QTemporaryDir prefix;
};

TEST_F(InstalledHelpFolderTest, ManualBesideTheProgramsIsFound) {
    Put("share/doc/vexal/Help.html");
    EXPECT_EQ(InstalledHelpFolder(Path("bin")), Path("share/doc/vexal"));
    EXPECT_EQ(InstalledHelpFolder(Path("bin/")), Path("share/doc/vexal"));
}

TEST_F(InstalledHelpFolderTest, NoManualThereGivesNoFolder) {
    struct Case {
        const char* name;
        const char* file; // nullptr: nothing beside the programs
        const char* programFolder;
    };
    const Case cases[] = {
        {"a build tree", nullptr, "bin"},
        {"the text manual only", "share/doc/vexal/Help.txt", "bin"},
        {"the manual one level too high", "share/doc/vexal/Help.html", "bin/deeper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(prefix.path()).removeRecursively();
        QDir().mkpath(Path("bin/deeper"));
        if (c.file) {
            Put(c.file);
        }
        EXPECT_EQ(InstalledHelpFolder(Path(c.programFolder)), QString());
    }
}

TEST(InstalledHelpFolder, UnknownProgramFolderIsNotTakenForTheRoot) {
    EXPECT_EQ(InstalledHelpFolder(QString()), QString());
}

} // namespace
