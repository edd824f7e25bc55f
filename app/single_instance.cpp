#include "app/single_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

namespace {

constexpr int kWriteTimeoutMs = 2000;
constexpr int kAnswerTimeoutMs = 5000;
// Between tries to reach a copy that has not started listening yet.
constexpr int kConnectRetryPauseMs = 75;

const QString kOpenPrefix = QStringLiteral("[open(\"");
const QString kOpenSuffix = QStringLiteral("\")]");
const QByteArray kRefusedAnswer = QByteArrayLiteral("refused\n");

} // namespace

SingleInstance::SingleInstance() : m_lock(LockPath()) {
    // A lock whose process has gone (a crash) is taken over all the same. The age rule is off:
    // by default QLockFile calls a lock older than 30 seconds stale even while its process runs,
    // and a second copy would then start beside a copy that has been open for a while.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::RuntimeDirectory() {
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty()) {
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    }
    if (dir.isEmpty()) {
        dir = QDir::tempPath();
    }
    return dir;
}

QString SingleInstance::LockPath() {
    return RuntimeDirectory() + QStringLiteral("/VEXAL.lock");
}

QString SingleInstance::ServerPath() {
    return RuntimeDirectory() + QStringLiteral("/VEXAL.socket");
}

QString SingleInstance::OpenCommand(const QString& path) {
    // Slashes stay readable; everything but letters, digits and -._~ is encoded.
    const QByteArray encoded = QUrl::toPercentEncoding(QFile::encodeName(path), "/");
    return kOpenPrefix + QString::fromLatin1(encoded) + kOpenSuffix;
}

std::optional<QString> SingleInstance::PathOfOpenCommand(const QString& command) {
    if (!command.startsWith(kOpenPrefix) || !command.endsWith(kOpenSuffix) ||
        command.size() < kOpenPrefix.size() + kOpenSuffix.size()) {
        return std::nullopt;
    }
    const QString encoded =
        command.mid(kOpenPrefix.size(), command.size() - kOpenPrefix.size() - kOpenSuffix.size());
    if (encoded.isEmpty() || encoded.contains(QLatin1Char('"'))) {
        return std::nullopt;
    }
    return QFile::decodeName(QByteArray::fromPercentEncoding(encoded.toLatin1()));
}

SingleInstance::Lock SingleInstance::Acquire() {
    if (m_lock.tryLock(0)) {
        return Lock::Acquired;
    }
    // Only a lock that a live process holds means another copy. A runtime folder that cannot
    // be written (after su, XDG_RUNTIME_DIR still names the other user's) or that does not
    // exist says nothing about other copies.
    return m_lock.error() == QLockFile::LockFailedError ? Lock::HeldByOtherCopy : Lock::Unavailable;
}

QString SingleInstance::LockProblem() const {
    QString reason;
    if (m_lock.error() == QLockFile::PermissionError) {
        reason = QStringLiteral("permission denied");
    } else if (!QFileInfo(RuntimeDirectory()).isDir()) {
        reason = QStringLiteral("%1 is not a folder").arg(RuntimeDirectory());
    } else {
        reason = QStringLiteral("the lock file cannot be created");
    }
    return QStringLiteral("cannot use the lock %1: %2").arg(LockPath(), reason);
}

bool SingleInstance::Listen(CommandHandler handler) {
    m_handler = std::move(handler);
    m_server = std::make_unique<QLocalServer>();
    // Only this user may hand us files to open.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock, so a socket file still there is the leftover of a copy that crashed.
    QLocalServer::removeServer(ServerPath());
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::OnConnection);
    return m_server->listen(ServerPath());
}

void SingleInstance::OnConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // Qt stops reading from the peer once this much is buffered; OnCommandLines then finds
        // a full buffer without a line end and drops the connection.
        socket->setReadBufferSize(kMaxCommandBytes);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnCommandLines(socket); });
    }
}

void SingleInstance::OnCommandLines(QLocalSocket* socket) {
    QStringList commands;
    while (socket->canReadLine()) {
        QString line = QString::fromUtf8(socket->readLine());
        if (line.endsWith(QLatin1Char('\n'))) {
            line.chop(1);
        }
        commands.append(line);
    }
    if (socket->bytesAvailable() >= kMaxCommandBytes) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // Opening may show a message box, whose event loop can delete a socket whose peer has
    // gone; the guard notices.
    const QPointer<QLocalSocket> guard(socket);
    for (const QString& command : commands) {
        const bool handled = m_handler && m_handler(command);
        if (guard) {
            guard->write(handled ? QByteArrayLiteral("ok\n") : kRefusedAnswer);
        }
    }
}

SingleInstance::HandOver SingleInstance::SendOpenCommands(const QStringList& files) const {
    HandOver handOver;
    QLocalSocket socket;
    // The running copy may hold the lock but not listen yet (it is still starting); a refused
    // connection comes back at once, so wait a little between tries.
    const QDeadlineTimer deadline(kConnectPatienceMs);
    for (;;) {
        socket.connectToServer(ServerPath());
        if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
            break;
        }
        socket.abort();
        if (deadline.remainingTime() <= kConnectRetryPauseMs) {
            return handOver;
        }
        QThread::msleep(kConnectRetryPauseMs);
    }
    QStringList absolute;
    for (const QString& file : files) {
        absolute.append(QFileInfo(file).absoluteFilePath());
        socket.write(OpenCommand(absolute.back()).toUtf8() + '\n');
    }
    if (!socket.waitForBytesWritten(kWriteTimeoutMs)) {
        return handOver;
    }
    handOver.reached = true;
    // Wait briefly for the answers, which come in the order of the commands, so that the files
    // are usually open when this copy ends; an answer held up by a message box in the running
    // copy does not make this one hang.
    for (qsizetype answered = 0; answered < files.size();) {
        if (!socket.canReadLine() && !socket.waitForReadyRead(kAnswerTimeoutMs)) {
            break;
        }
        while (socket.canReadLine() && answered < files.size()) {
            if (socket.readLine() == kRefusedAnswer) {
                handOver.refused.append(absolute[answered]);
            }
            ++answered;
        }
    }
    socket.disconnectFromServer();
    return handOver;
}
