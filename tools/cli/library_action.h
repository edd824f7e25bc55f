#pragma once
// How an action of vexal-cli library reaches the library: opened at the path --db names (the
// user's own unless given) for the one action, a failure said in the library's own sentence.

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

// A sound's ID as typed; refused with a sentence otherwise.
std::int64_t SoundIdArgument(const QString& argument);
