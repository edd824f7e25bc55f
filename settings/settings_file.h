#pragma once
// The INI file behind Settings, seen one subkey at a time, and the defaults that a
// Settings::DefaultsBatch holds back. Only Settings uses it.

#include <QList>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

// A fresh object on every call: QSettings objects must not be shared between threads, and a
// fresh one re-reads the file when another process changed it.
//
// The file is named outright rather than by organisation and application: that way it does
// not depend on a QCoreApplication or the names it sets, the location follows XDG_CONFIG_HOME
// at every call, and QSettings opens this one file only. The scope constructor would also
// consult an organisation-wide Oakmere.ini and the system-wide copies under /etc/xdg, so a
// value missing here could be served from there instead of being created with its default;
// skipping them also makes a read about four times cheaper.
class SettingsFile {
public:
    // An empty subkey sees the whole file; names then carry their subkey ("1.0/dims_X").
    explicit SettingsFile(const QString& subkey);

    // An unreadable file (no permission, a directory in its place) is the key that cannot be
    // opened. A syntax fault (FormatError) is not: the INI reader skips what it cannot parse,
    // and the next write puts a clean file in its place.
    bool Opened() const;

    // The stored value, or else the default held back for it; invalid when neither.
    QVariant Read(const QString& name) const;
    QStringList Names() const;

    // Writes through to disk at once, so another process sees the value and a failure is known
    // now rather than when the object goes away. Several values are synced once: each sync
    // writes the whole file again.
    bool Write(const QString& name, const QVariant& value);
    bool Write(const QList<std::pair<QString, QVariant>>& values, const QStringList& removed = {});

    // The default of a value that a read found missing: written at once, or held back while a
    // batch lives. False when the store cannot take it.
    bool CreateDefault(const QString& name, const QVariant& value);

private:
    bool Writable() const;

    QString m_subkey;
    QSettings m_settings;
};

namespace HeldDefaults {

void Begin();
// At the end of the last batch, writes what was held back (a value stored meanwhile keeps what
// was stored). False when that write failed.
bool End();

} // namespace HeldDefaults
