/*
 * Drives a simulated D50 from text: a command line goes in, is split at blanks, matched by its
 * first word and its number of arguments, and turned into calls on the D50. Arguments are checked
 * before the D50 is touched, so a refused command changes nothing there. The answer is built from
 * what the D50 returns or from the values just accepted, and begins with "ok" or "error". Between
 * commands the console itself keeps only the wish to quit; all other state lives in the D50 it
 * refers to.
 */
#include "sim/simulator_console.h"

#include "codec/count_text.h"
#include "codec/dt1_codec.h"

#include <charconv>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <vector>

namespace {

std::string Bytes(std::size_t count) {
    return CountText(static_cast<std::int64_t>(count), "byte", "bytes");
}

// MIDI data bytes leave the top bit clear, which marks status bytes, so notes and velocities end
// at 127.
constexpr int kMaxDataByte = 127;
constexpr int kDefaultVelocity = 64;

// Execute returns this text unchanged, so it carries its own "ok" and must stay free of line
// breaks to remain one answer line.
constexpr const char* kHelp =
    "ok commands: state, patch, memory, save FILE, read FILE, load, play, dump [lose K], "
    "bulkdump, enter, fault err|silent K, fault none, note N [V], "
    "noteoff N, raw HEX..., device [N], select SLOT, exclusive on|off, sensing on|off, cable "
    "N|off, slow MS|off, reset, heard, heard clear, "
    "help, quit";

// Play leaves the switch for the return below, so the function has a result on every path without
// a default that would hide a newly added mode from compiler warnings.
const char* ModeName(SimulatedD50::Mode mode) {
    switch (mode) {
    case SimulatedD50::Mode::BulkLoad:
        return "load";
    case SimulatedD50::Mode::BulkDump:
        return "dump";
    case SimulatedD50::Mode::Play:
        break;
    }
    return "play";
}

// Splits at any run of whitespace, so a blank line gives no words. There is no quoting: a path
// with a blank in it becomes two arguments and fails the count that save and read ask for.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// Takes a decimal number only if it fills the whole word and lies in low..high. "12x" stops short
// of the end, "+5" is no number to from_chars, and a value too large for int sets ec; all of them
// give nullopt.
std::optional<int> ParseNumber(const std::string& text, int low, int high) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

std::string Hex(const std::uint8_t* bytes, std::size_t count) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 0x0F]);
    }
    return text;
}

// "F0 41 00" or "F04100": pairs of hex digits, blanks between pairs allowed.
std::optional<std::vector<std::uint8_t>> ParseHex(const std::vector<std::string>& words) {
    std::string digits;
    // Word 0 is the command itself. The rest is joined before pairs are cut, so the even-length
    // test applies to the whole message, not to each word.
    for (std::size_t i = 1; i < words.size(); ++i) {
        digits += words[i];
    }
    if (digits.empty() || digits.size() % 2 != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        unsigned value = 0;
        // A pair must be used up entirely: "0x" stops after the 0 and "G1" fails at once. One bad
        // pair refuses the whole message, so no part of it is sent.
        const auto [ptr, ec] = std::from_chars(digits.data() + i, digits.data() + i + 2, value, 16);
        if (ec != std::errc() || ptr != digits.data() + i + 2) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return bytes;
}

// Slot 0..63 as the D50's display shows it: bank and number, "11".."88", as `select` takes it.
std::string ProgramNumberText(int slot) {
    // Bank and number both count from 1 with eight numbers to a bank: slot 10 is bank 10 / 8 + 1 =
    // 2, number 10 % 8 + 1 = 3, shown as 23.
    return std::to_string((slot / 8 + 1) * 10 + slot % 8 + 1);
}

std::string StateLine(const SimulatedD50& d50) {
    // One copy serves all the counters, so they belong to the same moment. Mode, device and
    // program are fetched by calls of their own and may be newer if another thread is feeding the
    // D50.
    const SimulatedD50::Counters c = d50.GetCounters();
    std::ostringstream out;
    // The device ID is a std::uint8_t, which a stream would print as a character; int{} makes it a
    // number.
    out << "ok mode=" << ModeName(d50.CurrentMode()) << " device=" << int{d50.DeviceId()}
        << " messages=" << c.messages << " accepted=" << c.accepted
        << " bad_checksums=" << c.badChecksums << " other_device=" << c.otherDevice
        << " foreign=" << c.foreign << " malformed=" << c.malformed
        << " patch_bytes=" << c.patchBytes << " memory_bytes=" << c.memoryBytes
        << " dropped_bytes=" << c.droppedBytes << " load_packets=" << c.loadPackets
        << " loads=" << c.completedLoads << " requests=" << c.requests
        << " refused_requests=" << c.refusedRequests << " handshakes=" << c.handshakes
        << " errors=" << c.errors << " rejections=" << c.rejections
        << " ignored_exclusive=" << c.ignoredExclusive << " cable_losses=" << c.cableLosses
        << " busy_losses=" << c.busyLosses << " program_changes=" << c.programChanges
        << " program=" << ProgramNumberText(d50.CurrentProgram());
    return out.str();
}

std::string Save(const SimulatedD50& d50, const std::string& path) {
    const std::vector<std::uint8_t> dump = d50.MemoryDump();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(dump.data()),
               static_cast<std::streamsize>(dump.size()));
    file.close();
    // Tested only after close, because buffered bytes may fail to reach the disk as late as that.
    // A failed open or write also leaves the stream in error, so this one test covers all three.
    if (!file) {
        return "error cannot write " + path;
    }
    return "ok saved " + Bytes(dump.size());
}

