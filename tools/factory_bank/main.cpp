// factory_bank_gen --cpp OUT.cpp | --bin OUT.d50
// Writes the built-in factory bank as C++ source that defines kBuiltInFactoryDumpBytes (the
// build compiles it into vexal_model), or as a bank file of 36048 bytes.

#include "tools/factory_bank/factory_bank.h"
#include "tools/factory_bank/patch_writer.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

namespace {

constexpr std::string_view kUsage = "usage: factory_bank_gen --cpp OUT.cpp | --bin OUT.d50\n";
constexpr std::size_t kBytesPerLine = 20;

std::string CppSource(const std::vector<std::uint8_t>& dump) {
    std::ostringstream out;
    out << "// Written by factory_bank_gen from the patch table in tools/factory_bank.\n"
           "#include \"model/factory_dump_data.h\"\n\n"
           "const std::array<std::uint8_t, "
        << dump.size() << "> kBuiltInFactoryDumpBytes = {\n";
    for (std::size_t i = 0; i < dump.size(); ++i) {
        out << (i % kBytesPerLine == 0 ? "    " : " ") << static_cast<int>(dump[i]) << ',';
        if (i % kBytesPerLine == kBytesPerLine - 1 || i + 1 == dump.size()) {
            out << '\n';
        }
    }
    out << "};\n";
    return out.str();
}

// Written beside the target and renamed over it, so that a failed run never leaves a half file
// for the next build step to compile.
bool WriteWhole(const std::string& path, std::string_view bytes) {
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
    }
    return !error;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string_view option = argv[1];
    if (option != "--cpp" && option != "--bin") {
        std::cerr << "factory_bank_gen: unknown option " << option << '\n' << kUsage;
        return 2;
    }
    try {
        const auto dump = BuildFactoryDump();
        const std::string bytes =
            option == "--cpp" ? CppSource(dump) : std::string(dump.begin(), dump.end());
        if (!WriteWhole(argv[2], bytes)) {
            std::cerr << "factory_bank_gen: cannot write " << argv[2] << '\n';
            return 1;
        }
    } catch (const FactoryBankError& error) {
        std::cerr << "factory_bank_gen: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
