#pragma once
// What the reader of D50 data found in a file of any layout, in lines for people: which patches
// arrived whole, which did not and why, the reverb part, and what was passed over.

#include "codec/d50_reader.h"

#include <string>
#include <vector>

struct ReaderReport {
    std::vector<std::string> lines;
    std::size_t faults = 0; // damaged packets, and patches the stream began but did not finish
};

ReaderReport DescribeContents(const d50::Contents& contents);
