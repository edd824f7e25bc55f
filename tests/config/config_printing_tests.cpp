#include "config/config_printing.h"

#include "config_fixture.h"

#include <QComboBox>
#include <QFontDatabase>

namespace {

// The DejaVu families (fonts-dejavu-core) stand in for any installed fonts: the proportional
// "DejaVu Sans" and "DejaVu Serif", the fixed-pitch "DejaVu Sans Mono".
class ConfigPrintingTest : public ConfigFixture {
protected:
    void SetUp() override {
        if (!QFontDatabase::families().contains(QStringLiteral("DejaVu Sans"))) {
            GTEST_SKIP() << "the DejaVu fonts are not installed";
        }
    }
};

TEST_F(ConfigPrintingTest, OffersProportionalFamiliesSortedWithoutRegardToCase) {
    const QStringList families = Config_Printing::ProportionalFamilies();
    EXPECT_TRUE(families.contains(QStringLiteral("DejaVu Sans")));
    EXPECT_TRUE(families.contains(QStringLiteral("DejaVu Serif")));
    EXPECT_FALSE(families.contains(QStringLiteral("DejaVu Sans Mono")));
    for (qsizetype i = 1; i < families.size(); ++i) {
        EXPECT_LE(families[i - 1].compare(families[i], Qt::CaseInsensitive), 0);
    }

    Config_Printing page;
    EXPECT_EQ(page.FontList()->count(), families.size());
}

TEST_F(ConfigPrintingTest, StoredFaceIsFoundAsAPrefixInAnyCase) {
    struct Case {
        const char* stored;
        const char* selected; // "" for no selection
    };
    const Case cases[] = {
        {"dejavu serif", "DejaVu Serif"},
        {"DEJAVU SANS", "DejaVu Sans"},
        {"DejaVu Se", "DejaVu Serif"},
        {"No Such Face", ""},
        {"", ""}, // every name begins with the empty text, yet it names none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Settings::Set_print_Font(QString::fromLatin1(c.stored));
        Config_Printing page;
        EXPECT_EQ(page.FontList()->currentIndex() >= 0, *c.selected != '\0');
        EXPECT_EQ(page.FontList()->currentText(), QString::fromLatin1(c.selected));
    }
}

TEST_F(ConfigPrintingTest, OkStoresTheChosenEntryOrKeepsTheStoredFace) {
    struct Case {
        const char* typed; // nullptr: choose "DejaVu Serif" from the list
        const char* stored;
    };
    const Case cases[] = {
        {nullptr, "DejaVu Serif"},
        {"dejavu sans", "DejaVu Sans"}, // a typed entry name, spelled as the entry
        {"Helvetica Neue", "Arial"},    // not an entry: the stored face stays
        {"", "Arial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "(chosen)");
        Settings::Set_print_Font(QStringLiteral("Arial"));
        Config_Printing page;
        if (c.typed) {
            page.FontList()->setEditText(QString::fromLatin1(c.typed));
        } else {
            page.FontList()->setCurrentIndex(page.FontList()->findText("DejaVu Serif"));
        }
        page.OnOk();
        EXPECT_EQ(Settings::print_Font(), QString::fromLatin1(c.stored));
    }
}

} // namespace
