#pragma once
// The Help command. The help is not part of the program: it is "Help.html" or "Help.txt" in the
// folder that help_FilePath names (the installed manual unless set from outside), opened in the
// desktop's viewer for its type. The HTML file wins when both can be read; a viewer that fails to
// start does not fall back to the other file.

#include <QString>

#include <functional>

class QWidget;

void ShowHelpIndex(QWidget* parent);

// Opens a file in the program the desktop associates with it; false when none could be started.
// The default hands the file to QDesktopServices; tests install a stub, and an empty opener
// restores the default.
using HelpOpener = std::function<bool(const QString& path)>;
void SetHelpOpener(HelpOpener opener);
