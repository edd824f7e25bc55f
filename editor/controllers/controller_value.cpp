#include "editor/controllers/controller_value.h"

#include <algorithm>

namespace {

constexpr int kTopValue = 127;

} // namespace

bool IsControllable(const ParamDescriptor& row) {
    switch (row.kind) {
    case ParamKind::Number:
    case ParamKind::Note:
    case ParamKind::Choice:
    case ParamKind::BiasPoint:
        return row.HighestStored() > 0;
    case ParamKind::Name:
    case ParamKind::None:
        break;
    }
    return false;
}

int ControlledValue(const ParamDescriptor& row, const ControllerAssignment& assignment, int current,
                    int value) {
    const int highest = row.HighestStored();
    if (assignment.mode == ControllerMode::Absolute) {
        // Rounded to the nearest step, so both ends of the controller reach both ends of the
        // range whatever its size.
        return (std::clamp(value, 0, kTopValue) * highest + kTopValue / 2) / kTopValue;
    }
    return std::clamp(std::clamp(current, 0, highest) + assignment.RelativeStep(value), 0, highest);
}
