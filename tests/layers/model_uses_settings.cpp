// The model sits below the settings and may not use them.
#include "settings/settings.h"
