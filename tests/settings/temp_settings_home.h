#pragma once
// A private settings store for one test: a fresh $XDG_CONFIG_HOME in a temporary folder and an
// error reporter that records what it is given. The store looks the variable up at every call.

#include "settings/settings.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <mutex>

class TempSettingsHome {
public:
    TempSettingsHome();
    ~TempSettingsHome();

    QString IniPath() const; // <home>/Oakmere/Vexal.ini

    // The INI file as it is on disk: section name -> its "name=value" lines as written.
    QMap<QString, QStringList> ReadSections() const;
    // Whether section has a line for name, and the raw text after "name=" on it.
    bool HasValue(const QString& section, const QString& name) const;
    QString RawValue(const QString& section, const QString& name) const;

    // Replaces the file by the given text, as another program (or a user's editor) would.
    void WriteIni(const QByteArray& text) const;

    // Moves the store to a new home holding a copy of the file, so the next read parses the
    // text on disk as a new process would instead of seeing what this process has in memory.
    void ReopenFromCopy();

    // Messages the reporter received since the last call.
    QStringList TakeReports();

private:
    void Activate(const QString& home);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::mutex m_reportsMutex;
    QStringList m_reports;
};
