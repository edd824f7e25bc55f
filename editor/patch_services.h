#pragma once
// What a patch window uses of the program around it: the framework's host, opening further
// windows, the EditBuffer its document writes, for the note editor the engine's note capture
// with the registry of its posted messages, the other patches it can morph with, and the
// controllers that learn and play its parameters and the test a Play command plays (none in
// tests that do not give them). The
// application hands out its own; tests build a patch window with a plain host and recorders.

class Audition;
class ControllerDesk;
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
};
