#pragma once
// What the windows' Play command and a change of row ask of the engine's audition, with the
// test as the settings store says (the Audition page of the configuration dialog).

#include "midi/audition_score.h"

class Audition;

AuditionSettings ReadAuditionSettings();

// The Play command, after the window wrote its patch to the EditBuffer: the patch now, then
// the test. False when nothing plays (a transfer runs, no output).
bool PlayAudition(Audition& audition);

// A window moved to another patch (and wrote it): what sounds ends, and with Play on select
// the test plays again for the new one.
void AuditionAfterChange(Audition& audition);
