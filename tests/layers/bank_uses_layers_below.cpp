// A GUI folder may use every layer below it.
#include "codec/dt1_codec.h"
#include "exchange/exchange_mime.h"
#include "framework/document.h"
#include "midi/midi_engine.h"
#include "model/patch_bank.h"
#include "print/patch_sheet_printer.h"
#include "settings/settings.h"
