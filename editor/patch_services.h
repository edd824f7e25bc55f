#pragma once
// What a patch window uses of the program around it: the framework's host, opening further
// windows, the EditBuffer its document writes, for the note editor the engine's note capture
// with the registry of its posted messages, and the other patches it can morph with. The
// application hands out its own; tests build a patch window with a plain host and recorders.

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
};
