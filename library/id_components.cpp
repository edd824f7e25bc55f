#include "library/id_components.h"

#include <algorithm>

std::int64_t IdComponents::Find(std::int64_t id) {
    std::int64_t root = m_parent.try_emplace(id, id).first->second;
    while (true) {
        const std::int64_t parent = m_parent.at(root);
        if (parent == root) {
            break;
        }
        root = parent;
    }
    // Every id on the way now points at the root, so the next Find of any of them is one step.
    for (std::int64_t at = id; at != root;) {
        std::int64_t& parent = m_parent.at(at);
        at = parent;
        parent = root;
    }
    return root;
}

void IdComponents::Join(std::int64_t a, std::int64_t b) {
    const std::int64_t rootA = Find(a);
    const std::int64_t rootB = Find(b);
    if (rootA != rootB) {
        m_parent[std::max(rootA, rootB)] = std::min(rootA, rootB);
    }
}
