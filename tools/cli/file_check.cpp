#include "tools/cli/file_check.h"

#include "midi/codec/dt1_codec.h"
#include "tools/cli/cli_command.h"
#include "tools/cli/cli_files.h"

#include <cstdio>

namespace {

std::string Hex(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

} // namespace

FileCheckReport CheckFile(std::span<const std::uint8_t> bytes) {
    const char* kind = nullptr;
    std::uint32_t start = 0;
    if (bytes.size() == dt1::kBankDumpSize) {
        kind = "bank file";
        start = dt1::kInternalMemoryAddress;
    } else if (bytes.size() == dt1::kPatchFileSize) {
        kind = "patch file";
        start = dt1::kTemporaryPatchAddress;
    } else {
        throw CliError(kExitRefused, kUnexpectedFileFormat);
    }

    const std::size_t packets = (bytes.size() + dt1::kPacketSize - 1) / dt1::kPacketSize;
    FileCheckReport report;
    for (const dt1::StreamFault& fault : dt1::CheckStream(bytes, start)) {
        report.lines.push_back("packet " + std::to_string(fault.packet + 1) + " (offset " +
                               std::to_string(fault.packet * dt1::kPacketSize) +
                               "): " + fault.message);
        ++report.faults;
    }
    std::string summary = std::string(kind) + ", " + std::to_string(packets) + " packets, ";
    if (report.faults == 0)
        summary += "device ID " + Hex(bytes[2]) + ": no faults";
    else
        summary += std::to_string(report.faults) + (report.faults == 1 ? " fault" : " faults");
    report.lines.push_back(summary);
    return report;
}
