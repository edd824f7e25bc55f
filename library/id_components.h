#pragma once
// Sets of ids joined two at a time (a union-find), for grouping sounds that are alike. Finding
// walks and shortens the chain of parents in a loop rather than by recursion: a library made to
// join its sounds in the worst order builds a chain as long as the library, which would run a
// recursion out of stack.

#include <cstdint>
#include <map>

class IdComponents {
public:
    // The smallest id of the set that holds id; an id never joined is a set of its own.
    std::int64_t Find(std::int64_t id);
    void Join(std::int64_t a, std::int64_t b);
    // Every id joined or found so far, with its parent.
    const std::map<std::int64_t, std::int64_t>& Members() const { return m_parent; }

private:
    std::map<std::int64_t, std::int64_t> m_parent;
};
