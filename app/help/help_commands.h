#pragma once
// The two commands of the Help menu: "&Index" (ShowHelpIndex) and "&About Vexal..."
// (ShowAboutBox).

#include "app/help/about_box.h"
#include "app/help/help_index.h"
