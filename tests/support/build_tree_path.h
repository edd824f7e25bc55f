#pragma once
// The build hands its test and benchmark programs paths relative to the root of the build folder
// (the programs it built, the test data in the sources): an absolute path in a compile
// definition differs in every clone, and the compiler cache would compile the whole target anew.

#include <filesystem>
#include <stdexcept>
#include <string>

// relative, from the build folder that holds the running program: the nearest folder above the
// program with a CMakeCache.txt in it.
inline std::string InBuildTree(const char* relative) {
    std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    while (!std::filesystem::exists(folder / "CMakeCache.txt")) {
        if (folder == folder.root_path()) {
            throw std::runtime_error("the running program is not in a build folder");
        }
        folder = folder.parent_path();
    }
    return (folder / relative).lexically_normal().string();
}
