// The engine never depends on a window.
#include "app/framework/document.h"
#include "midi/midi_engine.h"
