#pragma once
// What the reader of D50 data found in a file of any layout, in lines for people: which patches
// arrived whole, which did not and why, the reverb part, and what was passed over.

#include "codec/d50_reader.h"

#include <bitset>
#include <string>
#include <vector>

struct ReaderReport {
    std::vector<std::string> lines;
    std::size_t faults = 0; // damaged packets, and patches the stream began but did not finish
    // Lines that begin "warning:": what reads all the same but is not what one D50 sends in one
    // dump (device IDs above 0F, the internal memory more than once).
    std::size_t warnings = 0;
};

ReaderReport DescribeContents(const d50::Contents& contents);

// The warning for packets with the device IDs ids, which no D50 has; empty when all are
// 00..0F.
std::string DeviceIdWarning(const std::bitset<0x80>& ids);
