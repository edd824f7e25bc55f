// A GUI folder may use every layer below it.
#include "app/framework/document.h"
#include "codec/dt1_codec.h"
#include "midi/midi_engine.h"
#include "model/patch_bank.h"
#include "settings/settings.h"
