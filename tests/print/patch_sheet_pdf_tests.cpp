// The printed sheet as a reader sees it: written to PDF through the printing code and read
// back with pdftotext -layout and pdfinfo (poppler-utils).

#include "print/patch_sheet_painter.h"
#include "print/patch_sheet_printer.h"

#include "framework/app_messages.h"
#include "gui_test_environment.h"
#include "sheet_bank_fixture.h"
#include "temp_settings_home.h"

#include <QDialog>
#include <QFontDatabase>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

VEXAL_GUI_TEST_ENVIRONMENT();

namespace {

QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

class PatchSheetPdfTest : public ::testing::Test {
protected:
    TempSettingsHome home;
    QTemporaryDir dir;

    QString Write(const QString& title, const QString& path) {
        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        QString error;
        EXPECT_TRUE(WritePatchSheetPdf(pdf, MakeSheetBank(), title, path, &error))
            << error.toStdString();
        return pdf;
    }

    static QStringList TextLines(const QString& pdf) {
        QStringList lines = RunTool(QStringLiteral("pdftotext"),
                                    {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                                .split(QLatin1Char('\n'));
        lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
        return lines;
    }
};

TEST_F(PatchSheetPdfTest, OnePageWithHeadingFourBlocksAndFooter) {
    const QString path = QStringLiteral("/home/user/banks/My Bank.d50");
    const QString pdf = Write(QStringLiteral("My Bank.d50"), path);

    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+My Bank.d50\\n"))));
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)")));

    const QStringList lines = TextLines(pdf);
    ASSERT_EQ(lines.size(), 3 + 4 * 9 + 1) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines[0].trimmed(), QStringLiteral("Roland D50 patchsheet"));
    EXPECT_TRUE(lines[1].contains(QRegularExpression(QStringLiteral("^\\s*Name:\\s+My Bank.d50$"))))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains(
        QRegularExpression(QStringLiteral("^\\s*File:\\s+/home/user/banks/My Bank.d50$"))))
        << lines[2].toStdString();

    // Each block: the bank heading pair, then eight rows of a left and a right entry, the right
    // column starting where the right bank's heading does. A PDF holds no blank glyphs, so
    // pdftotext shows the two blanks after the number as one gap.
    for (int block = 0; block < 4; ++block) {
        const QString& headings = lines[3 + 9 * block];
        const QString leftBank = QStringLiteral("Bank %1").arg(2 * block + 1);
        const QString rightBank = QStringLiteral("Bank %1").arg(2 * block + 2);
        ASSERT_TRUE(headings.contains(
            QRegularExpression(QStringLiteral("^\\s*%1\\s+%2$").arg(leftBank, rightBank))))
            << headings.toStdString();
        const qsizetype rightColumn = headings.indexOf(rightBank);
        for (int row = 0; row < 8; ++row) {
            const QString& line = lines[3 + 9 * block + 1 + row];
            SCOPED_TRACE(line.toStdString());
            const QString left = QStringLiteral("%1%2").arg(2 * block + 1).arg(row + 1);
            const QString right = QStringLiteral("%1%2").arg(2 * block + 2).arg(row + 1);
            const QString rightName = right == QStringLiteral("27")
                                          ? QStringLiteral("__________________")
                                          : QStringLiteral("Sound ") + right;
            const QRegularExpression entries(
                QStringLiteral("^\\s*%1\\s+Sound %1\\s+%2\\s+%3$").arg(left, right, rightName));
            EXPECT_TRUE(line.contains(entries));
            EXPECT_EQ(line.indexOf(right + QLatin1Char(' ')), rightColumn);
        }
    }

    EXPECT_TRUE(lines[39].contains(QRegularExpression(QStringLiteral(
        "^\\s*Printed by Vexal.*\\s\\d{1,2}/\\d{1,2}/\\d\\d \\d{1,2}:\\d\\d:\\d\\d$"))))
        << lines[39].toStdString();
}

TEST_F(PatchSheetPdfTest, APathTooWideForThePaperLosesItsMiddleAndKeepsTheFileName) {
    const QString folder = QStringLiteral("/home/user/") + QString(30, QLatin1Char('d')) +
                           QLatin1Char('/') + QString(30, QLatin1Char('e'));
    const QString pdf = Write(QStringLiteral("My Bank"), folder + QStringLiteral("/My Bank.d50"));

    const QStringList lines = TextLines(pdf);
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[2].contains(
        QRegularExpression(QStringLiteral("^\\s*File:\\s+/home/user/d+\u2026.*e/My Bank\\.d50$"))))
        << lines[2].toStdString();
    EXPECT_FALSE(lines[2].contains(folder)) << lines[2].toStdString();
}

