#pragma once
// The bytes this test program holds through operator new, counted by its own replacement of the
// global allocation functions: what a reader keeps, measured as it asked for it, so the figure
// is the same under AddressSanitizer (whose padding it leaves out) as in a plain build.

#include <cstddef>

namespace allocation_meter {

std::size_t Live();
// The most held at once since the last ResetPeak.
std::size_t Peak();
void ResetPeak();

// From now on a request that would take Live() past bytes fails with std::bad_alloc, as on a
// machine short of memory; 0 lifts the limit.
void LimitLiveTo(std::size_t bytes);

// LimitLiveTo for a scope, lifted however the scope ends.
class ScopedLimit {
public:
    explicit ScopedLimit(std::size_t bytes) { LimitLiveTo(bytes); }
    ~ScopedLimit() { LimitLiveTo(0); }
    ScopedLimit(const ScopedLimit&) = delete;
    ScopedLimit& operator=(const ScopedLimit&) = delete;
};

} // namespace allocation_meter
