// The framework knows the program around it only through its host interface.
#include "app/vexal_app.h"
#include "framework/framework_host.h"
