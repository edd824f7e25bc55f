#pragma once
// The name of an edit step on one parameter, as the Undo and Redo menu items show it: the
// parameter's name ("Cutoff Frequency"), and for the three names the name they belong to
// ("Patch Name", "U-Tone Name", "L-Tone Name"), since all three rows are called "Name".

#include <QString>

QString ParamStepText(int index);
