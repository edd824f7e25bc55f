#include "settings/settings.h"

#include "model/param_group.h"
#include "settings/settings_failure.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

const QString Settings::kSubkey10 = QStringLiteral("1.0");
const QString Settings::kSubkey19 = QStringLiteral("1.9");
const QString Settings::kSubkey12 = QStringLiteral("1.2");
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
void NotifyChange(const QString& name) {
    std::vector<std::pair<int, Settings::ChangeListener>> list;
    {
        Listeners& listeners = ChangeListeners();
        std::lock_guard lock(listeners.mutex);
        if (listeners.list.empty())
            return;
        list = listeners.list;
    }
    for (const auto& entry : list)
        entry.second(name);
}

// A fresh object on every call: QSettings objects must not be shared between threads, and a
// fresh one re-reads the file when another process changed it.
//
// The file is named outright rather than by organisation and application: that way it does
// not depend on a QCoreApplication or the names it sets, the location follows XDG_CONFIG_HOME
// at every call, and QSettings opens this one file only. The scope constructor would also
// consult an organisation-wide Oakmere.ini and the system-wide copies under /etc/xdg, so a
// value missing here could be served from there instead of being created with its default;
// skipping them also makes a read about four times cheaper.
class Store {
public:
    explicit Store(const QString& subkey)
        : m_settings(Settings::StoreFilePath(), QSettings::IniFormat) {
        m_settings.beginGroup(subkey);
    }

    // An unreadable file (no permission, a directory in its place) is the key that cannot be
    // opened. A syntax fault (FormatError) is not: the INI reader skips what it cannot parse,
    // and the next write puts a clean file in its place.
    bool Opened() const { return m_settings.status() != QSettings::AccessError; }

    QVariant Read(const QString& name) const { return m_settings.value(name); }

    // Writes through to disk at once, so another process sees the value and a failure is known
    // now rather than when the object goes away.
    bool Write(const QString& name, const QVariant& value) { return Write({{name, value}}); }

    // Several values, synced once: each sync writes the whole file again.
    QStringList Names() const { return m_settings.childKeys(); }

    bool Write(const QList<std::pair<QString, QVariant>>& values, const QStringList& removed = {}) {
        // QSettings keeps a change that could not reach the disk pending in its per-process
        // copy of the file: every later call would then fail, even reads, and the change would
        // land as soon as the file became writable again. So refuse before QSettings sees it.
        // The folder must be writable too, for the lock file and the atomic replace.
        if (!m_settings.isWritable() ||
            !QFileInfo(QFileInfo(m_settings.fileName()).absolutePath()).isWritable())
            return false;
        for (const auto& [name, value] : values)
            m_settings.setValue(name, value);
        for (const QString& name : removed)
            m_settings.remove(name);
        m_settings.sync();
        return m_settings.status() != QSettings::AccessError;
    }

private:
    QSettings m_settings;
};

// Only a decimal text that fits a signed 32-bit number is a stored number; anything else
// (a hand-edited word, a number too large for a REG_DWORD, a list) counts as absent. A value
// this process wrote may still be held as an int rather than text, so go through its text.
bool ToInt(const QVariant& stored, int& result) {
    bool ok = false;
    const int value = stored.toString().toInt(&ok, 10);
    if (ok)
        result = value;
    return ok;
}

// Texts this store writes are quoted as needed and come back as strings. A hand-edited line
// with a bare comma is parsed by the INI reader as a list; joining it restores what was typed.
bool ToText(const QVariant& stored, QString& result) {
    if (!stored.isValid())
        return false;
    const QString text = stored.typeId() == QMetaType::QStringList
                             ? stored.toStringList().join(QLatin1Char(','))
                             : stored.toString();
    if (text.size() > kMaxTextLength)
        return false;
    result = text;
    return true;
}

int ClampExtSlot(int slot) {
    return slot < 1 ? 1 : (slot > 5 ? 5 : slot);
}

QString ExtName(int slot) {
    return QStringLiteral("file_Ext%1").arg(ClampExtSlot(slot));
}

