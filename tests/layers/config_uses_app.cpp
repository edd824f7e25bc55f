// Find D50 and the first start's connection reach the program through what they are handed,
// never the application object.
#include "config/find_d50_command.h"
#include "app/vexal_app.h"
