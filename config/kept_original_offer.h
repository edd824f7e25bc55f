#pragma once
// At start-up, when a Test Transfers never ended (the program killed or crashed, the cable
// pulled before the read-back), the D50's patch from before it is still kept: this asks
// whether to write it back now, later or never. Writing it back reads it back too; only a
// read-back that equals the kept patch lets the file go, and only then does the box say the
// patch is back.
//
// The check's own ports are used (the kept output and input, found by name when the lists have
// moved), so MIDI must be closed meanwhile, as for Find D50.

#include "midi/finder/d50_finder.h"
#include "midi/finder/kept_original.h"

class QWidget;

// The kept original of Test Transfers in the user's data folder.
KeptOriginal UserKeptOriginal();

// What came of the offer, for the caller and for tests.
enum class KeptOriginalAnswer { NoneKept, WrittenBack, NotWrittenBack, Later, Discarded };

KeptOriginalAnswer OfferKeptOriginal(QWidget* parent, const D50Finder::BackendFactory& factory,
                                     KeptOriginal& kept);
