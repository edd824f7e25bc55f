// The framework knows the program around it only through its host interface.
#include "app/framework/framework_host.h"
#include "app/vexal_app.h"
