#include "midi/port_choice.h"

#include <cstdlib>

int FindPort(const std::vector<std::string>& ports, int position, const std::string& name) {
    const auto count = static_cast<int>(ports.size());
    if (name.empty() ||
        (position >= 0 && position < count && ports[static_cast<std::size_t>(position)] == name)) {
        return position;
    }
    int found = position;
    int distance = -1;
    // Two ports of one name (two interfaces of one model): the one nearer to where it was.
    for (int port = 0; port < count; ++port) {
        if (ports[static_cast<std::size_t>(port)] != name) {
            continue;
        }
        if (distance < 0 || std::abs(port - position) < distance) {
            found = port;
            distance = std::abs(port - position);
        }
    }
    return found;
}
