// The model is built on the codec.
#include "codec/dt1_codec.h"
#include "model/patch_bank.h"
