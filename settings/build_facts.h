#pragma once
// Facts a build carries that the code cannot find out at run time: the program's version and
// its licence.

// "1.0": the project's version.
const char* ProgramVersion();

// One line for --version and the About box; LICENSE holds the text.
inline constexpr char kProgramLicence[] = "Free software under the GNU GPL, version 3 or later";
