// A document kind reaches the program through the services it is handed, never the
// application object.
#include "editor/patch_services.h"
#include "app/vexal_app.h"
