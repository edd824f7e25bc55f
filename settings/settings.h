#pragma once
// The program's persistent configuration, read at the moment of use and never cached, so a
// change made anywhere takes effect at the next read. Backed by an INI file through QSettings
// ($XDG_CONFIG_HOME/Oakmere/Vexal.ini, looked up at every call), one group per version subkey.
// A missing value is created with its default on first read. Every write reaches the disk
// before the call returns.
//
// Safe to call from any thread: every call uses a fresh QSettings object. QSettings notices a
// change made by another program by the file's size and millisecond time stamp.

#include "settings/setting_keys.h"

#include <QString>
#include <QStringList>

#include <functional>

class ParamGroupSet;

class Settings {
public:
    // The three version subkeys.
    static const QString kSubkey10; // "1.0"
    static const QString kSubkey19; // "1.9"
    static const QString kSubkey12; // "1.2"

    // The text a failed text read returns: one character, the byte 0xFF.
    static const QString kFailedText;

    // The INI file, as it is named now: for the framework's own groups beside the subkeys.
    static QString StoreFilePath();

    // A value that is absent, or whose text is not a signed 32-bit decimal number (for a text:
    // longer than 255 characters), is written with the default and the default returned. A
    // store that cannot be read, or a default that cannot be stored, is reported and gives -1
    // or kFailedText. A failed number write is reported; a failed text write is not, unless the
    // store could not even be read.
    static int GetInt(const QString& subkey, const QString& name, int defaultValue);
    static void SetInt(const QString& subkey, const QString& name, int value);
    static QString GetString(const QString& subkey, const QString& name,
                             const QString& defaultValue);
    static void SetString(const QString& subkey, const QString& name, const QString& value);

    // "Error Opening Registry Key!" goes here, once per failed call; it may be called on any
    // thread, outside any lock. The GUI routes it to a message box on its own thread; the
    // default (also restored by an empty reporter) writes it to stderr.
    using ErrorReporter = std::function<void(const QString& message)>;
    static void SetErrorReporter(ErrorReporter reporter);

    // The same, through a row of the settings table.
    static int Get(const NumberSetting& key);
    static void Set(const NumberSetting& key, int value);
    static QString Get(const TextSetting& key);
    static void Set(const TextSetting& key, const QString& value);

    // Hears every value stored through this class, after the store, on the storing thread and
    // outside any lock, with the value's key: how a holder of a copy of some settings (the
    // MIDI engine, whose threads never read the store) learns that its copy is old. A value
    // stored through the untyped primitives comes with a key equal to its row. A change made by
    // another program is not heard. A store that began on another thread before
    // RemoveChangeListener may still call the listener once. AddChangeListener returns the
    // number that RemoveChangeListener takes.
    using ChangeListener = std::function<void(const SettingKey& key)>;
    static int AddChangeListener(ChangeListener listener);
    // Hears only the changes of one key.
    static int AddChangeListener(const SettingKey& key, std::function<void()> listener);
    static void RemoveChangeListener(int id);

    // While one lives, a value that a read creates with its default is held back, and what the
    // reads of that time created is stored in one write when the last one ends: a start reads
    // dozens of absent values, and each write replaces the whole file. Reads see the held
    // values as stored; a value stored meanwhile (by this program or another) wins over its
    // default. A store that could not take the defaults is reported at the read, as without
    // a batch, or at the end when the write itself fails.
    class DefaultsBatch {
    public:
        DefaultsBatch();
        ~DefaultsBatch();
        DefaultsBatch(const DefaultsBatch&) = delete;
        DefaultsBatch& operator=(const DefaultsBatch&) = delete;

        // Stores the held defaults now, if this is the last batch; the destructor then does
        // nothing.
        void End();

    private:
        bool m_ended = false;
    };

