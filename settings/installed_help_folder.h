#pragma once
// Where the manual that came with a program lies. A package puts the programs in <prefix>/bin and
// "Help.html" in <prefix>/share/doc/vexal (packaging/CMakeLists.txt); a build puts its manual in
// <build>/share/doc/vexal beside the program's <build>/app (app/CMakeLists.txt). So the manual
// is found from the running program's folder, whatever the prefix, installed or built.

#include <QString>

// The manual's folder for a program in programFolder, or empty when there is no Help.html in
// that place (a copy installed without its manual, a test program).
QString InstalledHelpFolder(const QString& programFolder);
