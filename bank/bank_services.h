#pragma once
// What a bank window uses of the program around it: the framework's host, opening further
// windows, the engine with the registry of its posted messages (downloads, uploads, the
// remote control, the patch a focused row plays), keeping what a Download brought and the
// library that Add to Library writes to. The application hands out its own; tests build a bank
// window with a plain host, an opener of their own and an engine on the loopback.

#include "bank/stand_in_panel.h"
#include "codec/d50_reader.h"
#include "framework/app_messages.h"

#include <functional>

class DocumentFrame;
class DocumentOpener;
class FrameworkHost;
class BankSortKeys;
class LibraryAccess;
class MidiEngine;
class PatchBank;
class ReceiverRegistry;
class ToneNameOverlay;

struct BankServices {
    FrameworkHost& host;
    DocumentOpener& opener;
    MidiEngine& engine;
    ReceiverRegistry& receivers;
    // Offered where the D50 did not answer a transfer: the program's Find D50; none in tests
    // that do not give one.
    AppMessages::WayOut findD50 = {};
    // Keeps a downloaded bank as it arrived, so no state of the instrument is lost: the
    // program's library, telling the user in frame, the bank's new window; none in tests that
    // do not give one. It never throws: the bank is safe in its window by then.
    std::function<void(const PatchBank& bank, DocumentFrame* frame)> keepDownload = {};
    // The simulated D50's panel, for the transfer dialogs while it stands in for the instrument.
    StandInPanel standInPanel = {};
    // Remembers the patch a focused row played with the bank's title and slot over its tone
    // names, so that the D50's answer for it gets its own names back; none in tests that do not
    // give one.
    ToneNameOverlay* toneNameOverlay = nullptr;
    // The program's library, for Add to Library; none (and no such command) in tests that do not
    // give one.
    LibraryAccess* library = nullptr;
    // The categories and ratings Sort goes by; none: the library's (see LibrarySortKeys), or
    // without a library, categories guessed from the names.
    BankSortKeys* sortKeys = nullptr;
    // Called with each patch a focused row plays: the program hears the library's preview of it
    // while it works without an instrument; none in tests that do not give one.
    std::function<void(const d50::PatchData& patch)> played = {};
};
