#include "config/config_controllers.h"

#include "config_fixture.h"
#include "settings/settings.h"

#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

namespace {

using ConfigControllersTest = ConfigFixture;

TEST_F(ConfigControllersTest, ListsThePortsAndTheAssignmentsWithTheirRanges) {
    Settings::Set_ctl_InDevice(1);
    ControllerAssignments::Write({{1, 74, 13, ControllerMode::Absolute},
                                  {16, 7, 366, ControllerMode::RelativeTwosComplement}});
    Config_Controllers page(backend);
    QComboBox* ports = page.PortList();
    ASSERT_EQ(ports->count(), 3);
    EXPECT_EQ(ports->itemText(0), QStringLiteral("(none)"));
    EXPECT_EQ(ports->currentText(), QStringLiteral("In B"));

    QTreeWidget* list = page.AssignmentList();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    const QStringList first{list->topLevelItem(0)->text(0), list->topLevelItem(0)->text(1),
                            list->topLevelItem(0)->text(2)};
    EXPECT_EQ(first, (QStringList{"Ch 1 CC 74", "U Partial 1 Cutoff Frequency", "0..100"}));
    const QStringList second{list->topLevelItem(1)->text(0), list->topLevelItem(1)->text(1),
                             list->topLevelItem(1)->text(2)};
    EXPECT_EQ(second, (QStringList{"Ch 16 CC 7", "L Tone Mute", "All..None"}));
    EXPECT_EQ(page.ModeChoice(1)->currentIndex(), 2);
}

TEST_F(ConfigControllersTest, OkStoresThePortRemovalsAndModes) {
    ControllerAssignments::Write({{1, 74, 13, ControllerMode::Absolute},
                                  {1, 75, 14, ControllerMode::Absolute},
                                  {2, 1, 15, ControllerMode::Absolute}});
    Config_Controllers page(backend);
    page.PortList()->setCurrentIndex(0);
    page.AssignmentList()->topLevelItem(1)->setSelected(true);
    page.RemoveButton()->click();
    page.ModeChoice(1)->setCurrentIndex(1);
    page.OnOk();
    EXPECT_EQ(Settings::ctl_InDevice(), -1);
    const std::vector<ControllerAssignment> stored{{1, 74, 13, ControllerMode::Absolute},
                                                   {2, 1, 15, ControllerMode::Relative64}};
    EXPECT_EQ(ControllerAssignments::Read(), stored);
}

TEST(ControllerAssignmentText, ReadsOnlyFourNumbersInRange) {
    const ControllerAssignment assignment{16, 127, 447, ControllerMode::RelativeTwosComplement};
    EXPECT_EQ(assignment.ToText(), QStringLiteral("16 127 447 2"));
    EXPECT_EQ(ControllerAssignment::FromText(assignment.ToText()), assignment);
    for (const char* text : {"", "1 74 13", "1 74 13 0 0", "0 74 13 0", "17 74 13 0", "1 128 13 0",
                             "1 74 448 0", "1 74 13 3", "1 x 13 0"}) {
        EXPECT_FALSE(ControllerAssignment::FromText(QString::fromLatin1(text))) << text;
    }
}

TEST_F(ConfigControllersTest, LearningAControllerAgainReplacesItsAssignment) {
    ControllerAssignments::Assign({1, 74, 13, ControllerMode::Relative64});
    ControllerAssignments::Assign({2, 74, 14, ControllerMode::Absolute});
    ControllerAssignments::Assign({1, 74, 15, ControllerMode::Absolute});
    const std::vector<ControllerAssignment> stored{{2, 74, 14, ControllerMode::Absolute},
                                                   {1, 74, 15, ControllerMode::Absolute}};
    EXPECT_EQ(ControllerAssignments::Read(), stored);
}

} // namespace
