#pragma once
// Read Memory from D50, the bank window's panel-free counterpart of Download: the D50's 64
// patches, read by program changes (ReadMemoryDialog), into a new bank window, kept as a
// Download's bank is. The reverb part cannot be read this way: the new bank holds the built-in
// placeholder, which its window says and before which Upload asks.

class QWidget;
struct BankServices;

void ReadMemoryIntoNewBank(const BankServices& services, QWidget* parent);
