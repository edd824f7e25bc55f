// vexal-cli sheet BANK OUT.pdf, run as a separate process with no display and no platform
// named, read back with pdfinfo and pdftotext (poppler-utils).

#include "codec/dt1_codec.h"

#include "sheet_bank_fixture.h"
#include "tests/support/build_tree_path.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

class SheetCliTest : public ::testing::Test {
protected:
    Result Run(const QString& program, const QStringList& arguments) const {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("home")));
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QString WriteBankFile(const QString& name) const {
        const BankImage image = MakeSheetBank().MakeImage();
        const std::vector<std::uint8_t> stream =
            dt1::Packetize(image.data(), image.size(), 0, dt1::kInternalMemoryAddress);
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(stream.data()),
                   static_cast<qint64>(stream.size()));
        return file.fileName();
    }

    QTemporaryDir dir;
};

TEST_F(SheetCliTest, WritesTheSheetOfABankFileTitledByTheFile) {
    const QString bank = WriteBankFile(QStringLiteral("My Bank.d50"));
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    const Result sheet = Run(QString::fromStdString(InBuildTree(VEXAL_CLI_PATH)),
                             {QStringLiteral("sheet"), bank, pdf});
    ASSERT_EQ(sheet.exitCode, 0) << sheet.err.toStdString();

    const QString info = Run(QStringLiteral("pdfinfo"), {pdf}).out;
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+My Bank\\n"))));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:.*\\(A4\\)"))));

    const QString text =
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).out;
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Name:\\s+My Bank\\n"))));
    // However deep the temporary folder, the line starts with the path and ends with the file.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("File:\\s+") +
                                                 QRegularExpression::escape(bank.left(5)) +
                                                 QStringLiteral(".*My Bank\\.d50\\n"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("17 Sound 17\\s+27 _{18}\\n"))));
}

TEST_F(SheetCliTest, BankFileOfTheWrongLengthIsRefused) {
    QFile file(dir.filePath(QStringLiteral("short.d50")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(100, '\0'));
    file.close();
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    const Result sheet = Run(QString::fromStdString(InBuildTree(VEXAL_CLI_PATH)),
                             {QStringLiteral("sheet"), file.fileName(), pdf});
    EXPECT_EQ(sheet.exitCode, 2);
    EXPECT_TRUE(sheet.err.contains(QStringLiteral("Unexpected file format.")));
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
