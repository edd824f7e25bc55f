#pragma once
// What a bank window uses of the program around it: the framework's host, opening further
// windows, and the engine with the registry of its posted messages (downloads, uploads, the
// remote control, the patch a focused row plays). The application hands out its own; tests
// build a bank window with a plain host, an opener of their own and an engine on the loopback.

#include "framework/app_messages.h"

class DocumentOpener;
class FrameworkHost;
class MidiEngine;
class ReceiverRegistry;

struct BankServices {
    FrameworkHost& host;
    DocumentOpener& opener;
    MidiEngine& engine;
    ReceiverRegistry& receivers;
    // Offered where the D50 did not answer a transfer: the program's Find D50; none in tests
    // that do not give one.
    AppMessages::WayOut findD50 = {};
};
