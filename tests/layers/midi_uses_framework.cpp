// The engine never depends on a window.
#include "framework/document.h"
#include "midi/midi_engine.h"
