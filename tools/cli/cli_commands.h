#pragma once
// Every command of vexal-cli; command_table.cpp lists them in the order the usage shows them.

#include "tools/cli/cli_command.h"

extern const CliCommand kListCommand;
extern const CliCommand kCheckCommand;
extern const CliCommand kFactoryCommand;
extern const CliCommand kNewCommand;
extern const CliCommand kExtractCommand;
extern const CliCommand kDiffCommand;
extern const CliCommand kMorphCommand;
extern const CliCommand kBreedCommand;
extern const CliCommand kImportCommand;
extern const CliCommand kPortsCommand;
extern const CliCommand kFindCommand;
extern const CliCommand kUploadCommand;
extern const CliCommand kDownloadCommand;
extern const CliCommand kSendCommand;
extern const CliCommand kGetCommand;
extern const CliCommand kSheetCommand;
extern const CliCommand kLibraryCommand;
