#pragma once
// The stored value a controller movement gives a parameter: an absolute controller's 0..127
// spread over the parameter's whole stored range (0 the lowest, 127 the highest), a relative
// one's step added to the stored value, never past either end.

#include "model/param_catalogue.h"
#include "settings/controller_assignments.h"

// Whether a parameter of this kind can be played from a controller (names cannot).
bool IsControllable(const ParamDescriptor& row);

// current: the stored value now (out of range counts as the nearest end); value: 0..127.
int ControlledValue(const ParamDescriptor& row, const ControllerAssignment& assignment, int current,
                    int value);
