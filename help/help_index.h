#pragma once
// The Help command. The help is "Help.html" or "Help.txt" in the folder that help_FilePath names,
// opened in the desktop's viewer for its type; an empty help_FilePath (a fresh profile, or one a
// build or an older version left) means the manual that came with the running program. The HTML
// file wins when both can be read; a viewer that fails to start does not fall back to the other
// file.

#include <QString>

#include <functional>

class QWidget;

// programFolder: the running program's folder (QCoreApplication::applicationDirPath()).
void ShowHelpIndex(QWidget* parent, const QString& programFolder);

// Opens a file in the program the desktop associates with it; false when none could be started.
// The default hands the file to QDesktopServices; tests install a stub, and an empty opener
// restores the default.
using HelpOpener = std::function<bool(const QString& path)>;
void SetHelpOpener(HelpOpener opener);
