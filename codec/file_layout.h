#pragma once
// Which of the program's two file kinds a file's bytes are, whatever its name: a bank dump
// (136 DT1 packets from 02-00-00) or a patch dump (two DT1 packets at 00-00-00), exactly as one
// D50 would take it. A dump saved by any System Exclusive tool under any extension is one of
// these when its bytes are; everything else is D50 data in another layout, or none.

#include <cstdint>
#include <span>

namespace dt1 {

enum class FileLayout {
    Other,
    BankFile,
    PatchFile,
};

// The exact length, and every packet as the instrument accepts it: Roland, D50, DT1, one device
// ID for all (a D50 set to that ID takes the whole dump, whatever the ID is; other tools write
// IDs up to 7F, which no D50 has, and the data is the same), consecutive addresses and good
// checksums. A damaged dump is another layout: the reader says what in it is whole.
FileLayout LayoutOf(std::span<const std::uint8_t> bytes);

// Whether bytes of a bank dump's length are read as a bank file, at the fixed positions of the
// layout: when every packet begins, ends and is addressed where the layout puts it (a wrong
// checksum or device ID, or junk in a byte, moves no byte), and when the reader of any layout
// finds no whole D50 patch in them (bytes of no known layout open as they are). A bank-length
// file with a packet cut short and the rest after it would read shifted from there on, so it is
// left to the reader, which places each packet by its address.
bool ReadsAsBankFile(std::span<const std::uint8_t> bytes);

} // namespace dt1
