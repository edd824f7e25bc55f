#pragma once
// The settings the engine runs on, as one value. The UI thread reads them from the settings
// store and hands a copy over whenever they change; the engine's threads read only their
// copy, never the store. The defaults are the store's.

#include <string>

// The notes of the remote control: the note that holds the toggle, and the four it then turns
// into commands.
struct RemoteControlKeys {
    int toggle = 96;
    int patchUp = 95;
    int patchDown = 93;
    int bankUp = 91;
    int bankDown = 89;

    bool operator==(const RemoteControlKeys&) const = default;
};

struct MidiOptions {
    int inputDevice = 0;
    int outputDevice = 0;
    // The names the devices had when they were chosen (empty: the positions alone count); Open
    // finds a device by its name when the list of ports has moved.
    std::string inputDeviceName;
    std::string outputDeviceName;
    // False for a caller that only sends: Open leaves the input closed and reports nothing.
    bool openInput = true;
    int d50Channel = 1;      // the D50's device ID is this minus one
    int packetDelayMs = 0;   // the pause after each paced packet, plus 1 ms
    int updateFrequency = 5; // streaming periods a second
    RemoteControlKeys remoteKeys;
    // A program change from the D50 (on its channel) selects that slot in the remote target.
    bool followProgramChange = true;
    // The controllers' port is the D50's input: its control changes go to the controller target.
    bool controllersOnD50Input = false;

    bool operator==(const MidiOptions&) const = default;
};
