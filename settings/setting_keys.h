#pragma once
// Every value the program keeps in its settings store, each declared once: its subkey, its name,
// its kind (the row's type) and its default. Settings reads and writes a value through its row
// and announces a change with it, so a listener compares rows, never names.

#include <string_view>

struct SettingKey {
    const char* subkey;
    const char* name;

    // By text, not by address: a value stored through the untyped primitives is announced under
    // a key made from its subkey and name, and must still match its row.
    friend bool operator==(const SettingKey& a, const SettingKey& b) {
        return std::string_view(a.name) == b.name && std::string_view(a.subkey) == b.subkey;
    }
};

// A signed 32-bit number.
struct NumberSetting : SettingKey {
    int defaultValue;
};

// A text of at most 255 characters.
struct TextSetting : SettingKey {
    const char* defaultValue;
};

// Texts stored as entries name1, name2, ..., whose count another setting holds. An absent entry
// reads as an empty text and, unlike other settings, is not created: a count raised by hand
// must not fill the file.
struct TextListSetting : SettingKey {};

namespace SettingKeys {

inline constexpr char kSubkey10[] = "1.0";
inline constexpr char kSubkey19[] = "1.9";
inline constexpr char kSubkey12[] = "1.2";

// clang-format off
inline constexpr NumberSetting midi_D50Channel      {{kSubkey10, "midi_D50Channel"}, 1};
inline constexpr NumberSetting midi_InDevice        {{kSubkey10, "midi_InDevice"}, 0};
inline constexpr TextSetting   midi_InDeviceName    {{kSubkey10, "midi_InDeviceName"}, ""};
inline constexpr NumberSetting midi_OutDevice       {{kSubkey10, "midi_OutDevice"}, 0};
inline constexpr TextSetting   midi_OutDeviceName   {{kSubkey10, "midi_OutDeviceName"}, ""};
// 0 or 1. Absent from a store that names a device, it is created as 1 instead.
inline constexpr NumberSetting midi_PortsChosen     {{kSubkey10, "midi_PortsChosen"}, 0};
inline constexpr NumberSetting midi_Simulated       {{kSubkey10, "midi_Simulated"}, 0};
inline constexpr NumberSetting midi_IpDelay         {{kSubkey10, "midi_IpDelay"}, 0};
inline constexpr NumberSetting midi_FindListenMs    {{kSubkey10, "midi_FindListenMs"}, 300};
inline constexpr NumberSetting midi_Handshake       {{kSubkey10, "midi_Handshake"}, 0};
inline constexpr NumberSetting midi_UpdateFrequency {{kSubkey19, "midi_UpdateFrequency"}, 5};
// The audio input previews are recorded from, as AudioInputs names it ("JACK: ..."); empty: none.
inline constexpr TextSetting   audio_Input          {{kSubkey19, "audio_Input"}, ""};

inline constexpr TextSetting   file_Ext1            {{kSubkey10, "file_Ext1"}, "d50"};
inline constexpr TextSetting   file_Ext2            {{kSubkey10, "file_Ext2"}, "syx"};
inline constexpr TextSetting   file_Ext3            {{kSubkey10, "file_Ext3"}, ""};
inline constexpr TextSetting   file_Ext4            {{kSubkey10, "file_Ext4"}, ""};
inline constexpr TextSetting   file_Ext5            {{kSubkey10, "file_Ext5"}, ""};
inline constexpr TextSetting   file_DefExt          {{kSubkey10, "file_DefExt"}, "d50"};
inline constexpr TextSetting   file_LastDir         {{kSubkey10, "file_LastDir"}, "."};
inline constexpr TextSetting   file_LastPatchDir    {{kSubkey19, "file_LastPatchDir"}, "."};

inline constexpr NumberSetting dims_DX              {{kSubkey10, "dims_DX"}, 520};
inline constexpr NumberSetting dims_DY              {{kSubkey10, "dims_DY"}, 445};
inline constexpr NumberSetting dims_X               {{kSubkey10, "dims_X"}, 10};
inline constexpr NumberSetting dims_Y               {{kSubkey10, "dims_Y"}, 5};
inline constexpr NumberSetting dims_EnvShown        {{kSubkey10, "dims_EnvShown"}, 1};
inline constexpr NumberSetting dims_EnvDX           {{kSubkey10, "dims_EnvDX"}, 240};
inline constexpr NumberSetting dims_StructShown     {{kSubkey10, "dims_StructShown"}, 0};
inline constexpr NumberSetting dims_PanelShown      {{kSubkey10, "dims_PanelShown"}, 1};

inline constexpr NumberSetting library_DX           {{kSubkey10, "library_DX"}, 1000};
inline constexpr NumberSetting library_DY           {{kSubkey10, "library_DY"}, 560};
inline constexpr NumberSetting library_DetailsShown {{kSubkey10, "library_DetailsShown"}, 1};
inline constexpr NumberSetting library_DetailsDX    {{kSubkey10, "library_DetailsDX"}, 300};
inline constexpr NumberSetting library_ListsShown   {{kSubkey10, "library_ListsShown"}, 0};
inline constexpr TextSetting   library_Columns      {{kSubkey10, "library_Columns"}, ""};
inline constexpr NumberSetting library_KeepSnapshots{{kSubkey10, "library_KeepSnapshots"}, 1};

// The remote-control keys default to the top C, B, A, G and F of a five-octave keyboard.
inline constexpr NumberSetting rctrl_Toggle         {{kSubkey19, "rctrl_Toggle"}, 96};
inline constexpr NumberSetting rctrl_BankUp         {{kSubkey19, "rctrl_BankUp"}, 91};
inline constexpr NumberSetting rctrl_BankDown       {{kSubkey19, "rctrl_BankDown"}, 89};
inline constexpr NumberSetting rctrl_PatchUp        {{kSubkey19, "rctrl_PatchUp"}, 95};
inline constexpr NumberSetting rctrl_PatchDown      {{kSubkey19, "rctrl_PatchDown"}, 93};
inline constexpr NumberSetting rctrl_FollowProgram  {{kSubkey19, "rctrl_FollowProgram"}, 1};
inline constexpr NumberSetting rctrl_ToneNameOverlay{{kSubkey19, "rctrl_ToneNameOverlay"}, 1};

inline constexpr NumberSetting ctl_InDevice         {{kSubkey19, "ctl_InDevice"}, -1};
inline constexpr NumberSetting ctl_Count            {{kSubkey19, "ctl_Count"}, 0};
inline constexpr TextListSetting ctl_Assignment     {{kSubkey19, "ctl_Assignment"}};

// The test of a sound: 0 a note, 1 a chord, 2 a phrase; its key (60 is C4), velocity and length
// in milliseconds; whether a row change plays it.
inline constexpr NumberSetting audition_Kind        {{kSubkey19, "audition_Kind"}, 0};
inline constexpr NumberSetting audition_Key         {{kSubkey19, "audition_Key"}, 60};
inline constexpr NumberSetting audition_Velocity    {{kSubkey19, "audition_Velocity"}, 100};
inline constexpr NumberSetting audition_Length      {{kSubkey19, "audition_Length"}, 1000};
inline constexpr NumberSetting audition_PlayOnSelect{{kSubkey19, "audition_PlayOnSelect"}, 0};
inline constexpr NumberSetting kbd_InDevice         {{kSubkey19, "kbd_InDevice"}, -1};

inline constexpr TextSetting   help_FilePath        {{kSubkey10, "help_FilePath"}, ""};
inline constexpr TextSetting   print_Font           {{kSubkey12, "print_Font"}, "Arial"};

// A number: the groups' bits. Its default is the model's (ParamGroupSet::DefaultLocks), which
// this layer cannot name, so only its accessor reads it.
inline constexpr SettingKey    morph_Locks          {kSubkey10, "morph_Locks"};
inline constexpr NumberSetting morph_NudgePercent   {{kSubkey10, "morph_NudgePercent"}, 10};
// clang-format on

// The bank-file extensions by slot, 1 to 5.
inline constexpr const TextSetting* file_Ext[] = {&file_Ext1, &file_Ext2, &file_Ext3, &file_Ext4,
                                                  &file_Ext5};

} // namespace SettingKeys
