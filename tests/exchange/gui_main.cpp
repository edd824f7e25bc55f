// One QApplication for the whole test program, on the offscreen platform.
#include "tests/config/gui_test_environment.h"

VEXAL_GUI_TEST_ENVIRONMENT();
