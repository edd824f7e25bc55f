#pragma once
// One running copy per user: a lock file and a local socket in the user's runtime directory
// (XDG_RUNTIME_DIR). A second start with file names hands each to the running copy as the text
// [open("path")] and ends; the running copy carries them out and answers whether it could.

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

class SingleInstance : public QObject {
    Q_OBJECT

public:
    // Each received command text; returns whether it was carried out.
    using CommandHandler = std::function<bool(const QString& command)>;

    enum class Lock {
        Acquired,        // this is the only copy; the lock is held until this object goes
        HeldByOtherCopy, // a live process holds it: another copy runs
        Unavailable,     // the lock file cannot be used at all (LockProblem says why)
    };

    // The longest command line a later copy may send; a connection whose line grows past it
    // is dropped, so a peer that never ends its line cannot make this copy's memory grow.
    static constexpr qint64 kMaxCommandBytes = 16 * 1024;
    // How long a later copy keeps trying to reach a running copy that may still be starting.
    static constexpr int kConnectPatienceMs = 2000;

    SingleInstance();
    ~SingleInstance() override;

    Lock Acquire();
    // For Lock::Unavailable: the lock file and the reason, for a line on stderr.
    QString LockProblem() const;
    // Starts listening for commands of later copies. Call after Acquire gave Lock::Acquired.
    bool Listen(CommandHandler handler);
    struct HandOver {
        bool reached = false; // the running copy took the commands
        QStringList refused;  // the files it answered it could not open
    };
    // From a second copy: sends [open("path")] for each file (made absolute, since the running
    // copy has its own current directory). Not reached when the running copy could not be
    // reached within kConnectPatienceMs.
    HandOver SendOpenCommands(const QStringList& files) const;

    static QString RuntimeDirectory();
    static QString LockPath();
    static QString ServerPath();
    // The path travels percent-encoded, so a quote, a line end or any other byte of a file
    // name can neither end the command early nor split it.
    static QString OpenCommand(const QString& path);
    // The path of an [open("path")] command; empty for any other text.
    static std::optional<QString> PathOfOpenCommand(const QString& command);

private:
    void OnConnection();
    void OnCommandLines(QLocalSocket* socket);

    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
    CommandHandler m_handler;
};
