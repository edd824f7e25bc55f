#include "tools/cli/file_check.h"

#include "codec/count_text.h"
#include "codec/d50_reader.h"
#include "codec/dt1_codec.h"
#include "codec/file_layout.h"
#include "tools/cli/cli_command.h"
#include "tools/cli/cli_files.h"
#include "tools/cli/reader_report.h"
#include "tools/cli/value_warnings.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdio>

namespace {

constexpr std::size_t kDeviceIdOffset = 2;

std::string Hex(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

// The device ID most packets carry; on a tie the one that comes first. One edited packet is the
// odd one out, not the rest of the file.
std::uint8_t MajorityDeviceId(std::span<const std::uint8_t> bytes, std::size_t packets) {
    std::array<std::size_t, 256> counts{};
    for (std::size_t k = 0; k < packets; ++k) {
        ++counts[bytes[k * dt1::kPacketSize + kDeviceIdOffset]];
    }
    std::uint8_t majority = bytes[kDeviceIdOffset];
    for (std::size_t k = 0; k < packets; ++k) {
        const std::uint8_t id = bytes[k * dt1::kPacketSize + kDeviceIdOffset];
        if (counts[id] > counts[majority]) {
            majority = id;
        }
    }
    return majority;
}

// The stream's faults, with device IDs compared against the majority: the codec's check takes
// the first packet's ID as the one every other packet must carry, so it runs on a copy whose
// IDs are all the majority's, and the packets that differ are reported here.
std::vector<dt1::StreamFault> StreamFaults(std::span<const std::uint8_t> bytes, std::size_t packets,
                                           std::uint32_t start) {
    const std::uint8_t majority = MajorityDeviceId(bytes, packets);
    std::vector<std::uint8_t> levelled(bytes.begin(), bytes.end());
    std::vector<dt1::StreamFault> faults;
    for (std::size_t k = 0; k < packets; ++k) {
        std::uint8_t& id = levelled[k * dt1::kPacketSize + kDeviceIdOffset];
        if (id != majority) {
            faults.push_back(
                {k, "device ID " + Hex(id) + " differs from the other packets' " + Hex(majority)});
        }
        id = majority;
    }
    for (dt1::StreamFault& fault : dt1::CheckStream(levelled, start)) {
        faults.push_back(std::move(fault));
    }
    std::stable_sort(
        faults.begin(), faults.end(),
        [](const dt1::StreamFault& a, const dt1::StreamFault& b) { return a.packet < b.packet; });
    return faults;
}

// The file begins with a D50 data packet of the full 256 bytes, as both file kinds do.
bool StartsAsAD50File(std::span<const std::uint8_t> bytes) {
    return bytes[0] == midi_status::kSysExStart && bytes[1] == dt1::kRolandId &&
           bytes[3] == dt1::kD50ModelId && bytes[4] == dt1::kCommandDt1 &&
           bytes[dt1::kPacketSize - 1] == midi_status::kSysExEnd;
}

std::string WarningCount(std::size_t warnings) {
    if (warnings == 0) {
        return {};
    }
    return ", " + CountText(static_cast<std::int64_t>(warnings), "warning", "warnings");
}

FileCheckReport CheckAnyLayout(std::span<const std::uint8_t> bytes) {
    const d50::Contents contents = d50::Read(bytes);
    if (contents.packets == 0 && contents.damagedCount == 0) {
        throw CliError(kExitRefused, kUnexpectedFileFormat);
    }
    ReaderReport described = DescribeContents(contents);
    // The warnings go before the summary, which stays the last line.
    std::string summary = std::move(described.lines.back());
    described.lines.pop_back();
    summary += WarningCount(described.warnings + AddValueWarnings(contents, described.lines));
    described.lines.push_back(std::move(summary));
    return {std::move(described.lines), described.faults};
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
    }
    // A file of a D50 length that does not begin as those files do was laid out by something
    // else (another packet size or order): packet-by-packet faults would say nothing.
    if (kind == nullptr || !StartsAsAD50File(bytes)) {
        return CheckAnyLayout(bytes);
    }

    const std::size_t packets = (bytes.size() + dt1::kPacketSize - 1) / dt1::kPacketSize;
    FileCheckReport report;
    for (const dt1::StreamFault& fault : StreamFaults(bytes, packets, start)) {
        report.lines.push_back("packet " + std::to_string(fault.packet + 1) + " (offset " +
                               std::to_string(fault.packet * dt1::kPacketSize) +
                               "): " + fault.message);
        ++report.faults;
    }
    // A device ID and values outside their ranges are warnings, not faults: the file is still a
    // sound one.
    std::size_t warnings = 0;
    std::bitset<0x80> ids;
    ids.set(MajorityDeviceId(bytes, packets) & 0x7F);
    if (std::string warning = DeviceIdWarning(ids); !warning.empty()) {
        report.lines.push_back(std::move(warning));
        ++warnings;
    }
    // Values are read where the editor reads them: a bank whose packets would read shifted at the
    // fixed positions is read by what its packets say.
    if (bytes.size() == dt1::kBankDumpSize && !dt1::ReadsAsBankFile(bytes)) {
        warnings += AddValueWarnings(d50::Read(bytes), report.lines);
    } else {
        warnings += AddValueWarnings(bytes, report.lines);
    }
    std::string summary = std::string(kind) + ", " +
                          CountText(static_cast<std::int64_t>(packets), "packet", "packets") + ", ";
    if (report.faults == 0) {
        summary += "device ID " + Hex(bytes[2]) + ": no faults";
    } else {
        summary += CountText(static_cast<std::int64_t>(report.faults), "fault", "faults");
    }
    report.lines.push_back(summary + WarningCount(warnings));
    return report;
}
