#pragma once
// One running copy per user: a lock file and a local socket in the user's runtime directory
// (XDG_RUNTIME_DIR). A second start with file names hands each to the running copy as the text
// [open("path")] and ends; the running copy carries them out.

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT

public:
    // Each received command text; returns whether it was carried out.
    using CommandHandler = std::function<bool(const QString& command)>;

    SingleInstance();
    ~SingleInstance() override;

    // true when this is the only copy (the lock is held until this object goes).
    bool Acquire();
    // Starts listening for commands of later copies. Call after Acquire succeeded.
    bool Listen(CommandHandler handler);
    // From a second copy: sends [open("path")] for each file (made absolute, since the running
    // copy has its own current directory). false when the running copy could not be reached.
    bool SendOpenCommands(const QStringList& files) const;

    static QString RuntimeDirectory();
    static QString LockPath();
    static QString ServerPath();
    static QString OpenCommand(const QString& path);

private:
    void OnConnection();

    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
    CommandHandler m_handler;
};
