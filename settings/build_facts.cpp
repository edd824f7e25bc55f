#include "settings/build_facts.h"

// Set by the build files on this one source only, so that a new version recompiles nothing else.
#ifndef VEXAL_VERSION
#error "VEXAL_VERSION is set by the build"
#endif

const char* ProgramVersion() {
    return VEXAL_VERSION;
}
