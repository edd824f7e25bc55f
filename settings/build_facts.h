#pragma once
// Facts a build carries that the code cannot find out at run time: the program's version, its
// licence and, for a packaged build, where the package installs the manual.

// "1.0": the project's version.
const char* ProgramVersion();

// One line for --version and the About box; LICENSE holds the text.
inline constexpr char kProgramLicence[] = "Free software under the GNU GPL, version 3 or later";

// The folder a package installs "Help.html" in, or empty for a build that installs no manual.
const char* InstalledHelpFolder();
