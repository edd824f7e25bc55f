#include "settings/settings_file.h"

#include "settings/settings.h"

#include <QFileInfo>

#include <mutex>
#include <vector>

namespace {

struct HeldDefault {
    QString subkey;
    QString name;
    QVariant value;
};

// Reads on any thread may see or add to what is held.
struct Held {
    std::mutex mutex;
    int batches = 0;
    std::vector<HeldDefault> values; // in the order they were read
};

Held& HeldValues() {
    static Held held;
    return held;
}

const HeldDefault* Find(const std::vector<HeldDefault>& values, const QString& subkey,
                        const QString& name) {
    for (const HeldDefault& value : values) {
        if (value.name == name && value.subkey == subkey) {
            return &value;
        }
    }
    return nullptr;
}

} // namespace

SettingsFile::SettingsFile(const QString& subkey)
    : m_subkey(subkey), m_settings(Settings::StoreFilePath(), QSettings::IniFormat) {
    if (!subkey.isEmpty()) {
        m_settings.beginGroup(subkey);
    }
}

bool SettingsFile::Opened() const {
    return m_settings.status() != QSettings::AccessError;
}

QVariant SettingsFile::Read(const QString& name) const {
    QVariant stored = m_settings.value(name);
    if (stored.isValid()) {
        return stored;
    }
    Held& held = HeldValues();
    std::lock_guard lock(held.mutex);
    const HeldDefault* value = Find(held.values, m_subkey, name);
    return value ? value->value : QVariant();
}

QStringList SettingsFile::Names() const {
    return m_settings.childKeys();
}

bool SettingsFile::Write(const QString& name, const QVariant& value) {
    return Write({{name, value}});
}

// QSettings keeps a change that could not reach the disk pending in its per-process copy of the
// file: every later call would then fail, even reads, and the change would land as soon as the
// file became writable again. So refuse before QSettings sees it. The folder must be writable
// too, for the lock file and the atomic replace.
bool SettingsFile::Writable() const {
    return m_settings.isWritable() &&
           QFileInfo(QFileInfo(m_settings.fileName()).absolutePath()).isWritable();
}

bool SettingsFile::Write(const QList<std::pair<QString, QVariant>>& values,
                         const QStringList& removed) {
    if (!Writable()) {
        return false;
    }
    for (const auto& [name, value] : values) {
        m_settings.setValue(name, value);
    }
    for (const QString& name : removed) {
        m_settings.remove(name);
    }
    m_settings.sync();
    return m_settings.status() != QSettings::AccessError;
}

bool SettingsFile::CreateDefault(const QString& name, const QVariant& value) {
    {
        Held& held = HeldValues();
        std::lock_guard lock(held.mutex);
        if (held.batches > 0) {
            if (!Writable()) {
                return false;
            }
            if (!Find(held.values, m_subkey, name)) {
                held.values.push_back({m_subkey, name, value});
            }
            return true;
        }
    }
    return Write(name, value);
}

namespace HeldDefaults {

void Begin() {
    Held& held = HeldValues();
    std::lock_guard lock(held.mutex);
    ++held.batches;
}

bool End() {
    std::vector<HeldDefault> values;
    {
        Held& held = HeldValues();
        std::lock_guard lock(held.mutex);
        if (--held.batches > 0) {
            return true;
        }
        values.swap(held.values);
    }
    if (values.empty()) {
        return true;
    }
    SettingsFile file{QString()};
    QList<std::pair<QString, QVariant>> absent;
    for (const HeldDefault& value : values) {
        const QString name = value.subkey + QLatin1Char('/') + value.name;
        if (!file.Read(name).isValid()) {
            absent.append({name, value.value});
        }
    }
    return file.Opened() && (absent.isEmpty() || file.Write(absent));
}

} // namespace HeldDefaults
