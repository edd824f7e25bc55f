#include "settings/settings.h"

#include "model/param_group.h"
#include "settings/settings_failure.h"
#include "settings/settings_file.h"

#include <QByteArray>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

const QString Settings::kSubkey10 = QLatin1String(SettingKeys::kSubkey10);
const QString Settings::kSubkey19 = QLatin1String(SettingKeys::kSubkey19);
const QString Settings::kSubkey12 = QLatin1String(SettingKeys::kSubkey12);
const QString Settings::kFailedText = QString(QChar(0xFF));

// $XDG_CONFIG_HOME/Oakmere/Vexal.ini, ~/.config/Oakmere/Vexal.ini when it is not set.
QString Settings::StoreFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Oakmere/Vexal.ini");
}

namespace {

// The longest text a read accepts: the registry reads texts into a 256-byte buffer with room
// for the terminating zero, and anything longer is treated as if it were absent.
constexpr qsizetype kMaxTextLength = 255;

void ReportToStderr(const QString& message) {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

// The reporter may be swapped by the UI thread while a MIDI callback thread is reporting.
std::mutex& ReporterMutex() {
    static std::mutex mutex;
    return mutex;
}

Settings::ErrorReporter& Reporter() {
    static Settings::ErrorReporter reporter = ReportToStderr;
    return reporter;
}

// Called outside the lock, so a reporter may itself replace the reporter or read a setting.
void ReportOpenError() {
    Settings::ErrorReporter reporter;
    {
        std::lock_guard lock(ReporterMutex());
        reporter = Reporter();
    }
    reporter(UserSentence(SettingsFailure::StoreUnusable));
}

struct Listeners {
    std::mutex mutex;
    int lastId = 0;
    std::vector<std::pair<int, Settings::ChangeListener>> list;
};

Listeners& ChangeListeners() {
    static Listeners listeners;
    return listeners;
}

// Outside the lock, so that a listener may read settings or remove itself.
void NotifyChange(const SettingKey& key) {
    std::vector<std::pair<int, Settings::ChangeListener>> list;
    {
        Listeners& listeners = ChangeListeners();
        std::lock_guard lock(listeners.mutex);
        if (listeners.list.empty()) {
            return;
        }
        list = listeners.list;
    }
    for (const auto& entry : list) {
        entry.second(key);
    }
}

// A value stored by subkey and name is announced under a key equal to its row.
void NotifyChange(const QString& subkey, const QString& name) {
    const QByteArray subkeyText = subkey.toLatin1();
    const QByteArray nameText = name.toLatin1();
    NotifyChange(SettingKey{subkeyText.constData(), nameText.constData()});
}

QString Subkey(const SettingKey& key) {
    return QLatin1String(key.subkey);
}

QString Name(const SettingKey& key) {
    return QLatin1String(key.name);
}

// Only a decimal text that fits a signed 32-bit number is a stored number; anything else
// (a hand-edited word, a number too large for a REG_DWORD, a list) counts as absent. A value
// this process wrote may still be held as an int rather than text, so go through its text.
bool ToInt(const QVariant& stored, int& result) {
    bool ok = false;
    const int value = stored.toString().toInt(&ok, 10);
    if (ok) {
        result = value;
    }
    return ok;
}

// Texts this store writes are quoted as needed and come back as strings. A hand-edited line
// with a bare comma is parsed by the INI reader as a list; joining it restores what was typed.
bool ToText(const QVariant& stored, QString& result) {
    if (!stored.isValid()) {
        return false;
    }
    const QString text = stored.typeId() == QMetaType::QStringList
                             ? stored.toStringList().join(QLatin1Char(','))
                             : stored.toString();
    if (text.size() > kMaxTextLength) {
        return false;
    }
    result = text;
    return true;
}

int ClampExtSlot(int slot) {
    return slot < 1 ? 1 : (slot > 5 ? 5 : slot);
}

QString AssignmentName(int number) {
    return Name(SettingKeys::ctl_Assignment) + QString::number(number);
}

// An entry numbered above count: left over from a longer list, or one of the empty entries that
// earlier versions created for a count raised by hand.
bool IsAssignmentAbove(const QString& name, qsizetype count) {
    const QString prefix = Name(SettingKeys::ctl_Assignment);
    if (!name.startsWith(prefix)) {
        return false;
    }
    bool ok = false;
    const qlonglong number = name.mid(prefix.size()).toLongLong(&ok);
    return ok && number > count;
}

bool StoreInt(const QString& subkey, const QString& name, int value) {
    SettingsFile store(subkey);
    if (store.Opened() && store.Write(name, value)) {
        return true;
    }
    ReportOpenError();
    return false;
}

// A failed text write goes unreported, as it always has: callers store directories and names
// on the way out of a dialog and have nothing to do about it.
bool StoreString(const QString& subkey, const QString& name, const QString& value) {
    SettingsFile store(subkey);
    if (!store.Opened()) {
        ReportOpenError();
        return false;
    }
    return store.Write(name, value);
}

} // namespace

int Settings::GetInt(const QString& subkey, const QString& name, int defaultValue) {
    SettingsFile store(subkey);
    if (!store.Opened()) {
        ReportOpenError();
        return -1;
    }
    int result = 0;
    if (ToInt(store.Read(name), result)) {
        return result;
    }
    // The default could not be stored: the store is unusable, just as a key that cannot be
    // opened for writing.
    if (!store.CreateDefault(name, defaultValue)) {
        ReportOpenError();
        return -1;
    }
    return defaultValue;
}

void Settings::SetInt(const QString& subkey, const QString& name, int value) {
    if (StoreInt(subkey, name, value)) {
        NotifyChange(subkey, name);
    }
}

QString Settings::GetString(const QString& subkey, const QString& name,
                            const QString& defaultValue) {
    SettingsFile store(subkey);
    if (!store.Opened()) {
        ReportOpenError();
        return kFailedText;
    }
    QString result;
    if (ToText(store.Read(name), result)) {
        return result;
    }
    if (!store.CreateDefault(name, defaultValue)) {
        ReportOpenError();
        return kFailedText;
    }
    return defaultValue;
}

void Settings::SetString(const QString& subkey, const QString& name, const QString& value) {
    if (StoreString(subkey, name, value)) {
        NotifyChange(subkey, name);
    }
}

int Settings::Get(const NumberSetting& key) {
    return GetInt(Subkey(key), Name(key), key.defaultValue);
}

void Settings::Set(const NumberSetting& key, int value) {
    if (StoreInt(Subkey(key), Name(key), value)) {
        NotifyChange(key);
    }
}

QString Settings::Get(const TextSetting& key) {
    return GetString(Subkey(key), Name(key), QLatin1String(key.defaultValue));
}

void Settings::Set(const TextSetting& key, const QString& value) {
    if (StoreString(Subkey(key), Name(key), value)) {
        NotifyChange(key);
    }
}

int Settings::AddChangeListener(ChangeListener listener) {
    Listeners& listeners = ChangeListeners();
    std::lock_guard lock(listeners.mutex);
    listeners.list.emplace_back(++listeners.lastId, std::move(listener));
    return listeners.lastId;
}

int Settings::AddChangeListener(const SettingKey& key, std::function<void()> listener) {
    return AddChangeListener([key, listener = std::move(listener)](const SettingKey& changed) {
        if (changed == key) {
            listener();
        }
    });
}

void Settings::RemoveChangeListener(int id) {
    Listeners& listeners = ChangeListeners();
    std::lock_guard lock(listeners.mutex);
    std::erase_if(listeners.list, [id](const auto& entry) { return entry.first == id; });
}

void Settings::SetErrorReporter(ErrorReporter reporter) {
    std::lock_guard lock(ReporterMutex());
    Reporter() = reporter ? std::move(reporter) : ErrorReporter(ReportToStderr);
}

Settings::DefaultsBatch::DefaultsBatch() {
    HeldDefaults::Begin();
}

Settings::DefaultsBatch::~DefaultsBatch() {
    End();
}

void Settings::DefaultsBatch::End() {
    if (m_ended) {
        return;
    }
    m_ended = true;
    if (!HeldDefaults::End()) {
        ReportOpenError();
    }
}

void Settings::Set_midi_InDeviceAndName(int value, const QString& portName) {
    Set(SettingKeys::midi_InDeviceName, portName);
    Set(SettingKeys::midi_InDevice, value);
    NoteDeviceChosen();
}

void Settings::Set_midi_OutDeviceAndName(int value, const QString& portName) {
    Set(SettingKeys::midi_OutDeviceName, portName);
    Set(SettingKeys::midi_OutDevice, value);
    NoteDeviceChosen();
}

void Settings::NoteDeviceChosen() {
    if (!midi_PortsChosen()) {
        Set_midi_PortsChosen(true);
    }
    if (midi_Simulated()) {
        Set_midi_Simulated(false);
    }
}

bool Settings::midi_PortsChosen() {
    const NumberSetting& key = SettingKeys::midi_PortsChosen;
    bool devicesStored = false;
    {
        const SettingsFile store(Subkey(key));
        devicesStored = store.Opened() && !store.Read(Name(key)).isValid() &&
                        (store.Read(Name(SettingKeys::midi_InDevice)).isValid() ||
                         store.Read(Name(SettingKeys::midi_OutDevice)).isValid());
    }
    return GetInt(Subkey(key), Name(key), devicesStored ? 1 : key.defaultValue) > 0;
}

QString Settings::file_Ext(int slot) {
    return Get(*SettingKeys::file_Ext[ClampExtSlot(slot) - 1]);
}
void Settings::Set_file_Ext(int slot, const QString& value) {
    Set(*SettingKeys::file_Ext[ClampExtSlot(slot) - 1], value);
}

ParamGroupSet Settings::morph_Locks() {
    const SettingKey& key = SettingKeys::morph_Locks;
    const int stored =
        GetInt(Subkey(key), Name(key), static_cast<int>(ParamGroupSet::DefaultLocks().Bits()));
    // A store that cannot be read (-1) must not unlock everything at once.
    if (stored < 0) {
        return ParamGroupSet::DefaultLocks();
    }
    return ParamGroupSet::FromBits(static_cast<std::uint32_t>(stored));
}
void Settings::Set_morph_Locks(ParamGroupSet value) {
    const SettingKey& key = SettingKeys::morph_Locks;
    if (StoreInt(Subkey(key), Name(key), static_cast<int>(value.Bits()))) {
        NotifyChange(key);
    }
}

int Settings::morph_NudgePercent() {
    return std::clamp(Get(SettingKeys::morph_NudgePercent), 1, 100);
}

QStringList Settings::ctl_Assignments(int count) {
    const SettingsFile store(Subkey(SettingKeys::ctl_Assignment));
    if (!store.Opened()) {
        ReportOpenError();
        return {};
    }
    QStringList texts;
    for (int number = 1; number <= count; ++number) {
        QString text;
        ToText(store.Read(AssignmentName(number)), text);
        texts.append(text);
    }
    return texts;
}

void Settings::Set_ctl_Assignments(const QStringList& texts) {
    const NumberSetting& count = SettingKeys::ctl_Count;
    QList<std::pair<QString, QVariant>> values;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        values.append({AssignmentName(static_cast<int>(i) + 1), texts[i]});
    }
    values.append({Name(count), static_cast<int>(texts.size())});
    bool stored = false;
    {
        SettingsFile store(Subkey(SettingKeys::ctl_Assignment));
        QStringList stale;
        if (store.Opened()) {
            for (const QString& name : store.Names()) {
                if (IsAssignmentAbove(name, texts.size())) {
                    stale.append(name);
                }
            }
        }
        stored = store.Opened() && store.Write(values, stale);
    }
    if (!stored) {
        ReportOpenError();
        return;
    }
    NotifyChange(count);
}
