#pragma once
// A long run of bytes that a search fills once and scans many times. Fresh memory costs a fault
// on every page the first time it is written (3 to 4 us a page on a virtual machine: a third of
// a second for the hundred megabytes of vectors at 320,000 sounds); where the system offers it,
// the run is asked for in huge pages, a fault each two megabytes, and untouched pages of a run
// reserved larger than needed cost nothing.

#include <cstddef>
#include <cstdint>

class HeldBytes {
public:
    HeldBytes() = default;
    explicit HeldBytes(std::size_t capacity);
    ~HeldBytes();
    HeldBytes(HeldBytes&& other) noexcept;
    HeldBytes& operator=(HeldBytes&& other) noexcept;
    HeldBytes(const HeldBytes&) = delete;
    HeldBytes& operator=(const HeldBytes&) = delete;

    // Appends count bytes; the run must have room for them (std::length_error otherwise).
    void Append(const std::uint8_t* bytes, std::size_t count);
    // Empties the run, keeping its pages for the next fill.
    void Clear() { m_size = 0; }
    const std::uint8_t* Data() const { return m_data; }
    std::size_t Size() const { return m_size; }
    std::size_t Capacity() const { return m_capacity; }

private:
    void Release() noexcept;

    void* m_mapping = nullptr; // what was reserved, when it was mapped
    std::size_t m_mappingBytes = 0;
    std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};
