#pragma once
// The library's preview of a sound played from anywhere (a bank window's row while the program
// works without an instrument): found by the sound the bytes play, so a patch that is not in
// the library itself but sounds as one there does is heard too.

#include "codec/d50_reader.h"

class LibraryAccess;
class PreviewOutput;

// True when the library held a preview with audio and it was handed to the output. A library
// that is not there, or cannot be read, plays nothing and is not created.
bool PlayLibraryPreview(const LibraryAccess& library, PreviewOutput& output,
                        const d50::PatchData& patch);