// The names of the faces a PDF embeds, as pdffonts lists them (subset prefixes removed).
QStringList EmbeddedFaces(const QString& pdf) {
    QStringList faces;
    const QStringList lines = RunTool(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'));
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QString name = lines[i].section(QLatin1Char(' '), 0, 0);
        if (!name.isEmpty()) {
            faces.append(name.section(QLatin1Char('+'), -1));
        }
    }
    faces.sort();
    return faces;
}

const QRegularExpression kFooter(
    QStringLiteral("^\\s*(\\S.*\\S)\\s{2,}\\d{1,2}/\\d{1,2}/\\d\\d \\d{1,2}:\\d\\d:\\d\\d$"));

TEST_F(PatchSheetPdfTest, TheCreditNeverRunsIntoTheDateInAnyFace) {
    if (!QFontDatabase::families().contains(QStringLiteral("DejaVu Sans Mono"))) {
        GTEST_SKIP() << "the DejaVu fonts are not installed";
    }
    for (const char* face : {"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif", ""}) {
        SCOPED_TRACE(face);
        Settings::Set_print_Font(QString::fromLatin1(face));
        const QStringList lines = TextLines(Write(QStringLiteral("Bank1"), QString()));
        ASSERT_FALSE(lines.isEmpty());
        const QRegularExpressionMatch footer = kFooter.match(lines.last());
        ASSERT_TRUE(footer.hasMatch()) << lines.last().toStdString();
        EXPECT_EQ(footer.captured(1), QStringLiteral("Printed by Vexal"));
    }
}

TEST_F(PatchSheetPdfTest, OnNarrowPaperTheCreditIsCutBeforeTheDate) {
    if (!QFontDatabase::families().contains(QStringLiteral("DejaVu Sans Mono"))) {
        GTEST_SKIP() << "the DejaVu fonts are not installed";
    }
    Settings::Set_print_Font(QStringLiteral("DejaVu Sans Mono"));
    // 60 mm wide: the date starts half the width, 30 mm, after the credit, whose whole text in
    // a monospaced 10-point face is about 34 mm long. (The date itself runs off such a page.)
    const QString pdf = dir.filePath(QStringLiteral("narrow.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(60, 297), QPageSize::Millimeter),
                                         QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        ASSERT_TRUE(PaintPatchSheet(writer, MakeSheetBank(), QStringLiteral("Bank1"), QString(),
                                    QDateTime(QDate(2001, 3, 4), QTime(9, 5, 7))));
    }
    const QStringList lines = TextLines(pdf);
    ASSERT_FALSE(lines.isEmpty());
    const QString credit = lines.last().section(QStringLiteral("3/4"), 0, 0).trimmed();
    EXPECT_TRUE(credit.startsWith(QStringLiteral("Printed"))) << credit.toStdString();
    EXPECT_TRUE(credit.endsWith(QChar(0x2026))) << credit.toStdString();
}

TEST_F(PatchSheetPdfTest, ABlankFaceNameIsNoFaceAndGetsTheDefaultFace) {
    Settings::Set_print_Font(QStringLiteral("No Such Face"));
    const QStringList substituted = EmbeddedFaces(Write(QStringLiteral("Bank1"), QString()));
    ASSERT_FALSE(substituted.isEmpty());
    for (const char* blank : {"", " "}) {
        SCOPED_TRACE(std::string("\"") + blank + "\"");
        Settings::Set_print_Font(QString::fromLatin1(blank));
        // Not the first installed family, which every name begins with.
        EXPECT_EQ(EmbeddedFaces(Write(QStringLiteral("Bank1"), QString())), substituted);
    }
}

TEST_F(PatchSheetPdfTest, CancelInThePrintDialogPrintsNothing) {
    QStringList warnings;
    AppMessages::SetHooks({[&](QWidget*, const QString& text) { warnings.append(text); }, {}});
    bool dialogShown = false;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialogShown = true;
            dialog->reject();
        }
    });
    PrintPatchSheet(nullptr, MakeSheetBank(), QStringLiteral("Bank1"), QString());
    AppMessages::SetHooks({});
    EXPECT_TRUE(dialogShown);
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(PatchSheetPdfTest, UnwritableFileIsAnError) {
    QString error;
    EXPECT_FALSE(WritePatchSheetPdf(dir.filePath(QStringLiteral("missing/folder/sheet.pdf")),
                                    MakeSheetBank(), QStringLiteral("Bank1"), QString(), &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
