#include "files/bounded_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

QString WriteFile(const QTemporaryDir& dir, const char* name, qint64 size) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_TRUE(file.resize(size)); // sparse: a huge file costs no disk
    return path;
}

TEST(BoundedFileTest, ReadsAtMostTheLimitFromAnyKindOfFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);

    struct Case {
        QString path;
        FileReadStatus status;
        qsizetype bytes;
    };
    const Case cases[] = {
        {WriteFile(dir, "exact", 468), FileReadStatus::Ok, 468},
        {WriteFile(dir, "empty", 0), FileReadStatus::Ok, 0},
        {WriteFile(dir, "one over", 469), FileReadStatus::TooLarge, 0},
        {WriteFile(dir, "huge", qint64{100} << 30), FileReadStatus::TooLarge, 0},
        {QStringLiteral("/dev/zero"), FileReadStatus::NotRegularFile, 0},
        {fifo, FileReadStatus::NotRegularFile, 0},
        {dir.path(), FileReadStatus::NotRegularFile, 0},
        {dir.filePath(QStringLiteral("missing")), FileReadStatus::CannotOpen, 0},
    };
    for (const Case& c : cases) {
        const FileReadResult result = ReadBoundedFile(c.path, 468);
        EXPECT_EQ(result.status, c.status) << c.path.toStdString();
        EXPECT_EQ(result.bytes.size(), c.bytes) << c.path.toStdString();
        if (c.status != FileReadStatus::Ok) {
            EXPECT_FALSE(UserSentence(c.path, result).isEmpty());
        }
    }
}

// A window names the file and ends as a sentence; an error line names the path as typed. The
// system's reason is kept in either.
TEST(BoundedFileTest, EachFailedReadIsSaidWithItsReasonToAWindowAndToACommandLine) {
    const QString path = QStringLiteral("banks/pipe.d50");
    const QString reason = QStringLiteral("Permission denied");
    const struct {
        FileReadStatus status;
        const char* window;
        const char* commandLine;
    } cases[] = {
        {FileReadStatus::CannotOpen, "Cannot open pipe.d50: Permission denied",
         "cannot read banks/pipe.d50: Permission denied"},
        {FileReadStatus::ReadFailed, "Cannot read pipe.d50: Permission denied",
         "cannot read banks/pipe.d50: Permission denied"},
        {FileReadStatus::NotRegularFile, "pipe.d50 is not a regular file.",
         "banks/pipe.d50 is not a regular file"},
        {FileReadStatus::TooLarge, "pipe.d50 is too large to be a D50 file.",
         "banks/pipe.d50 is too large to be a D50 file"},
        {FileReadStatus::Ok, "", ""},
    };
    for (const auto& c : cases) {
        const FileReadResult result{c.status, {}, reason};
        EXPECT_EQ(UserSentence(path, result), QString::fromUtf8(c.window));
        EXPECT_EQ(UserSentence(path, result, SentenceFor::CommandLine),
                  QString::fromUtf8(c.commandLine));
    }
}

} // namespace
