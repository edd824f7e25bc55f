#pragma once
// The program's persistent configuration, read at the moment of use and never cached, so a
// change made anywhere takes effect at the next read. Backed by an INI file through QSettings
// ($XDG_CONFIG_HOME/Oakmere/Vexal.ini, looked up at every call), one group per version subkey.
// A missing value is created with its default on first read. Every write reaches the disk
// before the call returns.
//
// Safe to call from any thread: every call uses a fresh QSettings object. QSettings notices a
// change made by another program by the file's size and millisecond time stamp.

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

    // Hears every value stored through this class, after the store, on the storing thread and
    // outside any lock, with the value's name: how a holder of a copy of some settings (the
    // MIDI engine, whose threads never read the store) learns that its copy is old. A change
    // made by another program is not heard. A store that began on another thread before
    // RemoveChangeListener may still call the listener once. AddChangeListener returns the number
    // that RemoveChangeListener takes.
    using ChangeListener = std::function<void(const QString& name)>;
    static int AddChangeListener(ChangeListener listener);
    static void RemoveChangeListener(int id);

    static int midi_D50Channel();
    static void Set_midi_D50Channel(int value);
    // Storing either device is the user's choice of a port: it sets midi_PortsChosen and ends
    // midi_Simulated. The device is its position in the list of ports; the port's name is
    // stored beside it (midi_InDeviceName, midi_OutDeviceName), so that the port is still found
    // when other ports came or went and the list moved. The name goes first, so whoever hears
    // of the position finds the name that goes with it; a position stored without a name (and
    // one from before names were kept) means that position, whatever port stands there.
    static int midi_InDevice();
    static void Set_midi_InDevice(int value); // no name
    static void Set_midi_InDeviceAndName(int value, const QString& portName);
    static QString midi_InDeviceName();
    static int midi_OutDevice();
    static void Set_midi_OutDevice(int value); // no name
    static void Set_midi_OutDeviceAndName(int value, const QString& portName);
    static QString midi_OutDeviceName();
    // Whether a MIDI port was ever chosen (on the MIDI page, by Find D50, by the command line).
    // Until then a start offers ways to connect the D50 instead of reporting ports that fail.
    // Absent from a store that already names a device (one from before this value existed),
    // it counts as chosen. Stored as 0 or 1.
    static bool midi_PortsChosen();
    static void Set_midi_PortsChosen(bool value);
    // "Work without an instrument": a simulated D50 answers in the instrument's place. Stored
    // as 0 or 1.
    static bool midi_Simulated();
    static void Set_midi_Simulated(bool value);
    static QString file_Ext(int slot); // slot clamped to 1..5
    static void Set_file_Ext(int slot, const QString& value);
    static QString file_DefExt();
    static void Set_file_DefExt(const QString& value);
    static QString file_LastDir();
    static void Set_file_LastDir(const QString& value);
    static QString file_LastPatchDir();
    static void Set_file_LastPatchDir(const QString& value);
    static int dims_DX();
    static void Set_dims_DX(int value);
    static int dims_DY();
    static void Set_dims_DY(int value);
    static int dims_X();
    static void Set_dims_X(int value);
    static int dims_Y();
    static void Set_dims_Y(int value);
    // The envelope panel of patch windows: shown (1) or hidden (0), and its width in pixels.
    static int dims_EnvShown();
    static void Set_dims_EnvShown(int value);
    static int dims_EnvDX();
    static void Set_dims_EnvDX(int value);
    // Whether a patch window shows its structure panel; off until the user turns it on.
    static int dims_StructShown();
    static void Set_dims_StructShown(int value);
    // The Library window: its size, its details pane (shown, width) and its table's columns
    // ("visual:width" for each column in the model's order, as LibraryWindow writes them).
    static int library_DX();
    static void Set_library_DX(int value);
    static int library_DY();
    static void Set_library_DY(int value);
    static int library_DetailsShown();
    static void Set_library_DetailsShown(int value);
    static int library_DetailsDX();
    static void Set_library_DetailsDX(int value);
    static QString library_Columns();
    static void Set_library_Columns(const QString& value);
    static int rctrl_Toggle();
    static void Set_rctrl_Toggle(int value);
    static int rctrl_BankUp();
    static void Set_rctrl_BankUp(int value);
    static int rctrl_BankDown();
    static void Set_rctrl_BankDown(int value);
    static int rctrl_PatchUp();
    static void Set_rctrl_PatchUp(int value);
    static int rctrl_PatchDown();
    static void Set_rctrl_PatchDown(int value);
    static int midi_UpdateFrequency();
    static void Set_midi_UpdateFrequency(int value);
    static int midi_IpDelay();
    static void Set_midi_IpDelay(int value);
    // How long Find D50 listens for answers after the requests on each output, in ms.
    static int midi_FindListenMs();
    static void Set_midi_FindListenMs(int value);
    // Bulk dumps and loads with the D50's handshake (every packet acknowledged) rather than one
    // way. Stored as 0 or 1; a number above 1 counts as 1, one below 0 (a failed read gives -1)
    // as 0, so that a broken store falls back to the one-way transfer.
    static bool midi_Handshake();
    static void Set_midi_Handshake(bool value);
    // Read only: set from outside the program. Empty (the default) means the manual that came with
    // the running program (InstalledHelpFolder).
    static QString help_FilePath();
    static QString print_Font();
    static void Set_print_Font(const QString& value);
    // Every Download and Get Patch kept in the library as a dated source, so no state of the
    // instrument is lost. On unless turned off. Stored as 0 or 1.
    static bool library_KeepSnapshots();
    static void Set_library_KeepSnapshots(bool value);
    // A program change from the D50 selects that slot in the remote-control target. On unless
    // turned off. Stored as 0 or 1.
    static bool rctrl_FollowProgram();
    static void Set_rctrl_FollowProgram(bool value);
    // A patch played from a bank window shows the bank's title and its slot where the D50 shows
    // the tone names. On unless turned off. Stored as 0 or 1.
    static bool rctrl_ToneNameOverlay();
    static void Set_rctrl_ToneNameOverlay(bool value);
    // The controllers' input port: a number of the same list as midi_InDevice (equal to it: the
    // D50's own input), or -1 for none.
    static int ctl_InDevice();
    static void Set_ctl_InDevice(int value);
    // The controller assignments (see ControllerAssignments): their count, and each as text.
    static int ctl_Count();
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
    static void Set_morph_NudgePercent(int value);

private:
    static void NoteDeviceChosen();
};
