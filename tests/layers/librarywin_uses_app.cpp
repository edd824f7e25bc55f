// The Library window reaches the program through the services it is handed, never the
// application object.
#include "librarywin/library_window_services.h"
#include "app/vexal_app.h"
