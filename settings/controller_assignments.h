#pragma once
// Which controller edits which patch parameter: the controller's channel and number, the byte
// it edits, and how its values read. Stored in the settings as ctl_Count entries, each the text
// "channel controller byte mode" ("1 74 13 0").

#include <QString>

#include <optional>
#include <vector>

enum class ControllerMode : int {
    // The value 0..127 is a position, scaled to the parameter's range.
    Absolute = 0,
    // An endless encoder, offset binary: 64 + n turns up by n, 64 - n down by n.
    Relative64 = 1,
    // An endless encoder, two's complement: 1..63 turns up by that much, 127..65 down by
    // 128 - value.
    RelativeTwosComplement = 2,
};

struct ControllerAssignment {
    int channel = 1;    // 1..16
    int controller = 0; // 0..127
    int byteIndex = 0;  // 0..447
    ControllerMode mode = ControllerMode::Absolute;

    bool operator==(const ControllerAssignment&) const = default;

    QString ToText() const;
    // Nothing for a text that is not four numbers in range.
    static std::optional<ControllerAssignment> FromText(const QString& text);
    // The step a relative controller's value asks for; 0 for an absolute one.
    int RelativeStep(int value) const;
};

namespace ControllerAssignments {

// One controller edits one parameter, so no more than one assignment for each controller of each
// channel is ever stored; a larger ctl_Count (edited by hand) reads as this many.
inline constexpr int kMostAssignments = 16 * 128;

// The stored assignments; an entry that cannot be read is left out. Reading stores nothing.
std::vector<ControllerAssignment> Read();
void Write(const std::vector<ControllerAssignment>& assignments);
// Replaces any assignment of the same channel and controller, so one controller edits one
// parameter.
void Assign(const ControllerAssignment& assignment);

} // namespace ControllerAssignments
