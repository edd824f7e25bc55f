#include "settings/build_facts.h"

// Both come from the build files, on this one source only, so that a change of either
// recompiles nothing else.
#ifndef VEXAL_VERSION
#error "VEXAL_VERSION is set by the build"
#endif
#ifndef VEXAL_INSTALLED_HELP_FOLDER
#define VEXAL_INSTALLED_HELP_FOLDER ""
#endif

const char* ProgramVersion() {
    return VEXAL_VERSION;
}

const char* InstalledHelpFolder() {
    return VEXAL_INSTALLED_HELP_FOLDER;
}
