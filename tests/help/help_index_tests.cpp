#include "help/help_index.h"

#include "framework/app_messages.h"
#include "gui_test_environment.h"
#include "temp_settings_home.h"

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
    QStringList warnings;
    QStringList opened;
    bool openerSucceeds = true;
};

TEST_F(HelpIndexTest, FreshProfileHasNoHelpAndKeepsAnEmptySetting) {
    ShowHelpIndex(nullptr);
    EXPECT_EQ(warnings, QStringList{"Could not locate Help file!"});
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(home.RawValue("1.0", "help_FilePath"), QString(""));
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
        if (c.html)
            MakeFile(QStringLiteral("Help.html"));
        if (c.text)
            MakeFile(QStringLiteral("Help.txt"));
        SetHelpFolder(dir.path());
        warnings.clear();
        opened.clear();

        ShowHelpIndex(nullptr);
        if (c.opens)
            EXPECT_EQ(opened, QStringList{dir.path() + QString::fromLatin1(c.opens)});
        else
            EXPECT_TRUE(opened.isEmpty());
        EXPECT_EQ(warnings,
                  c.warning ? QStringList{QString::fromLatin1(c.warning)} : QStringList{});
    }
}

TEST_F(HelpIndexTest, ViewerThatFailsToStartIsReportedWithoutFallingBack) {
    MakeFile(QStringLiteral("Help.html"));
    MakeFile(QStringLiteral("Help.txt"));
    SetHelpFolder(dir.path());
    openerSucceeds = false;
    ShowHelpIndex(nullptr);
    EXPECT_EQ(opened, QStringList{dir.filePath("Help.html")});
    EXPECT_EQ(warnings, QStringList{"Could not start web browser."});

    QFile::remove(dir.filePath("Help.html"));
    opened.clear();
    warnings.clear();
    ShowHelpIndex(nullptr);
    EXPECT_EQ(opened, QStringList{dir.filePath("Help.txt")});
    EXPECT_EQ(warnings, QStringList{"Could not start text viewer."});
}

TEST_F(HelpIndexTest, HtmlFileThatCannotBeReadGivesWayToTheTextFile) {
    // A link to nowhere cannot be read by anyone, the superuser included.
    ASSERT_TRUE(QFile::link(dir.filePath("gone.html"), dir.filePath("Help.html")));
    MakeFile(QStringLiteral("Help.txt"));
    SetHelpFolder(dir.path());
    ShowHelpIndex(nullptr);
    EXPECT_EQ(opened, QStringList{dir.filePath("Help.txt")});
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(HelpIndexTest, HtmlFileWithoutReadPermissionGivesWayToTheTextFile) {
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser may read any file";
    QFile html(MakeFile(QStringLiteral("Help.html")));
    ASSERT_TRUE(html.setPermissions(QFileDevice::WriteOwner));
    MakeFile(QStringLiteral("Help.txt"));
    SetHelpFolder(dir.path());
    ShowHelpIndex(nullptr);
    EXPECT_EQ(opened, QStringList{dir.filePath("Help.txt")});
}

TEST_F(HelpIndexTest, TrailingSeparatorOfTheSettingIsKept) {
    MakeFile(QStringLiteral("Help.html"));
    SetHelpFolder(dir.path() + QStringLiteral("/"));
    ShowHelpIndex(nullptr);
    EXPECT_EQ(opened, QStringList{dir.path() + QStringLiteral("//Help.html")});
}

} // namespace