const QString kAssignmentPrefix = QStringLiteral("ctl_Assignment");

QString AssignmentName(int number) {
    return kAssignmentPrefix + QString::number(number);
}

// An entry numbered above count: left over from a longer list, or one of the empty entries that
// earlier versions created for a count raised by hand.
bool IsAssignmentAbove(const QString& name, qsizetype count) {
    if (!name.startsWith(kAssignmentPrefix))
        return false;
    bool ok = false;
    const qlonglong number = name.mid(kAssignmentPrefix.size()).toLongLong(&ok);
    return ok && number > count;
}

} // namespace

int Settings::GetInt(const QString& subkey, const QString& name, int defaultValue) {
    Store store(subkey);
    if (!store.Opened()) {
        ReportOpenError();
        return -1;
    }
    int result = 0;
    if (ToInt(store.Read(name), result))
        return result;
    // The default could not be stored: the store is unusable, just as a key that cannot be
    // opened for writing.
    if (!store.Write(name, defaultValue)) {
        ReportOpenError();
        return -1;
    }
    return defaultValue;
}

void Settings::SetInt(const QString& subkey, const QString& name, int value) {
    bool stored = false;
    {
        Store store(subkey);
        stored = store.Opened() && store.Write(name, value);
    }
    if (!stored) {
        ReportOpenError();
        return;
    }
    NotifyChange(name);
}

QString Settings::GetString(const QString& subkey, const QString& name,
                            const QString& defaultValue) {
    Store store(subkey);
    if (!store.Opened()) {
        ReportOpenError();
        return kFailedText;
    }
    QString result;
    if (ToText(store.Read(name), result))
        return result;
    if (!store.Write(name, defaultValue)) {
        ReportOpenError();
        return kFailedText;
    }
    return defaultValue;
}

void Settings::SetString(const QString& subkey, const QString& name, const QString& value) {
    Store store(subkey);
    if (!store.Opened()) {
        ReportOpenError();
        return;
    }
    // A failed text write goes unreported, as it always has: callers store directories and
    // names on the way out of a dialog and have nothing to do about it.
    if (store.Write(name, value))
        NotifyChange(name);
}

