// The engine's threads run on the options handed to them and cannot read the settings store.
#include "settings/settings.h"
