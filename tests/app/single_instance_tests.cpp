// The single-instance rule at its edges: a lock that cannot be used is no running copy, a
// running copy that is still starting is waited for, and a later copy that never ends its
// command line cannot make the running copy's memory grow.

#include "tests/app/short_runtime_dir.h"
#include "tests/bank/bank_fixture.h"

#include "app/single_instance.h"
#include "tests/support/build_tree_path.h"

#include <QDir>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <atomic>
#include <thread>
#include <unistd.h>

class SingleInstanceTest : public BankTest {
protected:
    SingleInstanceTest() { UseRuntimeDirectory(runtime.path()); }

    static void UseRuntimeDirectory(const QString& path) {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(path));
    }

    QTemporaryDir runtime{ShortRuntimeDirTemplate()};
};

TEST_F(SingleInstanceTest, OnlyALockHeldByALiveProcessMeansAnotherCopy) {
    struct Case {
        const char* name;
        QString runtimeDirectory;
        SingleInstance::Lock expected;
        const char* reason; // in LockProblem, for Unavailable
    };
    const Case cases[] = {
        {"no such folder", runtime.path() + QStringLiteral("/missing"),
         SingleInstance::Lock::Unavailable, "is not a folder"},
        {"a file in the folder's place", WriteFile(QStringLiteral("plain"), "x"),
         SingleInstance::Lock::Unavailable, "is not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseRuntimeDirectory(c.runtimeDirectory);
        SingleInstance instance;
        EXPECT_EQ(instance.Acquire(), c.expected);
        EXPECT_TRUE(instance.LockProblem().contains(SingleInstance::LockPath()));
        EXPECT_TRUE(instance.LockProblem().contains(QString::fromLatin1(c.reason)))
            << instance.LockProblem().toStdString();
    }

    UseRuntimeDirectory(runtime.path());
    SingleInstance first;
    ASSERT_EQ(first.Acquire(), SingleInstance::Lock::Acquired);
    SingleInstance second;
    EXPECT_EQ(second.Acquire(), SingleInstance::Lock::HeldByOtherCopy);
}

TEST_F(SingleInstanceTest, AFolderThatMayNotBeWrittenHoldsNoLock) {
    // The superuser writes into any folder.
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions are not enforced for this user";
    }
    const QString readOnly = runtime.path() + QStringLiteral("/read-only");
    ASSERT_TRUE(QDir().mkpath(readOnly));
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    UseRuntimeDirectory(readOnly);
    SingleInstance instance;
    EXPECT_EQ(instance.Acquire(), SingleInstance::Lock::Unavailable);
    EXPECT_TRUE(instance.LockProblem().contains(SingleInstance::LockPath()));
    EXPECT_TRUE(instance.LockProblem().contains(QStringLiteral("permission denied")))
        << instance.LockProblem().toStdString();
    QFile::setPermissions(readOnly,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(SingleInstanceTest, AnUnusableLockStartsTheProgramAnywayAndSaysWhy) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A file where the folder belongs: Qt itself creates a missing runtime folder at start-up.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                       WriteFile(QStringLiteral("not-a-folder"), "x"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("VEXAL_MIDI_BACKEND"), QStringLiteral("loopback"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QString::fromStdString(InBuildTree(VEXAL_PATH)), {});
    ASSERT_TRUE(program.waitForStarted());
    QByteArray errors;
    ASSERT_TRUE(UiEventually(
        [&] {
            program.waitForReadyRead(50);
            errors += program.readAllStandardError();
            return errors.contains("Vexal: ") || program.state() == QProcess::NotRunning;
        },
        std::chrono::seconds(30)));
    // Still running: no "Vexal is already running!" box ended it.
    EXPECT_FALSE(program.waitForFinished(500));
    EXPECT_EQ(program.state(), QProcess::Running);
    EXPECT_TRUE(errors.contains("VEXAL.lock")) << errors.toStdString();
    EXPECT_TRUE(errors.contains("is not a folder")) << errors.toStdString();
    EXPECT_TRUE(errors.contains("starting without handing files over")) << errors.toStdString();
    program.kill();
    program.waitForFinished();
}

TEST_F(SingleInstanceTest, HandOverWaitsForACopyThatIsStillStarting) {
    SingleInstance running;
    ASSERT_EQ(running.Acquire(), SingleInstance::Lock::Acquired);
    ASSERT_TRUE(Start());
    const QString bank = WriteFile(QStringLiteral("early.d50"), QByteArray(kDumpSize, '\0'));

    // The running copy starts listening only half a second after the later copy tries.
    QTimer::singleShot(500, [&] {
        running.Listen([this](const QString& command) { return app->OnOpenCommand(command); });
    });
    std::atomic<bool> done{false};
    bool sent = false;
    std::thread later([&] {
        SingleInstance other;
        sent = other.SendOpenCommands({bank}).reached;
        done = true;
    });
    const bool finished = UiEventually([&] { return done.load(); }, std::chrono::seconds(15));
    later.join();
    ASSERT_TRUE(finished);
    EXPECT_TRUE(sent);
    ASSERT_EQ(BankFrames().size(), 2u);
    EXPECT_EQ(DocOf(BankFrames().back()).PathName(), bank);
}

TEST_F(SingleInstanceTest, HandOverCarriesAnyNameExactlyAndReportsWhatTheRunningCopyRefused) {
    SingleInstance running;
    ASSERT_EQ(running.Acquire(), SingleInstance::Lock::Acquired);
    ASSERT_TRUE(Start());
    running.Listen([this](const QString& command) { return app->OnOpenCommand(command); });
    const QStringList banks = {
        WriteFile(QStringLiteral("my \"best\" bank.d50"), QByteArray(kDumpSize, '\0')),
        WriteFile(QStringLiteral("two\nlines %22 [x].d50"), QByteArray(kDumpSize, '\0')),
    };
    const QString missing = FilePath(QStringLiteral("missing.d50"));
    // A bank of that name, which a path cut at its quote would open instead.
    WriteFile(QStringLiteral("my "), QByteArray(kDumpSize, '\0'));

    std::atomic<bool> done{false};
    SingleInstance::HandOver handOver;
    std::thread later([&] {
        SingleInstance other;
        handOver = other.SendOpenCommands({banks[0], missing, banks[1]});
        done = true;
    });
    const bool finished = UiEventually([&] { return done.load(); }, std::chrono::seconds(15));
    later.join();
    ASSERT_TRUE(finished);
    EXPECT_TRUE(handOver.reached);
    EXPECT_EQ(handOver.refused, QStringList{missing});
    ASSERT_EQ(BankFrames().size(), 3u);
    EXPECT_EQ(DocOf(BankFrames()[1]).PathName(), banks[0]);
    EXPECT_EQ(DocOf(BankFrames()[2]).PathName(), banks[1]);
    EXPECT_FALSE(warnings.isEmpty()); // the running copy told its user about the missing file

    for (const QString& broken :
         {QStringLiteral("[open(\"/a\"b\")]"), QStringLiteral("[open(\"\")]"),
          QStringLiteral("[open(\"/a.d50\")"), QStringLiteral("open /a.d50")}) {
        EXPECT_FALSE(SingleInstance::PathOfOpenCommand(broken)) << broken.toStdString();
    }
}

TEST_F(SingleInstanceTest, ALaterCopyEndsWithAFailureWhenTheRunningCopyRefusesItsFile) {
    SingleInstance running;
    ASSERT_EQ(running.Acquire(), SingleInstance::Lock::Acquired);
    ASSERT_TRUE(Start());
    running.Listen([this](const QString& command) { return app->OnOpenCommand(command); });
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess later;
    later.setProcessEnvironment(environment);
    later.start(QString::fromStdString(InBuildTree(VEXAL_PATH)),
                {FilePath(QStringLiteral("missing.d50"))});
    ASSERT_TRUE(later.waitForStarted());
    ASSERT_TRUE(UiEventually([&] { return later.waitForFinished(20); }, std::chrono::seconds(30)));
    EXPECT_EQ(later.exitCode(), 1);
    EXPECT_TRUE(later.readAllStandardError().contains("could not open"));
}

TEST_F(SingleInstanceTest, HandOverGivesUpAfterAboutTwoSecondsWithoutACopy) {
    SingleInstance other;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(other.SendOpenCommands({FilePath(QStringLiteral("any.d50"))}).reached);
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_GE(waited, std::chrono::milliseconds(SingleInstance::kConnectPatienceMs - 200));
    EXPECT_LT(waited, std::chrono::seconds(10));
}

TEST_F(SingleInstanceTest, ACommandLineWithoutEndIsDroppedAndLaterCopiesStillGetThrough) {
    SingleInstance running;
    ASSERT_EQ(running.Acquire(), SingleInstance::Lock::Acquired);
    ASSERT_TRUE(Start());
    QStringList commands;
    ASSERT_TRUE(running.Listen([&](const QString& command) {
        commands.append(command);
        return false;
    }));

    QLocalSocket endless;
    endless.connectToServer(SingleInstance::ServerPath());
    ASSERT_TRUE(endless.waitForConnected(2000));
    const QByteArray chunk(64 * 1024, 'x');
    // Keeps sending until the running copy hangs up; it must do so long before this ends.
    qint64 sent = 0;
    EXPECT_TRUE(UiEventually(
        [&] {
            if (endless.state() != QLocalSocket::ConnectedState) {
                return true;
            }
            if (endless.bytesToWrite() < chunk.size()) {
                sent += endless.write(chunk);
            }
            endless.flush();
            return false;
        },
        std::chrono::seconds(20)));
    EXPECT_LT(sent, 64LL * 1024 * 1024);
    EXPECT_TRUE(commands.isEmpty());

    std::atomic<bool> done{false};
    std::thread later([&] {
        SingleInstance other;
        other.SendOpenCommands({QStringLiteral("/tmp/after.d50")});
        done = true;
    });
    const bool finished = UiEventually([&] { return done.load(); }, std::chrono::seconds(15));
    later.join();
    ASSERT_TRUE(finished);
    EXPECT_EQ(commands, QStringList{SingleInstance::OpenCommand(QStringLiteral("/tmp/after.d50"))});
}
