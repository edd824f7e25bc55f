#include "codec/d50_memory.h"
#include "codec/dt1_codec.h"
#include "codec/file_layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using dt1::FileLayout;

namespace {

Bytes Dump(std::size_t dataBytes, std::uint8_t deviceId, std::uint32_t address) {
    Bytes data(dataBytes);
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<std::uint8_t>((i * 7) % 128);
    }
    return dt1::Packetize(data.data(), data.size(), deviceId, address);
}

Bytes Bank(std::uint8_t deviceId = 0) {
    return Dump(dt1::kBankImageSize, deviceId, dt1::kInternalMemoryAddress);
}

Bytes Patch(std::uint8_t deviceId = 0) {
    return Dump(kPatchSize, deviceId, dt1::kTemporaryPatchAddress);
}

struct LayoutCase {
    const char* what;
    std::function<Bytes()> bytes;
    FileLayout layout;
};

} // namespace

TEST(FileLayout, TheBytesDecideWhetherAFileIsABankOrAPatchDump) {
    const LayoutCase cases[] = {
        {"a bank dump", [] { return Bank(); }, FileLayout::BankFile},
        {"a bank dump of the D50 on device ID 05", [] { return Bank(5); }, FileLayout::BankFile},
        {"a bank dump of device ID 0F", [] { return Bank(15); }, FileLayout::BankFile},
        {"a patch dump", [] { return Patch(); }, FileLayout::PatchFile},
        {"a patch dump of device ID 09", [] { return Patch(9); }, FileLayout::PatchFile},
        {"a bank dump with one bad checksum",
         [] {
             Bytes b = Bank();
             b[266 * 40 + 264] ^= 0x01;
             return b;
         },
         FileLayout::Other},
        {"a bank dump whose packets carry two device IDs",
         [] {
             Bytes b = Bank();
             b[266 * 135 + 2] = 0x01;
             return b;
         },
         FileLayout::Other},
        // Other tools write IDs that no D50 has; the data is a bank dump all the same.
        {"a bank dump of device ID 10", [] { return Bank(0x10); }, FileLayout::BankFile},
        {"a patch dump of device ID 7F", [] { return Patch(0x7F); }, FileLayout::PatchFile},
        {"a bank dump one byte short",
         [] {
             Bytes b = Bank();
             b.pop_back();
             return b;
         },
         FileLayout::Other},
        {"36048 zero bytes", [] { return Bytes(dt1::kBankDumpSize); }, FileLayout::Other},
        {"the internal memory's first patch, at the patch file's length",
         [] { return Dump(kPatchSize, 0, dt1::kInternalMemoryAddress); }, FileLayout::Other},
        {"two patch dumps",
         [] {
             Bytes b = Patch();
             const Bytes second = Patch();
             b.insert(b.end(), second.begin(), second.end());
             return b;
         },
         FileLayout::Other},
        {"nothing", [] { return Bytes(); }, FileLayout::Other},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(dt1::LayoutOf(c.bytes()), c.layout);
    }
}

TEST(FileLayout, ABankLengthFileIsReadAsABankFileUnlessItsPacketsWouldReadShifted) {
    Bytes cutShort = Bank();
    // Packet 6 loses its last data byte, and a byte of junk after the last packet keeps the
    // length: at the fixed positions every later byte would move.
    cutShort.erase(cutShort.begin() + 266 * 5 + 200);
    cutShort.push_back(0x00);
    Bytes badChecksum = Bank();
    badChecksum[266 * 40 + 264] ^= 0x01;
    Bytes topBit = Bank();
    topBit[266 * 3 + 8 + 60] = 0xD5;
    Bytes reversed;
    const Bytes bank = Bank();
    for (std::size_t k = 136; k-- > 0;) {
        const std::size_t size = k == 135 ? 138 : 266;
        reversed.insert(reversed.end(), bank.begin() + 266 * k, bank.begin() + 266 * k + size);
    }
    Bytes random(dt1::kBankDumpSize);
    for (std::size_t i = 0; i < random.size(); ++i) {
        random[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
    }
    const struct {
        const char* what;
        Bytes bytes;
        bool asBankFile;
    } cases[] = {
        {"a bank dump", Bank(), true},
        {"a bank dump of device ID 10", Bank(0x10), true},
        {"bytes of no D50 layout", random, true},
        {"36048 zero bytes", Bytes(dt1::kBankDumpSize), true},
        {"a bank dump with one bad checksum", badChecksum, true},
        {"a bank dump with junk that has the top bit", topBit, true},
        {"a packet cut short, then the rest", cutShort, false},
        {"the packets in reverse order", reversed, false},
        {"a patch dump", Patch(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(dt1::ReadsAsBankFile(c.bytes), c.asBankFile);
    }
}
