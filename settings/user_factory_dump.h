#pragma once
// A user who owns a D50 may record its factory memory with a bulk dump and install it in place
// of the built-in bank by saving it as "factory.d50" in the application data directory
// (QStandardPaths::AppDataLocation, on Linux $XDG_DATA_HOME/Oakmere/Vexal).
//
// That location is named after the application, so the caller must have set the
// QCoreApplication organisation name "Oakmere" and application name "Vexal" first. Call it once
// at start-up, before anything uses the factory dump.

#include <QString>

// Installs the file's bytes as the factory dump when the file exists and holds exactly one bank
// dump (36048 bytes) and returns true; otherwise changes nothing and returns false. Like every
// bank file reader, it checks the length and nothing else. When a file of that name exists but
// cannot be used (a wrong length, not a regular file, unreadable), problem receives a sentence
// for the user saying why; it stays empty when there is no such file or it was installed.
bool InstallUserFactoryDump(QString* problem = nullptr);
