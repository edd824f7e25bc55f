#pragma once
// What the Library window uses of the program around it: the framework's host (which window
// played on the D50 last), opening patch windows, and the engine its rows play through. The
// application hands out its own; tests build the window with a plain host and an opener of
// their own.

class DocumentOpener;
class FrameworkHost;
class MidiEngine;

struct LibraryWindowServices {
    FrameworkHost& host;
    DocumentOpener& opener;
    MidiEngine& engine;
};
