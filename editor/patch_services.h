#pragma once
// What a patch window uses of the program around it: the framework's host, opening further
// windows, the EditBuffer its document writes, for the note editor the engine's note capture
// with the registry of its posted messages, the other patches it can morph with, and the
// controllers that learn and play its parameters, the test a Play command plays, and the open
// documents among which Store to Bank finds the bank windows (none in tests that do not give
// them). The application hands out its own; tests build a patch window with a plain host and
// recorders.

#include <functional>
#include <vector>

class Audition;
class ControllerDesk;
class Document;
class DocumentOpener;
class EditBufferWriter;
class FrameworkHost;
class NoteCapture;
class PatchPartners;
class ReceiverRegistry;

struct PatchServices {
    FrameworkHost& host;
    DocumentOpener& opener;
    EditBufferWriter& editBuffer;
    NoteCapture& capture;
    ReceiverRegistry& receivers;
    PatchPartners& partners;
    ControllerDesk* controllers = nullptr;
    Audition* audition = nullptr;
    // Every open document, for Store to Bank's bank windows; none (and no bank to store in) in
    // tests that do not give it.
    std::function<std::vector<Document*>()> openDocuments = {};
};
