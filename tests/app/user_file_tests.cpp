// Files a user names that no D50 file can be: a huge sparse file, /dev/zero, a FIFO, a folder.
// Opening them through the Open command or the hand-over from a later copy answers at once
// with a message and leaves every window as it was; so does a factory.d50 that cannot be used.

#include "tests/bank/bank_fixture.h"

#include "app/single_instance.h"
#include "framework/document_template.h"
#include "model/factory_dump.h"

#include <QDir>
#include <QStandardPaths>

#include <sys/stat.h>

namespace {

constexpr qint64 kHundredGigabytes = 100LL * 1024 * 1024 * 1024;

QString MakeSparseFile(const QString& path, qint64 size) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_TRUE(file.resize(size)) << file.errorString().toStdString();
    return path;
}

QString MakeFifo(const QString& path) {
    EXPECT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    return path;
}

} // namespace

class UserFileTest : public BankTest {
protected:
    std::size_t OpenDocuments() const {
        std::size_t count = 0;
        for (DocumentTemplate* kind : app->Templates()) {
            count += kind->Documents().size();
        }
        return count;
    }
};

TEST_F(UserFileTest, FilesNoKindCanHoldAreRefusedAtOnceAndEveryWindowStays) {
    ASSERT_TRUE(Start());
    DocOf(BankFrames().front()).SetModifiedFlag(); // unsaved work that must survive

    struct Case {
        QString path;
        QString message;
    };
    const QString tooLarge = QStringLiteral("Unexpected file format.");
    const Case cases[] = {
        {MakeSparseFile(FilePath(QStringLiteral("huge.d50")), kHundredGigabytes), tooLarge},
        {MakeSparseFile(FilePath(QStringLiteral("huge.p50")), kHundredGigabytes), tooLarge},
        // One byte over what each kind holds.
        {MakeSparseFile(FilePath(QStringLiteral("long.d50")), 36049), tooLarge},
        {MakeSparseFile(FilePath(QStringLiteral("long.p50")), 469), tooLarge},
        {QStringLiteral("/dev/zero"), QStringLiteral("zero is not a regular file.")},
        {MakeFifo(FilePath(QStringLiteral("pipe.d50"))),
         QStringLiteral("pipe.d50 is not a regular file.")},
        {MakeFifo(FilePath(QStringLiteral("pipe.p50"))),
         QStringLiteral("pipe.p50 is not a regular file.")},
        {files.path(),
         QFileInfo(files.path()).fileName() + QStringLiteral(" is not a regular file.")},
    };
    const std::size_t windows = OpenDocuments();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // The Open command of a bank window, and the hand-over from a later copy.
        warnings.clear();
        EXPECT_EQ(app->OpenBank(c.path), nullptr);
        EXPECT_FALSE(app->OnOpenCommand(SingleInstance::OpenCommand(c.path)));
        ProcessEvents();
        EXPECT_EQ(warnings, (QStringList{c.message, c.message}));
    }
    EXPECT_EQ(OpenDocuments(), windows);
    EXPECT_TRUE(DocOf(BankFrames().front()).IsModified());
}

TEST_F(UserFileTest, AFactoryDumpThatCannotBeUsedIsSaidOnceAtStartUp) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    ASSERT_TRUE(folder.startsWith(dataHome.path())) << folder.toStdString();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/factory.d50");
    MakeSparseFile(path, 36047);

    ASSERT_TRUE(Start());
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings.front(),
              path + QStringLiteral(" is not a D50 bank dump of 36048 bytes. The built-in factory "
                                    "bank is used instead."));
    // The window opened all the same, with the built-in bank's reverb part.
    ASSERT_EQ(BankFrames().size(), 1u);
    EXPECT_TRUE(IsPlaceholderReverb(DocOf(BankFrames().front()).Bank().reverb));
}

TEST_F(UserFileTest, AFactoryDumpThatIsNoRegularFileNeitherStallsNorGoesUnsaid) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = MakeFifo(folder + QStringLiteral("/factory.d50"));

    ASSERT_TRUE(Start());
    EXPECT_EQ(warnings,
              QStringList{path + QStringLiteral(" cannot be used as the factory bank: "
                                                "factory.d50 is not a regular file. The "
                                                "built-in factory bank is used instead.")});
    EXPECT_EQ(BankFrames().size(), 1u);
}
