#include "help/about_box.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

QStringList Texts(const AboutBox& box) {
    QStringList texts;
    for (const QLabel* label : box.findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            texts.append(label->text());
        }
    }
    return texts;
}

TEST(AboutBox, ShowsNameVersionLicenceAndBothIconsWithOneDefaultOkButton) {
    AboutBox box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About Vexal"));
    const QStringList texts = Texts(box);
    EXPECT_TRUE(texts.contains(QStringLiteral("Vexal")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Version 1.9")));
    EXPECT_TRUE(
        texts.contains(QStringLiteral("Free software under the GNU GPL, version 3 or later")));
    EXPECT_EQ(texts.size(), 4);
    EXPECT_FALSE(box.ProgramIcon()->pixmap().isNull());
    EXPECT_FALSE(box.PatchIcon()->pixmap().isNull());
    EXPECT_NE(box.ProgramIcon()->pixmap().toImage(), box.PatchIcon()->pixmap().toImage());

    const auto buttons = box.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text().remove(QLatin1Char('&')), QStringLiteral("OK"));
    EXPECT_TRUE(buttons[0]->isDefault());
    buttons[0]->click();
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

} // namespace
