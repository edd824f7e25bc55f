#pragma once
// Add to Library (32822) of a bank window: the bank's patches go into the library as found
// under its file (or its title while it has none), replacing what was found there before; the
// window's status bar says how many, a failure is a warning over it. UI thread only.

class CVexalDoc;
class DocumentFrame;
class LibraryAccess;

void AddToLibrary(LibraryAccess& library, const CVexalDoc& document, DocumentFrame& frame);
