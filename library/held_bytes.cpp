#include "library/held_bytes.h"

#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

#ifdef __linux__
constexpr std::size_t kHugePage = std::size_t{2} << 20;
#endif

} // namespace

HeldBytes::HeldBytes(std::size_t capacity) : m_capacity(capacity) {
    if (capacity == 0) {
        return;
    }
#ifdef __linux__
    // Reserved a huge page larger, so that the run can start on a huge page's boundary.
    m_mappingBytes = capacity + kHugePage;
    void* mapping = mmap(nullptr, m_mappingBytes, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapping == MAP_FAILED) {
        throw std::bad_alloc();
    }
    m_mapping = mapping;
    const auto start = reinterpret_cast<std::uintptr_t>(mapping);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~(std::uintptr_t{kHugePage} - 1);
    m_data = reinterpret_cast<std::uint8_t*>(aligned);
    // Only advice: without huge pages the run works as well, only its first fill is slower.
    madvise(m_data, capacity, MADV_HUGEPAGE);
#else
    m_data = new std::uint8_t[capacity];
#endif
}

HeldBytes::~HeldBytes() {
    Release();
}

HeldBytes::HeldBytes(HeldBytes&& other) noexcept
    : m_mapping(std::exchange(other.m_mapping, nullptr)),
      m_mappingBytes(std::exchange(other.m_mappingBytes, 0)),
      m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_capacity(std::exchange(other.m_capacity, 0)) {}

HeldBytes& HeldBytes::operator=(HeldBytes&& other) noexcept {
    if (this != &other) {
        Release();
        m_mapping = std::exchange(other.m_mapping, nullptr);
        m_mappingBytes = std::exchange(other.m_mappingBytes, 0);
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
    }
    return *this;
}

void HeldBytes::Append(const std::uint8_t* bytes, std::size_t count) {
    if (count > m_capacity - m_size) {
        throw std::length_error("more bytes than were reserved");
    }
    std::memcpy(m_data + m_size, bytes, count);
    m_size += count;
}

void HeldBytes::Release() noexcept {
#ifdef __linux__
    if (m_mapping != nullptr) {
        munmap(m_mapping, m_mappingBytes);
    }
#else
    delete[] m_data;
#endif
    m_mapping = nullptr;
    m_data = nullptr;
    m_size = 0;
    m_capacity = 0;
}
