#pragma once
// What `vexal-cli check` reports for a file's bytes, apart from any file access so that a
// fuzzer can drive it.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct FileCheckReport {
    std::vector<std::string> lines; // one per fault, then a summary line
    std::size_t faults = 0;
};

// A bank file (36048 bytes) must be 136 packets from 02-00-00, a patch file (468 bytes) two
// packets from 00-00-00, all with one device ID (a packet whose ID differs from what most
// packets carry is the faulty one) and valid framing and checksums. Faults are
// reported with their packet number counted from 1 and the packet's offset in the file.
// Parameter values outside their ranges are listed as warnings before the summary line, which
// counts them; they are not faults.
// A file of any other length is reported as the reader of D50 data in any layout finds it;
// throws CliError ("Unexpected file format.") when it holds no D50 data at all.
FileCheckReport CheckFile(std::span<const std::uint8_t> bytes);
