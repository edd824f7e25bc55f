#pragma once
// Where an installed copy keeps its manual. A package puts the programs in <prefix>/bin and
// "Help.html" in <prefix>/share/doc/vexal (packaging/CMakeLists.txt), so the manual is found
// beside the running program, whatever the prefix, and one build serves the tests and the
// package alike.

#include <QString>

// The manual's folder for a program in programFolder, or empty when that folder holds no
// Help.html (a build tree, or a copy installed without its manual).
QString InstalledHelpFolder(const QString& programFolder);

// The same for the running program; empty before the application object exists, as the
// program's folder is known only from then on.
QString RunningProgramHelpFolder();
