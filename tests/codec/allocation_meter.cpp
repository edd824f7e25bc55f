#include "tests/codec/allocation_meter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};
std::atomic<std::size_t> g_limit{0};

void* Allocate(std::size_t size) noexcept {
    const std::size_t limit = g_limit.load(std::memory_order_relaxed);
    if (limit != 0 && g_live.load(std::memory_order_relaxed) + size > limit) {
        return nullptr;
    }
    void* block = std::malloc(size == 0 ? 1 : size);
    if (!block) {
        return nullptr;
    }
    const std::size_t live =
        g_live.fetch_add(malloc_usable_size(block), std::memory_order_relaxed) +
        malloc_usable_size(block);
    std::size_t peak = g_peak.load(std::memory_order_relaxed);
    while (live > peak && !g_peak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
    return block;
}

void Release(void* block) noexcept {
    if (!block) {
        return;
    }
    g_live.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
    std::free(block);
}

void* AllocateOrThrow(std::size_t size) {
    if (void* block = Allocate(size)) {
        return block;
    }
    throw std::bad_alloc();
}

} // namespace

namespace allocation_meter {

std::size_t Live() {
    return g_live.load();
}

std::size_t Peak() {
    return g_peak.load();
}

void ResetPeak() {
    g_peak.store(g_live.load());
}

void LimitLiveTo(std::size_t bytes) {
    g_limit.store(bytes);
}

} // namespace allocation_meter

// Every replaceable form that does not take an alignment: a block from one family must never
// reach another's release (AddressSanitizer checks that pairing).
void* operator new(std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* block) noexcept {
    Release(block);
}
void operator delete[](void* block) noexcept {
    Release(block);
}
void operator delete(void* block, std::size_t) noexcept {
    Release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    Release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    Release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    Release(block);
}
