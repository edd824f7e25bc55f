#include "help/help_index.h"

#include "framework/app_messages.h"
#include "gui_test_environment.h"
#include "settings/installed_help_folder.h"
#include "temp_settings_home.h"
#include "tests/support/build_tree_path.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

VEXAL_GUI_TEST_ENVIRONMENT();

namespace {

class HelpIndexTest : public ::testing::Test {
protected:
    HelpIndexTest() {
        AppMessages::SetHooks(
            {[this](QWidget*, const QString& text) { warnings.append(text); }, nullptr});
        SetHelpOpener([this](const QString& path) {
            opened.append(path);
            return openerSucceeds;
        });
    }
    ~HelpIndexTest() override {
        AppMessages::SetHooks({});
        SetHelpOpener(nullptr);
    }

    // The running program's folder: <prefix>/bin, with no manual beside it until one is put there.
    void ShowHelp() { ShowHelpIndex(nullptr, prefix.path() + QStringLiteral("/bin")); }
    QString InstallManual() {
        const QString folder = prefix.path() + QStringLiteral("/share/doc/vexal");
        EXPECT_TRUE(QDir().mkpath(folder));
        QFile file(folder + QStringLiteral("/Help.html"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("manual\n");
        return file.fileName();
    }

    void SetHelpFolder(const QString& folder) {
        Settings::SetString(Settings::kSubkey10, QStringLiteral("help_FilePath"), folder);
    }
    QString MakeFile(const QString& name) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("help\n");
        return file.fileName();
    }

    TempSettingsHome home;
    QTemporaryDir dir;
    QTemporaryDir prefix;
    QStringList warnings;
    QStringList opened;
    bool openerSucceeds = true;
};

TEST_F(HelpIndexTest, FreshProfileHasNoHelpAndKeepsAnEmptySetting) {
    ShowHelp();
    EXPECT_EQ(warnings, QStringList{"Could not locate Help file!"});
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(home.RawValue("1.0", "help_FilePath"), QString(""));
}

// A first Help > Index from a build, where no manual lies beside the program, leaves the setting
// empty; a copy installed later finds its own manual, and a folder set from outside wins over it.
TEST_F(HelpIndexTest, AnEmptySettingMeansTheManualBesideTheRunningProgram) {
    ShowHelp();
    ASSERT_EQ(warnings, QStringList{"Could not locate Help file!"});
    warnings.clear();
    const QString manual = InstallManual();
    ShowHelp();
    EXPECT_EQ(opened, QStringList{manual});
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_EQ(home.RawValue("1.0", "help_FilePath"), QString(""));

    MakeFile(QStringLiteral("Help.txt"));
    SetHelpFolder(dir.path());
    opened.clear();
    ShowHelp();
    EXPECT_EQ(opened, QStringList{dir.filePath("Help.txt")});
}

TEST(BuiltManual, LiesWhereTheBuiltProgramLooksForIt) {
    const QString folder =
        InstalledHelpFolder(QString::fromStdString(InBuildTree(VEXAL_APP_FOLDER)));
    ASSERT_FALSE(folder.isEmpty());
    QFile manual(folder + QStringLiteral("/Help.html"));
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly));
    EXPECT_TRUE(manual.readAll().contains("<html"));
}

TEST_F(HelpIndexTest, FindsTheFileToOpen) {
    struct Case {
        const char* name;
        bool html;
        bool text;
        const char* opens; // nullptr: nothing opens
        const char* warning;
    };
    const Case cases[] = {
        {"both files: the HTML file wins", true, true, "/Help.html", nullptr},
        {"only the text file", false, true, "/Help.txt", nullptr},
        {"only the HTML file", true, false, "/Help.html", nullptr},
        {"neither file", false, false, nullptr, "Could not locate help files."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        if (c.html) {
            MakeFile(QStringLiteral("Help.html"));
        }
        if (c.text) {
            MakeFile(QStringLiteral("Help.txt"));
        }
        SetHelpFolder(dir.path());
        warnings.clear();
        opened.clear();

        ShowHelp();
        if (c.opens) {
            EXPECT_EQ(opened, QStringList{dir.path() + QString::fromLatin1(c.opens)});
        } else {
            EXPECT_TRUE(opened.isEmpty());
        }
        EXPECT_EQ(warnings,
                  c.warning ? QStringList{QString::fromLatin1(c.warning)} : QStringList{});
    }
}

TEST_F(HelpIndexTest, ViewerThatFailsToStartIsReportedWithoutFallingBack) {
    MakeFile(QStringLiteral("Help.html"));
    MakeFile(QStringLiteral("Help.txt"));
    SetHelpFolder(dir.path());
    openerSucceeds = false;
    ShowHelp();
    EXPECT_EQ(opened, QStringList{dir.filePath("Help.html")});
    EXPECT_EQ(warnings, QStringList{"Could not start web browser."});

    QFile::remove(dir.filePath("Help.html"));
    opened.clear();
    warnings.clear();
    ShowHelp();
    EXPECT_EQ(opened, QStringList{dir.filePath("Help.txt")});
    EXPECT_EQ(warnings, QStringList{"Could not start text viewer."});
}

TEST_F(HelpIndexTest, HtmlFileThatCannotBeReadGivesWayToTheTextFile) {
    // A link to nowhere cannot be read by anyone, the superuser included.
    ASSERT_TRUE(QFile::link(dir.filePath("gone.html"), dir.filePath("Help.html")));
    MakeFile(QStringLiteral("Help.txt"));
    SetHelpFolder(dir.path());
    ShowHelp();
    EXPECT_EQ(opened, QStringList{dir.filePath("Help.txt")});
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(HelpIndexTest, HtmlFileWithoutReadPermissionGivesWayToTheTextFile) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "the superuser may read any file";
    }
    QFile html(MakeFile(QStringLiteral("Help.html")));
    ASSERT_TRUE(html.setPermissions(QFileDevice::WriteOwner));
    MakeFile(QStringLiteral("Help.txt"));
    SetHelpFolder(dir.path());
    ShowHelp();
    EXPECT_EQ(opened, QStringList{dir.filePath("Help.txt")});
}

TEST_F(HelpIndexTest, TrailingSeparatorOfTheSettingIsKept) {
    MakeFile(QStringLiteral("Help.html"));
    SetHelpFolder(dir.path() + QStringLiteral("/"));
    ShowHelp();
    EXPECT_EQ(opened, QStringList{dir.path() + QStringLiteral("//Help.html")});
}

} // namespace
