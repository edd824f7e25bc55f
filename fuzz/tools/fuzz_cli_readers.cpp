// The readers behind `vexal-cli list` and `vexal-cli check` on any file content.
//
// Input: one byte that picks the file's length (a bank file, a patch file, an empty file, or
// the rest of the input as it is), then the content, repeated to fill that length, so that the
// fuzzer reaches the 36048-byte reader without making 36 KB inputs.
#include "codec/dt1_codec.h"
#include "tools/cli/cli_command.h"
#include "tools/cli/file_check.h"
#include "tools/cli/file_listing.h"

#include <cstdlib>
#include <vector>

namespace {

std::vector<std::uint8_t> FileContent(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return {};
    }
    const std::uint8_t* content = data + 1;
    const std::size_t contentSize = size - 1;
    std::size_t length = contentSize;
    switch (data[0] % 4) {
    case 0:
        length = dt1::kBankDumpSize;
        break;
    case 1:
        length = dt1::kPatchFileSize;
        break;
    case 2:
        length = 0;
        break;
    default:
        break;
    }
    std::vector<std::uint8_t> file(length, 0);
    for (std::size_t i = 0; contentSize > 0 && i < length; ++i) {
        file[i] = content[i % contentSize];
    }
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> file = FileContent(data, size);
    try {
        const auto lines = ListFile(file);
        // A bank lists its 64 rows; a patch its names and 317 parameters.
        if (lines.size() != 64 && lines.size() != 318) {
            std::abort();
        }
    } catch (const CliError& error) {
        if (error.ExitCode() != kExitRefused) {
            std::abort();
        }
    }
    try {
        const FileCheckReport report = CheckFile(file);
        if (report.lines.size() != report.faults + 1) {
            std::abort();
        }
    } catch (const CliError& error) {
        if (error.ExitCode() != kExitRefused) {
            std::abort();
        }
    }
    return 0;
}
