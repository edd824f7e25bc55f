// The engine knows the backend interface only, never a backend.
#include "midi/backends/midi_backend.h"
#include "midi/backends/rtmidi/rtmidi_backend.h"
