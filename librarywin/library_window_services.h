#pragma once
// What the Library window uses of the program around it: the framework's host (which window
// played on the D50 last), opening patch windows, the engine its rows play through, the
// program's library, whose change notice brings in what other windows kept or added, and where
// its previews are heard. The application hands out its own; tests build the window with a
// plain host and an opener of their own.

class DocumentOpener;
class FrameworkHost;
class LibraryAccess;
class MidiEngine;
class PreviewOutput;

struct LibraryWindowServices {
    FrameworkHost& host;
    DocumentOpener& opener;
    MidiEngine& engine;
    // None in tests that do not give one: then only Refresh shows what others wrote.
    LibraryAccess* library = nullptr;
    // Where previews are heard; none: the machine's audio output.
    PreviewOutput* previews = nullptr;
};
