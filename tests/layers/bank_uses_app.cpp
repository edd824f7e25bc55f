// A bank window reaches the program and its library through the services it is handed, never
// the application object.
#include "bank/bank_services.h"
#include "app/vexal_app.h"
