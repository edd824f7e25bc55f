#pragma once
// The arguments morph and breed share: the locked groups and a percentage.

#include "model/param_group.h"
#include "tools/cli/cli_options.h"

#include <QString>

// --lock's comma list of group keywords; "none" locks nothing; without --lock the groups locked
// by default (those a window starts with). Throws CliError (kExitRefused) naming an unknown
// group and listing the known ones.
ParamGroupSet LockedGroups(const CliArguments& arguments);

// A percentage 0 to 100 ("35", "35%", "12.5") as a fraction; throws CliError (kExitRefused)
// naming what for any other text.
double PercentArgument(const QString& text, const char* what);

// The help text's paragraph on --lock.
const char* LockHelp();
