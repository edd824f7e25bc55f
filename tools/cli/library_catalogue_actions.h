#pragma once
// The actions of vexal-cli library that say something of sounds: tag, untag, rate, note and
// category, each for any number of sound IDs at once; the catalogue file written and read; and
// backup, a copy of the whole library.

#include "tools/cli/cli_command.h"

extern const CliCommand kLibraryTag;
extern const CliCommand kLibraryUntag;
extern const CliCommand kLibraryRate;
extern const CliCommand kLibraryNote;
extern const CliCommand kLibraryCategory;
extern const CliCommand kLibraryBackup;
extern const CliCommand kLibraryExportCatalogue;
extern const CliCommand kLibraryImportCatalogue;