std::string Read(SimulatedD50& d50, const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return "error cannot read " + path;
    }
    // istreambuf_iterator hands over every byte as it is; istream_iterator would skip those that
    // look like whitespace and shift the packets.
    const std::vector<std::uint8_t> dump{std::istreambuf_iterator<char>(file),
                                         std::istreambuf_iterator<char>()};
    if (!d50.LoadMemoryDump(dump)) {
        return "error " + path + " is " + Bytes(dump.size()) + ", not a " +
               std::to_string(dt1::kBankDumpSize) + "-byte bank dump";
    }
    return "ok read " + Bytes(dump.size());
}

} // namespace

// Keeps a reference, so the D50 must outlive the console.
SimulatorConsole::SimulatorConsole(SimulatedD50& d50) : m_d50(d50) {}

// Each branch tests the argument count along with the name, so a known command with the wrong
// count matches none and ends at the last line like an unknown one. Names are case-sensitive.
std::string SimulatorConsole::Execute(const std::string& line) {
    const std::vector<std::string> words = Words(line);
    if (words.empty()) {
        return "error empty command";
    }
    const std::string& command = words[0];
    const std::size_t arguments = words.size() - 1;

    if (command == "state" && arguments == 0) {
        return StateLine(m_d50);
    }
    if (command == "patch" && arguments == 0) {
        const auto patch = m_d50.TemporaryPatch();
        return "ok " + Hex(patch.data(), patch.size());
    }
    if (command == "memory" && arguments == 0) {
        const auto memory = m_d50.Memory();
        return "ok " + Hex(memory.data(), memory.size());
    }
    if (command == "save" && arguments == 1) {
        return Save(m_d50, words[1]);
    }
    if (command == "read" && arguments == 1) {
        return Read(m_d50, words[1]);
    }
    if (command == "load" && arguments == 0) {
        m_d50.EnterBulkLoad();
        return "ok load";
    }
    if (command == "play" && arguments == 0) {
        // Despite its name this call leaves either bulk mode, so "play" also ends "bulkdump" and
        // drops a handshake under way.
        m_d50.LeaveBulkLoad();
        return "ok play";
    }
    if (command == "dump" && arguments == 0) {
        // BulkDump sends on this thread, so the answer is returned only after the sender was given
        // every packet.
        return "ok dumped " + std::to_string(m_d50.BulkDump()) + " packets";
    }
    // A dump whose packet K loses a byte on the cable, for tests of the receiving end.
    if (command == "dump" && arguments == 2 && words[1] == "lose") {
        const auto packet = ParseNumber(words[2], 1, static_cast<int>(dt1::kBankPacketCount));
        if (!packet) {
            return "error the packet to lose a byte must be 1..136";
        }
        return "ok dumped " + std::to_string(m_d50.BulkDump(*packet)) + " packets, packet " +
               std::to_string(*packet) + " one byte short";
    }
    if (command == "bulkdump" && arguments == 0) {
        m_d50.EnterBulkDump();
        return "ok bulkdump";
    }
    if (command == "enter" && arguments == 0) {
        if (!m_d50.OfferDump()) {
            return "error enter offers a dump only in bulkdump mode";
        }
        return "ok enter";
    }
    if (command == "fault" && arguments == 1 && words[1] == "none") {
        m_d50.SetFault(SimulatedD50::Fault::None, 0);
        return "ok fault none";
    }
    // One packet of the next handshake transfer answered with ERR (or sent damaged), or met
    // with silence, for tests of the other end's failure paths.
    if (command == "fault" && arguments == 2 && (words[1] == "err" || words[1] == "silent")) {
        const auto packet = ParseNumber(words[2], 1, static_cast<int>(dt1::kBankPacketCount));
        if (!packet) {
            return "error the packet of a fault must be 1..136";
        }
        m_d50.SetFault(words[1] == "err" ? SimulatedD50::Fault::Error : SimulatedD50::Fault::Silent,
                       *packet);
        return "ok fault " + words[1] + " " + words[2];
    }
    if (command == "note" && (arguments == 1 || arguments == 2)) {
        const auto note = ParseNumber(words[1], 0, kMaxDataByte);
        // Both arms become an optional, so a missing velocity passes the check below as 64 while a
        // bad one is empty. Velocity 0 is allowed; in MIDI a note-on with it ends the note.
        const auto velocity =
            arguments == 2 ? ParseNumber(words[2], 0, kMaxDataByte) : kDefaultVelocity;
        if (!note || !velocity) {
            return "error note and velocity must be 0..127";
        }
        m_d50.NoteOn(*note, *velocity);
        return "ok note " + std::to_string(*note) + " " + std::to_string(*velocity);
    }
    if (command == "noteoff" && arguments == 1) {
        const auto note = ParseNumber(words[1], 0, kMaxDataByte);
        if (!note) {
            return "error note must be 0..127";
        }
        m_d50.NoteOff(*note);
        return "ok noteoff " + std::to_string(*note);
    }
    if (command == "raw" && arguments >= 1) {
        const auto bytes = ParseHex(words);
        if (!bytes) {
            return "error raw takes pairs of hex digits";
        }
        // Only the hex form was checked; the bytes need not make a valid MIDI message, which lets
        // tests send broken ones.
        m_d50.SendRaw(*bytes);
        return "ok raw " + Bytes(bytes->size());
    }
    if (command == "device" && arguments <= 1) {
        if (arguments == 1) {
            const auto id = ParseNumber(words[1], 0, 15);
            if (!id) {
                return "error device ID must be 0..15";
            }
            m_d50.SetDeviceId(static_cast<std::uint8_t>(*id));
        }
        // Reads the ID back from the D50, so the same line answers both the query and the change.
        return "ok device " + std::to_string(m_d50.DeviceId());
    }
    // A patch chosen on the panel: bank and number 1..8 each, as the D50 shows them.
    if (command == "select" && arguments == 1) {
        const auto slot = ParseNumber(words[1], 11, 88);
        const int bank = slot ? *slot / 10 : 0;
        const int number = slot ? *slot % 10 : 0;
        // The range 11..88 alone would let 19 or 20 through, so each digit is tested too. An empty
        // slot has set both digits to 0.
        if (!slot || bank < 1 || bank > 8 || number < 1 || number > 8) {
            return "error select takes a patch 11..88";
        }
        // The reverse of ProgramNumberText: 23 gives (2 - 1) * 8 + 3 - 1 = slot 10.
        const int chosen = (bank - 1) * 8 + number - 1;
        // The patch is selected before the program change goes out, so a peer that reacts at once
        // already finds the new temporary patch. The digit checks keep the slot within 0..63.
        m_d50.SelectPatch(chosen);
        m_d50.SendProgramChange(chosen);
        return "ok select " + words[1];
    }
    if ((command == "exclusive" || command == "sensing") && arguments == 1 &&
        (words[1] == "on" || words[1] == "off")) {
        const bool on = words[1] == "on";
        if (command == "exclusive") {
            m_d50.SetExclusiveReception(on);
        } else {
            m_d50.SetActiveSensing(on);
        }
        return "ok " + command + " " + words[1];
    }
    // A cable that loses a byte of every message longer than N bytes.
    if (command == "cable" && arguments == 1) {
        // "off" gives an optional that holds 0, which is not empty and so passes the test below; a
        // typed 0 is refused because the range starts at 1.
        const auto limit = words[1] == "off" ? 0 : ParseNumber(words[1], 1, 100000);
        if (!limit) {
            return "error cable takes a message length of 1..100000 bytes, or off";
        }
        m_d50.SetCableLimit(static_cast<std::size_t>(*limit));
        return "ok cable " + words[1];
    }
    // A slow D50 that loses a DT1 packet arriving less than MS after the previous one.
    if (command == "slow" && arguments == 1) {
        const auto busy = words[1] == "off" ? 0 : ParseNumber(words[1], 1, 10000);
        if (!busy) {
            return "error slow takes 1..10000 milliseconds, or off";
        }
        m_d50.SetBusyTime(std::chrono::milliseconds(*busy));
        return "ok slow " + words[1];
    }
    if (command == "heard" && arguments == 0) {
        // Each channel message as hex with the count of DT1 packets taken before it:
        // "ok 903C64@2 803C40@2".
        std::string answer = "ok";
        for (const SimulatedD50::HeardMessage& heard : m_d50.Heard()) {
            answer += ' ' + Hex(heard.bytes.data(), heard.bytes.size()) + '@' +
                      std::to_string(heard.packetsBefore);
        }
        return answer;
    }
    if (command == "heard" && arguments == 1 && words[1] == "clear") {
        m_d50.ForgetHeard();
        return "ok heard clear";
    }
    if (command == "reset" && arguments == 0) {
        // Clears the counters only; the messages listed by "heard" stay until "heard clear".
        m_d50.ResetCounters();
        return "ok reset";
    }
    if (command == "help" && arguments == 0) {
        return kHelp;
    }
    if (command == "quit" && arguments == 0) {
        // Only sets the flag. The caller has to ask QuitRequested after passing on this answer.
        m_quit = true;
        return "ok quit";
    }
    return "error unknown command or wrong arguments: " + line;
}
