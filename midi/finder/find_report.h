#pragma once
// What Find D50 heard, and what that means in plain words. The finder fills the report; the
// texts are a pure function of it, so the CLI and the dialog say the same.

#include <string>
#include <vector>

struct FoundD50 {
    int output = -1; // device numbers as midi_OutDevice and midi_InDevice count them
    std::string outputName;
    int input = -1;
    std::string inputName;
    int deviceId = 0;      // 0..15
    std::string patchName; // the temporary patch's name, trailing blanks removed

    int Channel() const { return deviceId + 1; }
};

// An intact answer to the name request whose device ID is above 0FH: no D50 has such an ID
// (it would be MIDI channel 17 or more), so whatever sent it is not taken for one.
struct ForeignIdAnswer {
    int output = -1;
    std::string outputName;
    int input = -1;
    std::string inputName;
    int deviceId = 0; // 10H..7FH
};

// An input that received exactly what was just sent on an output: a thru or soft-thru.
struct MidiLoop {
    int output = -1;
    std::string outputName;
    int input = -1;
    std::string inputName;
};

// MIDI that arrived on an input while no D50 answered there.
struct InputTraffic {
    int input = -1;
    std::string inputName;
    bool activeSensing = false;
    bool clock = false;
    bool notes = false; // note-on/off and other channel messages
    bool other = false; // System Exclusive that was no answer, and the rest
};

struct FindReport {
    std::vector<std::string> outputNames; // every device, as listed when the search began
    std::vector<std::string> inputNames;
    int outputsProbed = 0;
    bool cancelled = false;
    std::vector<FoundD50> found; // in the order the outputs were probed
    std::vector<MidiLoop> loops;
    std::vector<ForeignIdAnswer> foreignIdAnswers; // each output, input and ID once
    std::vector<InputTraffic> traffic; // inputs that heard anything but an answer or an echo
    int damagedAnswers = 0;            // answers that arrived with a wrong length or checksum
};

// "D50 on output X, input Y, MIDI channel 5, playing "Fantasia"".
std::string DescribeFound(const FoundD50& found);

// One paragraph per finding, for the dialog and the CLI: the D50s found (and a device ID that
// differs from configuredChannel - 1), or why nothing answered.
std::vector<std::string> Diagnose(const FindReport& report, int configuredChannel);
