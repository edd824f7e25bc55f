#pragma once
// How the files of an add come out, counted the one way both the command line and the Library
// window report them: a file with no D50 data is skipped like an unchanged one, and one that
// could not be read counts with the damaged ones, since the user has to look at both.

#include "library/library_adder.h"

struct AddTally {
    int added = 0;
    int skipped = 0;
    int damaged = 0;
};

AddTally TallyAdd(const AddReport& report);
