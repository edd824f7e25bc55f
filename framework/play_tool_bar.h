#pragma once
// The tool bar of a window that plays sounds: the Play command with the media play icon, where
// a mouse user finds it without the menu.

class QAction;
class QMainWindow;
class QToolBar;

// Adds the bar to window; nullptr (and nothing added) when there is no action.
QToolBar* AddPlayToolBar(QMainWindow& window, QAction* play);
