#include "tests/tools/midi_integration/jack_test.h"
#include "tests/support/build_tree_path.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

bool JackdInstalled() {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (!folder.empty() && ::access((folder + "/jackd").c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

void ClaimJackServer() {
    static bool claimed = false;
    const char* servers = std::getenv("VEXAL_TEST_JACK_SERVERS");
    if (claimed || servers == nullptr || *servers == '\0') {
        return;
    }
    claimed = true;
    const std::string start = servers;
    const std::string prefix = start.substr(start.rfind('/') + 1);
    for (;;) {
        // The fixture made a lock file for each server that started; none means no server,
        // and the first name then leads the test to skip or fail as it should.
        int number = 1;
        for (;; ++number) {
            const std::string lock = start + std::to_string(number) + ".lock";
            const int fd = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
            if (fd < 0) {
                break;
            }
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                // The descriptor stays open, and the lock held, as long as this program runs.
                ::setenv("JACK_DEFAULT_SERVER", (prefix + std::to_string(number)).c_str(), 1);
                return;
            }
            ::close(fd);
        }
        if (number == 1) {
            ::setenv("JACK_DEFAULT_SERVER", (prefix + "1").c_str(), 1);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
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
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}
