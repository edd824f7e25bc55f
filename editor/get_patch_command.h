#pragma once
// Get Patch from D50 (32816), in the File menu of both window kinds: the D50's temporary patch
// opens in a new untitled patch window named after the patch, as a bank slot does, and is kept
// as the program keeps what arrives from the instrument. Enabled only while both MIDI devices
// are open.

#include "codec/d50_reader.h"
#include "framework/app_messages.h"

#include <functional>

class DocumentFrame;
class DocumentOpener;
class FrameworkHost;
class MidiEngine;
class ReceiverRegistry;
class ToneNameOverlay;

struct GetPatchServices {
    DocumentOpener& opener;
    MidiEngine& engine;
    ReceiverRegistry& receivers;
    // The patch a bank window played last, whose bank and slot stand over its tone names.
    const ToneNameOverlay& overlay;
    // Offered where the D50 did not answer; none where this run has no ports to search.
    AppMessages::WayOut findD50 = {};
    // Keeps the patch, telling the user in frame (its new window, none when it did not open);
    // never throws. None: nothing is kept.
    std::function<void(const d50::PatchData& patch, DocumentFrame* frame)> keep = {};
};

// The command on host, where every window finds it after its own have declined.
void InstallGetPatchCommand(FrameworkHost& host, const GetPatchServices& services);