int Settings::AddChangeListener(ChangeListener listener) {
    Listeners& listeners = ChangeListeners();
    std::lock_guard lock(listeners.mutex);
    listeners.list.emplace_back(++listeners.lastId, std::move(listener));
    return listeners.lastId;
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

int Settings::midi_D50Channel() {
    return GetInt(kSubkey10, QStringLiteral("midi_D50Channel"), 1);
}
void Settings::Set_midi_D50Channel(int value) {
    SetInt(kSubkey10, QStringLiteral("midi_D50Channel"), value);
}

int Settings::midi_InDevice() {
    return GetInt(kSubkey10, QStringLiteral("midi_InDevice"), 0);
}
void Settings::Set_midi_InDevice(int value) {
    Set_midi_InDeviceAndName(value, QString());
}
void Settings::Set_midi_InDeviceAndName(int value, const QString& portName) {
    SetString(kSubkey10, QStringLiteral("midi_InDeviceName"), portName);
    SetInt(kSubkey10, QStringLiteral("midi_InDevice"), value);
    NoteDeviceChosen();
}
QString Settings::midi_InDeviceName() {
    return GetString(kSubkey10, QStringLiteral("midi_InDeviceName"), QString());
}

int Settings::midi_OutDevice() {
    return GetInt(kSubkey10, QStringLiteral("midi_OutDevice"), 0);
}
void Settings::Set_midi_OutDevice(int value) {
    Set_midi_OutDeviceAndName(value, QString());
}
void Settings::Set_midi_OutDeviceAndName(int value, const QString& portName) {
    SetString(kSubkey10, QStringLiteral("midi_OutDeviceName"), portName);
    SetInt(kSubkey10, QStringLiteral("midi_OutDevice"), value);
    NoteDeviceChosen();
}
QString Settings::midi_OutDeviceName() {
    return GetString(kSubkey10, QStringLiteral("midi_OutDeviceName"), QString());
}

void Settings::NoteDeviceChosen() {
    if (!midi_PortsChosen())
        Set_midi_PortsChosen(true);
    if (midi_Simulated())
        Set_midi_Simulated(false);
}

bool Settings::midi_PortsChosen() {
    const QString name = QStringLiteral("midi_PortsChosen");
    bool devicesStored = false;
    {
        const Store store(kSubkey10);
        devicesStored = store.Opened() && !store.Read(name).isValid() &&
                        (store.Read(QStringLiteral("midi_InDevice")).isValid() ||
                         store.Read(QStringLiteral("midi_OutDevice")).isValid());
    }
    return GetInt(kSubkey10, name, devicesStored ? 1 : 0) > 0;
}
void Settings::Set_midi_PortsChosen(bool value) {
    SetInt(kSubkey10, QStringLiteral("midi_PortsChosen"), value ? 1 : 0);
}

bool Settings::midi_Simulated() {
    return GetInt(kSubkey10, QStringLiteral("midi_Simulated"), 0) > 0;
}
void Settings::Set_midi_Simulated(bool value) {
    SetInt(kSubkey10, QStringLiteral("midi_Simulated"), value ? 1 : 0);
}

QString Settings::file_Ext(int slot) {
    static const QString kDefaults[] = {QStringLiteral("d50"), QStringLiteral("syx"), QString(),
                                        QString(), QString()};
    return GetString(kSubkey10, ExtName(slot), kDefaults[ClampExtSlot(slot) - 1]);
}
void Settings::Set_file_Ext(int slot, const QString& value) {
    SetString(kSubkey10, ExtName(slot), value);
}

QString Settings::file_DefExt() {
    return GetString(kSubkey10, QStringLiteral("file_DefExt"), QStringLiteral("d50"));
}
void Settings::Set_file_DefExt(const QString& value) {
    SetString(kSubkey10, QStringLiteral("file_DefExt"), value);
}

QString Settings::file_LastDir() {
    return GetString(kSubkey10, QStringLiteral("file_LastDir"), QStringLiteral("."));
}
void Settings::Set_file_LastDir(const QString& value) {
    SetString(kSubkey10, QStringLiteral("file_LastDir"), value);
}

QString Settings::file_LastPatchDir() {
    return GetString(kSubkey19, QStringLiteral("file_LastPatchDir"), QStringLiteral("."));
}
void Settings::Set_file_LastPatchDir(const QString& value) {
    SetString(kSubkey19, QStringLiteral("file_LastPatchDir"), value);
}

int Settings::dims_DX() {
    return GetInt(kSubkey10, QStringLiteral("dims_DX"), 520);
}
void Settings::Set_dims_DX(int value) {
    SetInt(kSubkey10, QStringLiteral("dims_DX"), value);
}

int Settings::dims_DY() {
    return GetInt(kSubkey10, QStringLiteral("dims_DY"), 445);
}
void Settings::Set_dims_DY(int value) {
    SetInt(kSubkey10, QStringLiteral("dims_DY"), value);
}

int Settings::dims_X() {
    return GetInt(kSubkey10, QStringLiteral("dims_X"), 10);
}
void Settings::Set_dims_X(int value) {
    SetInt(kSubkey10, QStringLiteral("dims_X"), value);
}

int Settings::dims_Y() {
    return GetInt(kSubkey10, QStringLiteral("dims_Y"), 5);
}
void Settings::Set_dims_Y(int value) {
    SetInt(kSubkey10, QStringLiteral("dims_Y"), value);
}

int Settings::dims_EnvShown() {
    return GetInt(kSubkey10, QStringLiteral("dims_EnvShown"), 1);
}
void Settings::Set_dims_EnvShown(int value) {
    SetInt(kSubkey10, QStringLiteral("dims_EnvShown"), value);
}

int Settings::dims_EnvDX() {
    return GetInt(kSubkey10, QStringLiteral("dims_EnvDX"), 240);
}
void Settings::Set_dims_EnvDX(int value) {
    SetInt(kSubkey10, QStringLiteral("dims_EnvDX"), value);
}

int Settings::dims_StructShown() {
    return GetInt(kSubkey10, QStringLiteral("dims_StructShown"), 0);
}
void Settings::Set_dims_StructShown(int value) {
    SetInt(kSubkey10, QStringLiteral("dims_StructShown"), value);
}

int Settings::library_DX() {
    return GetInt(kSubkey10, QStringLiteral("library_DX"), 1000);
}
void Settings::Set_library_DX(int value) {
    SetInt(kSubkey10, QStringLiteral("library_DX"), value);
}

int Settings::library_DY() {
    return GetInt(kSubkey10, QStringLiteral("library_DY"), 560);
}
void Settings::Set_library_DY(int value) {
    SetInt(kSubkey10, QStringLiteral("library_DY"), value);
}

int Settings::library_DetailsShown() {
    return GetInt(kSubkey10, QStringLiteral("library_DetailsShown"), 1);
}
void Settings::Set_library_DetailsShown(int value) {
    SetInt(kSubkey10, QStringLiteral("library_DetailsShown"), value);
}

int Settings::library_DetailsDX() {
    return GetInt(kSubkey10, QStringLiteral("library_DetailsDX"), 300);
}
void Settings::Set_library_DetailsDX(int value) {
    SetInt(kSubkey10, QStringLiteral("library_DetailsDX"), value);
}

QString Settings::library_Columns() {
    return GetString(kSubkey10, QStringLiteral("library_Columns"), QString());
}
void Settings::Set_library_Columns(const QString& value) {
    SetString(kSubkey10, QStringLiteral("library_Columns"), value);
}

// The remote-control defaults are the top C, B, A, G and F of a five-octave keyboard.
int Settings::rctrl_Toggle() {
    return GetInt(kSubkey19, QStringLiteral("rctrl_Toggle"), 96);
}
void Settings::Set_rctrl_Toggle(int value) {
    SetInt(kSubkey19, QStringLiteral("rctrl_Toggle"), value);
}

int Settings::rctrl_BankUp() {
    return GetInt(kSubkey19, QStringLiteral("rctrl_BankUp"), 91);
}
void Settings::Set_rctrl_BankUp(int value) {
    SetInt(kSubkey19, QStringLiteral("rctrl_BankUp"), value);
}

int Settings::rctrl_BankDown() {
    return GetInt(kSubkey19, QStringLiteral("rctrl_BankDown"), 89);
}
void Settings::Set_rctrl_BankDown(int value) {
    SetInt(kSubkey19, QStringLiteral("rctrl_BankDown"), value);
}

int Settings::rctrl_PatchUp() {
    return GetInt(kSubkey19, QStringLiteral("rctrl_PatchUp"), 95);
}
void Settings::Set_rctrl_PatchUp(int value) {
    SetInt(kSubkey19, QStringLiteral("rctrl_PatchUp"), value);
}

int Settings::rctrl_PatchDown() {
    return GetInt(kSubkey19, QStringLiteral("rctrl_PatchDown"), 93);
}
void Settings::Set_rctrl_PatchDown(int value) {
    SetInt(kSubkey19, QStringLiteral("rctrl_PatchDown"), value);
}

int Settings::midi_UpdateFrequency() {
    return GetInt(kSubkey19, QStringLiteral("midi_UpdateFrequency"), 5);
}
void Settings::Set_midi_UpdateFrequency(int value) {
    SetInt(kSubkey19, QStringLiteral("midi_UpdateFrequency"), value);
}

int Settings::midi_IpDelay() {
    return GetInt(kSubkey10, QStringLiteral("midi_IpDelay"), 0);
}
void Settings::Set_midi_IpDelay(int value) {
    SetInt(kSubkey10, QStringLiteral("midi_IpDelay"), value);
}

int Settings::midi_FindListenMs() {
    return GetInt(kSubkey10, QStringLiteral("midi_FindListenMs"), 300);
}
void Settings::Set_midi_FindListenMs(int value) {
    SetInt(kSubkey10, QStringLiteral("midi_FindListenMs"), value);
}

bool Settings::midi_Handshake() {
    return GetInt(kSubkey10, QStringLiteral("midi_Handshake"), 0) > 0;
}
void Settings::Set_midi_Handshake(bool value) {
    SetInt(kSubkey10, QStringLiteral("midi_Handshake"), value ? 1 : 0);
}

bool Settings::library_KeepSnapshots() {
    // Only a stored 0 turns it off: a store that cannot be read keeps the states rather than
    // lose one.
    return GetInt(kSubkey10, QStringLiteral("library_KeepSnapshots"), 1) != 0;
}
void Settings::Set_library_KeepSnapshots(bool value) {
    SetInt(kSubkey10, QStringLiteral("library_KeepSnapshots"), value ? 1 : 0);
}

ParamGroupSet Settings::morph_Locks() {
    const int stored = GetInt(kSubkey10, QStringLiteral("morph_Locks"),
                              static_cast<int>(ParamGroupSet::DefaultLocks().Bits()));
    // A store that cannot be read (-1) must not unlock everything at once.
    if (stored < 0)
        return ParamGroupSet::DefaultLocks();
    return ParamGroupSet::FromBits(static_cast<std::uint32_t>(stored));
}
void Settings::Set_morph_Locks(ParamGroupSet value) {
    SetInt(kSubkey10, QStringLiteral("morph_Locks"), static_cast<int>(value.Bits()));
}

int Settings::morph_NudgePercent() {
    return std::clamp(GetInt(kSubkey10, QStringLiteral("morph_NudgePercent"), 10), 1, 100);
}
void Settings::Set_morph_NudgePercent(int value) {
    SetInt(kSubkey10, QStringLiteral("morph_NudgePercent"), value);
}

QString Settings::help_FilePath() {
    return GetString(kSubkey10, QStringLiteral("help_FilePath"), QString());
}

QString Settings::print_Font() {
    return GetString(kSubkey12, QStringLiteral("print_Font"), QStringLiteral("Arial"));
}
void Settings::Set_print_Font(const QString& value) {
    SetString(kSubkey12, QStringLiteral("print_Font"), value);
}

bool Settings::rctrl_FollowProgram() {
    return GetInt(kSubkey19, QStringLiteral("rctrl_FollowProgram"), 1) > 0;
}
void Settings::Set_rctrl_FollowProgram(bool value) {
    SetInt(kSubkey19, QStringLiteral("rctrl_FollowProgram"), value ? 1 : 0);
}

bool Settings::rctrl_ToneNameOverlay() {
    return GetInt(kSubkey19, QStringLiteral("rctrl_ToneNameOverlay"), 1) != 0;
}
void Settings::Set_rctrl_ToneNameOverlay(bool value) {
    SetInt(kSubkey19, QStringLiteral("rctrl_ToneNameOverlay"), value ? 1 : 0);
}

int Settings::ctl_InDevice() {
    return GetInt(kSubkey19, QStringLiteral("ctl_InDevice"), -1);
}
void Settings::Set_ctl_InDevice(int value) {
    SetInt(kSubkey19, QStringLiteral("ctl_InDevice"), value);
}

int Settings::ctl_Count() {
    return GetInt(kSubkey19, QStringLiteral("ctl_Count"), 0);
}

QStringList Settings::ctl_Assignments(int count) {
    const Store store(kSubkey19);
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
    QList<std::pair<QString, QVariant>> values;
    for (qsizetype i = 0; i < texts.size(); ++i)
        values.append({AssignmentName(static_cast<int>(i) + 1), texts[i]});
    values.append({QStringLiteral("ctl_Count"), static_cast<int>(texts.size())});
    bool stored = false;
    {
        Store store(kSubkey19);
        QStringList stale;
        if (store.Opened())
            for (const QString& name : store.Names())
                if (IsAssignmentAbove(name, texts.size()))
                    stale.append(name);
        stored = store.Opened() && store.Write(values, stale);
    }
    if (!stored) {
        ReportOpenError();
        return;
    }
    NotifyChange(QStringLiteral("ctl_Count"));
}
