#include "settings/controller_assignments.h"

#include "temp_settings_home.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray FileBytes(const TempSettingsHome& home) {
    QFile file(home.IniPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A count edited by hand (or damaged) reads only what is there, and reading leaves the file as
// it was: each missing entry used to be created empty, one rewrite of the file at a time.
TEST(ControllerAssignments, AHandEditedCountReadsTheEntriesThereAndStoresNothing) {
    struct Case {
        const char* count;
        std::vector<ControllerAssignment> expected;
    };
    const ControllerAssignment first{1, 74, 13, ControllerMode::Absolute};
    const ControllerAssignment second{2, 7, 200, ControllerMode::Relative64};
    const Case cases[] = {
        {"2", {first, second}},
        {"100", {first, second}},
        {"2147483647", {first, second}},
        {"1", {first}},
        {"0", {}},
        {"-5", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        TempSettingsHome home;
        // Entry 3000 lies past what the program can hold: never read.
        home.WriteIni("[1.9]\nctl_Count=" + QByteArray(c.count) +
                      "\nctl_Assignment1=1 74 13 0\nctl_Assignment2=2 7 200 1\n"
                      "ctl_Assignment3000=3 1 1 0\n");
        const QByteArray before = FileBytes(home);
        EXPECT_EQ(ControllerAssignments::Read(), c.expected);
        EXPECT_EQ(FileBytes(home), before);
    }
}

// The first write after such a file also clears the empty entries it was filled with.
TEST(ControllerAssignments, AssignReplacesTheSameControllerAndWritesTheListAtOnce) {
    TempSettingsHome home;
    home.WriteIni("[1.9]\nctl_Count=100\nctl_Assignment3=\nctl_Assignment99=\n"
                  "ctl_Assignment3000=3 1 1 0\nctl_AssignmentX=kept\n");
    int notices = 0;
    const int listener = Settings::AddChangeListener([&notices](const SettingKey&) { ++notices; });
    const ControllerAssignment cutoff{1, 74, 13, ControllerMode::Absolute};
    const ControllerAssignment volume{1, 7, 50, ControllerMode::Absolute};
    const ControllerAssignment moved{1, 74, 20, ControllerMode::RelativeTwosComplement};
    ControllerAssignments::Assign(cutoff);
    ControllerAssignments::Assign(volume);
    ControllerAssignments::Assign(moved);
    Settings::RemoveChangeListener(listener);
    EXPECT_EQ(ControllerAssignments::Read(), (std::vector{volume, moved}));
    EXPECT_EQ(home.ReadSections().value("1.9"),
              (QStringList{"ctl_Assignment1=1 7 50 0", "ctl_Assignment2=1 74 20 2",
                           "ctl_AssignmentX=kept", "ctl_Count=2"}));
    EXPECT_EQ(notices, 3);
}

} // namespace
