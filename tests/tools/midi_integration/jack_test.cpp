#include "tests/tools/midi_integration/jack_test.h"
#include "tests/support/build_tree_path.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <sstream>

bool JackdInstalled() {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (!folder.empty() && ::access((folder + "/jackd").c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

std::string D50SimPath() {
    return InBuildTree(D50SIM_PATH);
}

std::string UniqueSimulatorName() {
    static std::atomic<int> counter{0};
    return "D50 simulator " + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

int DeviceIndex(const std::vector<std::string>& devices, const std::string& simulatorName) {
    // JACK lists "JACK: client:port"; the simulator's client is its name, or JACK's "-01"
    // renaming of it for its second port, and the port carries the name.
    const std::string suffix = ":" + simulatorName;
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const std::string& name = devices[i];
        if (name.rfind("JACK: " + simulatorName, 0) == 0 && name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            return static_cast<int>(i);
    }
    return -1;
}
