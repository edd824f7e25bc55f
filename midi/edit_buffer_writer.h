#pragma once
// The one thing a patch document needs of the engine: putting bytes into the EditBuffer, which
// the streaming worker sends to the D50's temporary patch. Tests hand a document a recorder.

#include <cstddef>
#include <cstdint>

class EditBufferWriter {
public:
    virtual ~EditBufferWriter() = default;

    // Copies length bytes to the EditBuffer at offset: 1, or 0 (nothing written) when
    // offset + length passes 448.
    virtual int WriteEditBuffer(const std::uint8_t* bytes, std::size_t length,
                                std::size_t offset) = 0;
};
