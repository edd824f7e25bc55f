#pragma once
// Library... (32821) in the File menu of both window kinds: opens the Library window, or brings
// the one window forward; and Add to Library (32822) in bank windows: the bank's patches go into
// the library as found under its file (or its title while it has none), replacing what was
// found there before.

class CVexalApp;

void InstallLibraryCommands(CVexalApp& app);
