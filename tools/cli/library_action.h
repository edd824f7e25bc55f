#pragma once
// The library actions' common frame: the library --db names (the user's own unless given),
// opened for one action, its errors turned into the user's sentence.

#include "library/library.h"
#include "library/library_sentence.h"
#include "tools/cli/cli_command.h"

template <int (*Action)(Library&, const CliArguments&, CliStreams&)>
int WithLibrary(const CliArguments& arguments, CliStreams& streams) {
    const std::string path =
        arguments.database.isEmpty() ? Library::DefaultPath() : arguments.database.toStdString();
    try {
        Library library(path);
        return Action(library, arguments, streams);
    } catch (const LibraryError& error) {
        throw CliError(kExitFileError, "vexal-cli: " + UserSentence(path, error));
    }
}