    static int midi_D50Channel() { return Get(SettingKeys::midi_D50Channel); }
    static void Set_midi_D50Channel(int value) { Set(SettingKeys::midi_D50Channel, value); }
    // Storing either device is the user's choice of a port: it sets midi_PortsChosen and ends
    // midi_Simulated. The device is its position in the list of ports; the port's name is
    // stored beside it (midi_InDeviceName, midi_OutDeviceName), so that the port is still found
    // when other ports came or went and the list moved. The name goes first, so whoever hears
    // of the position finds the name that goes with it; a position stored without a name (and
    // one from before names were kept) means that position, whatever port stands there.
    static int midi_InDevice() { return Get(SettingKeys::midi_InDevice); }
    // Stored without a port's name.
    static void Set_midi_InDevice(int value) { Set_midi_InDeviceAndName(value, QString()); }
    static void Set_midi_InDeviceAndName(int value, const QString& portName);
    static QString midi_InDeviceName() { return Get(SettingKeys::midi_InDeviceName); }
    static int midi_OutDevice() { return Get(SettingKeys::midi_OutDevice); }
    // Stored without a port's name.
    static void Set_midi_OutDevice(int value) { Set_midi_OutDeviceAndName(value, QString()); }
    static void Set_midi_OutDeviceAndName(int value, const QString& portName);
    static QString midi_OutDeviceName() { return Get(SettingKeys::midi_OutDeviceName); }
    // Whether a MIDI port was ever chosen (on the MIDI page, by Find D50, by the command line).
    // Until then a start offers ways to connect the D50 instead of reporting ports that fail.
    // Absent from a store that already names a device (one from before this value existed),
    // it counts as chosen. Stored as 0 or 1.
    static bool midi_PortsChosen();
    static void Set_midi_PortsChosen(bool value) {
        Set(SettingKeys::midi_PortsChosen, value ? 1 : 0);
    }
    // "Work without an instrument": a simulated D50 answers in the instrument's place. Stored
    // as 0 or 1.
    static bool midi_Simulated() { return Get(SettingKeys::midi_Simulated) > 0; }
    static void Set_midi_Simulated(bool value) { Set(SettingKeys::midi_Simulated, value ? 1 : 0); }
    static QString file_Ext(int slot); // slot clamped to 1..5
    static void Set_file_Ext(int slot, const QString& value);
    static QString file_DefExt() { return Get(SettingKeys::file_DefExt); }
    static void Set_file_DefExt(const QString& value) { Set(SettingKeys::file_DefExt, value); }
    static QString file_LastDir() { return Get(SettingKeys::file_LastDir); }
    static void Set_file_LastDir(const QString& value) { Set(SettingKeys::file_LastDir, value); }
    static QString file_LastPatchDir() { return Get(SettingKeys::file_LastPatchDir); }
    static void Set_file_LastPatchDir(const QString& value) {
        Set(SettingKeys::file_LastPatchDir, value);
    }
    static int dims_DX() { return Get(SettingKeys::dims_DX); }
    static void Set_dims_DX(int value) { Set(SettingKeys::dims_DX, value); }
    static int dims_DY() { return Get(SettingKeys::dims_DY); }
    static void Set_dims_DY(int value) { Set(SettingKeys::dims_DY, value); }
    static int dims_X() { return Get(SettingKeys::dims_X); }
    static void Set_dims_X(int value) { Set(SettingKeys::dims_X, value); }
    static int dims_Y() { return Get(SettingKeys::dims_Y); }
    static void Set_dims_Y(int value) { Set(SettingKeys::dims_Y, value); }
    // The envelope panel of patch windows: shown (1) or hidden (0), and its width in pixels.
    static int dims_EnvShown() { return Get(SettingKeys::dims_EnvShown); }
    static void Set_dims_EnvShown(int value) { Set(SettingKeys::dims_EnvShown, value); }
    static int dims_EnvDX() { return Get(SettingKeys::dims_EnvDX); }
    static void Set_dims_EnvDX(int value) { Set(SettingKeys::dims_EnvDX, value); }
    // Whether a patch window shows its structure panel; off until the user turns it on.
    static int dims_StructShown() { return Get(SettingKeys::dims_StructShown); }
    static void Set_dims_StructShown(int value) { Set(SettingKeys::dims_StructShown, value); }
    // Whether a patch window shows its panel beside the tree; on until the user turns it off.
    static int dims_PanelShown() { return Get(SettingKeys::dims_PanelShown); }
    static void Set_dims_PanelShown(int value) { Set(SettingKeys::dims_PanelShown, value); }
    // The Library window: its size, its details pane (shown, width) and its table's columns
    // ("visual:width" for each column in the model's order, as LibraryWindow writes them).
    static int library_DX() { return Get(SettingKeys::library_DX); }
    static void Set_library_DX(int value) { Set(SettingKeys::library_DX, value); }
    static int library_DY() { return Get(SettingKeys::library_DY); }
    static void Set_library_DY(int value) { Set(SettingKeys::library_DY, value); }
    static int library_DetailsShown() { return Get(SettingKeys::library_DetailsShown); }
    static void Set_library_DetailsShown(int value) {
        Set(SettingKeys::library_DetailsShown, value);
    }
    static int library_ListsShown() { return Get(SettingKeys::library_ListsShown); }
    static void Set_library_ListsShown(int value) { Set(SettingKeys::library_ListsShown, value); }
    static int library_DetailsDX() { return Get(SettingKeys::library_DetailsDX); }
    static void Set_library_DetailsDX(int value) { Set(SettingKeys::library_DetailsDX, value); }
    static QString library_Columns() { return Get(SettingKeys::library_Columns); }
    static void Set_library_Columns(const QString& value) {
        Set(SettingKeys::library_Columns, value);
    }
    static int rctrl_Toggle() { return Get(SettingKeys::rctrl_Toggle); }
    static void Set_rctrl_Toggle(int value) { Set(SettingKeys::rctrl_Toggle, value); }
    static int rctrl_BankUp() { return Get(SettingKeys::rctrl_BankUp); }
    static void Set_rctrl_BankUp(int value) { Set(SettingKeys::rctrl_BankUp, value); }
    static int rctrl_BankDown() { return Get(SettingKeys::rctrl_BankDown); }
    static void Set_rctrl_BankDown(int value) { Set(SettingKeys::rctrl_BankDown, value); }
    static int rctrl_PatchUp() { return Get(SettingKeys::rctrl_PatchUp); }
    static void Set_rctrl_PatchUp(int value) { Set(SettingKeys::rctrl_PatchUp, value); }
    static int rctrl_PatchDown() { return Get(SettingKeys::rctrl_PatchDown); }
    static void Set_rctrl_PatchDown(int value) { Set(SettingKeys::rctrl_PatchDown, value); }
    static int midi_UpdateFrequency() { return Get(SettingKeys::midi_UpdateFrequency); }
    static void Set_midi_UpdateFrequency(int value) {
        Set(SettingKeys::midi_UpdateFrequency, value);
    }
    static int midi_IpDelay() { return Get(SettingKeys::midi_IpDelay); }
    static void Set_midi_IpDelay(int value) { Set(SettingKeys::midi_IpDelay, value); }
    // How long Find D50 listens for answers after the requests on each output, in ms.
    static int midi_FindListenMs() { return Get(SettingKeys::midi_FindListenMs); }
    static void Set_midi_FindListenMs(int value) { Set(SettingKeys::midi_FindListenMs, value); }
    // Bulk dumps and loads with the D50's handshake (every packet acknowledged) rather than one
    // way. Stored as 0 or 1; a number above 1 counts as 1, one below 0 (a failed read gives -1)
    // as 0, so that a broken store falls back to the one-way transfer.
    static bool midi_Handshake() { return Get(SettingKeys::midi_Handshake) > 0; }
    static void Set_midi_Handshake(bool value) { Set(SettingKeys::midi_Handshake, value ? 1 : 0); }
    // Read only: set from outside the program. Empty (the default) means the manual that came with
    // the running program (InstalledHelpFolder).
    static QString help_FilePath() { return Get(SettingKeys::help_FilePath); }
    static QString print_Font() { return Get(SettingKeys::print_Font); }
    static QString audio_Input() { return Get(SettingKeys::audio_Input); }
    static void Set_audio_Input(const QString& value) { Set(SettingKeys::audio_Input, value); }
    static void Set_print_Font(const QString& value) { Set(SettingKeys::print_Font, value); }
    // Every Download and Get Patch kept in the library as a dated source, so no state of the
    // instrument is lost. On unless turned off. Stored as 0 or 1; only a stored 0 turns it off,
    // so a store that cannot be read (-1) keeps the states rather than lose one.
    static bool library_KeepSnapshots() { return Get(SettingKeys::library_KeepSnapshots) != 0; }
    static void Set_library_KeepSnapshots(bool value) {
        Set(SettingKeys::library_KeepSnapshots, value ? 1 : 0);
    }
    // A program change from the D50 selects that slot in the remote-control target. On unless
    // turned off. Stored as 0 or 1.
    static bool rctrl_FollowProgram() { return Get(SettingKeys::rctrl_FollowProgram) > 0; }
    static void Set_rctrl_FollowProgram(bool value) {
        Set(SettingKeys::rctrl_FollowProgram, value ? 1 : 0);
    }
    // A patch played from a bank window shows the bank's title and its slot where the D50 shows
    // the tone names. On unless turned off. Stored as 0 or 1.
    static bool rctrl_ToneNameOverlay() { return Get(SettingKeys::rctrl_ToneNameOverlay) != 0; }
    static void Set_rctrl_ToneNameOverlay(bool value) {
        Set(SettingKeys::rctrl_ToneNameOverlay, value ? 1 : 0);
    }
    // The controllers' input port: a number of the same list as midi_InDevice (equal to it: the
    // D50's own input), or -1 for none.
    static int ctl_InDevice() { return Get(SettingKeys::ctl_InDevice); }
    static void Set_ctl_InDevice(int value) { Set(SettingKeys::ctl_InDevice, value); }
    // The test a Play command plays (AuditionSettings reads them together): its kind (0 note,
    // 1 chord, 2 phrase), key, velocity and length in milliseconds.
    static int audition_Kind() { return Get(SettingKeys::audition_Kind); }
    static void Set_audition_Kind(int value) { Set(SettingKeys::audition_Kind, value); }
    static int audition_Key() { return Get(SettingKeys::audition_Key); }
    static void Set_audition_Key(int value) { Set(SettingKeys::audition_Key, value); }
    static int audition_Velocity() { return Get(SettingKeys::audition_Velocity); }
    static void Set_audition_Velocity(int value) { Set(SettingKeys::audition_Velocity, value); }
    static int audition_Length() { return Get(SettingKeys::audition_Length); }
    static void Set_audition_Length(int value) { Set(SettingKeys::audition_Length, value); }
    // A row change plays the test too, for a D50 without keys. Off unless turned on; 0 or 1.
    static bool audition_PlayOnSelect() { return Get(SettingKeys::audition_PlayOnSelect) != 0; }
    static void Set_audition_PlayOnSelect(bool value) {
        Set(SettingKeys::audition_PlayOnSelect, value ? 1 : 0);
    }
    // The keyboard passed through to the D50: a number of the same list as midi_InDevice, or -1
    // for none. The D50's own input is never passed through.
    static int kbd_InDevice() { return Get(SettingKeys::kbd_InDevice); }
    static void Set_kbd_InDevice(int value) { Set(SettingKeys::kbd_InDevice, value); }
    // The controller assignments (see ControllerAssignments): their count, and each as text.
    static int ctl_Count() { return Get(SettingKeys::ctl_Count); }
    // Entries 1..count read from one look at the file. An absent entry reads as an empty text
    // and, unlike other settings, is not created: a count raised by hand must not fill the file.
    static QStringList ctl_Assignments(int count);
    // The texts as entries 1..n and n as ctl_Count, written at once, and any entry numbered
    // above n removed; one change notice for ctl_Count.
    static void Set_ctl_Assignments(const QStringList& texts);

    // The parameter groups that Morph, Breed and Nudge leave alone, one bit a group in the
    // model's order; the model's default locks until the musician changes them.
    static ParamGroupSet morph_Locks();
    static void Set_morph_Locks(ParamGroupSet value);
    // How far one Nudge moves a patch, in percent of the way; 1 to 100, 10 until changed.
    static int morph_NudgePercent();
    static void Set_morph_NudgePercent(int value) { Set(SettingKeys::morph_NudgePercent, value); }

private:
    static void NoteDeviceChosen();
};
