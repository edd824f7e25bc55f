#include "midi/finder/kept_original.h"

#include "codec/dt1_codec.h"
#include "codec/message_fields.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr const char* kPatchFile = "test-transfers-original.p50";
constexpr const char* kPortsFile = "test-transfers-original.ports";

bool WriteReplacing(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::path partial = path;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    return !error;
}

// Reads at most `limit` bytes: a file grown beyond that is not ours.
std::optional<std::string> ReadSmall(const std::filesystem::path& path, std::size_t limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes(limit + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > limit) {
        return std::nullopt;
    }
    return bytes;
}

constexpr std::size_t kPortsFileLimit = 4096;

// "output 3 JACK: d50" and "input 2 ...": a line that reads otherwise leaves the port unknown.
void ReadPort(const std::string& line, FoundD50& d50) {
    std::istringstream words(line);
    std::string which;
    int device = -1;
    if (!(words >> which >> device) || device < 0) {
        return;
    }
    std::string name;
    std::getline(words >> std::ws, name);
    if (which == "output") {
        d50.output = device;
        d50.outputName = name;
    } else if (which == "input") {
        d50.input = device;
        d50.inputName = name;
    }
}

} // namespace

KeptOriginal::KeptOriginal(std::filesystem::path folder)
    : m_folder(std::move(folder)), m_patchPath(m_folder / kPatchFile),
      m_portsPath(m_folder / kPortsFile) {}

bool KeptOriginal::Keep(const d50::PatchData& patch, const FoundD50& d50) {
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    // Port names come from the system: a line break in one must not start a line of its own.
    const auto oneLine = [](std::string name) {
        std::erase_if(name, [](char c) { return c == '\n' || c == '\r'; });
        return name;
    };
    const std::string ports = "output " + std::to_string(d50.output) + " " +
                              oneLine(d50.outputName) + "\ninput " + std::to_string(d50.input) +
                              " " + oneLine(d50.inputName) + "\n";
    const std::vector<std::uint8_t> packets =
        dt1::Packetize(patch.data(), patch.size(), static_cast<std::uint8_t>(d50.deviceId),
                       dt1::kTemporaryPatchAddress);
    // The ports first: a patch file is what says that something is kept.
    return WriteReplacing(m_portsPath, ports) &&
           WriteReplacing(m_patchPath, std::string(packets.begin(), packets.end()));
}

std::optional<KeptOriginal::Kept> KeptOriginal::Load() const {
    const std::optional<std::string> bytes = ReadSmall(m_patchPath, dt1::kPatchFileSize);
    if (!bytes || bytes->size() != dt1::kPatchFileSize) {
        return std::nullopt;
    }
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes->data()),
                                             bytes->size());
    const d50::Contents contents = d50::Read(data);
    if (contents.wholeTemporaryPatches.size() != 1) {
        return std::nullopt;
    }
    Kept kept;
    kept.patch = contents.wholeTemporaryPatches.front().bytes;
    kept.d50.deviceId = data[dt1::kDeviceIdAt];
    if (const auto ports = ReadSmall(m_portsPath, kPortsFileLimit)) {
        std::istringstream lines(*ports);
        for (std::string line; std::getline(lines, line);) {
            ReadPort(line, kept.d50);
        }
    }
    return kept;
}

bool KeptOriginal::Exists() const {
    std::error_code error;
    return std::filesystem::exists(m_patchPath, error);
}

void KeptOriginal::Release() {
    std::error_code error;
    std::filesystem::remove(m_patchPath, error);
    std::filesystem::remove(m_portsPath, error);
}
