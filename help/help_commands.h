#pragma once
// The two commands of the Help menu: "&Index" (ShowHelpIndex) and "&About Vexal..."
// (ShowAboutBox).

#include "help/about_box.h"
#include "help/help_index.h"
