#include "tools/collection/synthetic_collection.h"

#include "tools/collection/collection_layouts.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

constexpr std::array<const char*, 12> kNameWords = {
    "WARM PAD",   "BRIGHT BRASS", "SYN BASS", "SOFT STRINGS", "E-PIANO",  "SOLO LEAD",
    "GLASS BELL", "PIPE ORGAN",   "CHOIR",    "SPACE FX",     "FANTASIA", "DIGITAL NATIVE",
};

class Maker {
public:
    Maker(const std::string& folder, const CollectionSettings& settings)
        : m_folder(folder), m_settings(settings) {}

    d50::PatchData NewPatch() {
        const std::size_t number = m_made++;
        const std::string word = kNameWords[number % kNameWords.size()];
        const std::string suffix = std::to_string(number);
        const std::string tone = word.substr(0, std::min<std::size_t>(word.find(' '), 5));
        return RandomNamedPatch(m_random, word + " " + suffix, tone + " U" + suffix,
                                tone + " L" + suffix);
    }

    // An earlier patch (duplicateShare of the time) or a new one.
    d50::PatchData NextPatch() {
        ++figures.patches;
        const double draw = m_random.Next() / 32768.0;
        if (!m_pool.empty() && draw < m_settings.duplicateShare) {
            return m_pool[Index(m_pool.size())];
        }
        m_pool.push_back(NewPatch());
        ++figures.unique;
        return m_pool.back();
    }

    std::size_t Index(std::size_t count) {
        const std::size_t wide = static_cast<std::size_t>(m_random.Next()) << 15 |
                                 static_cast<std::size_t>(m_random.Next());
        return wide % count;
    }

    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::filesystem::path folder =
            std::filesystem::path(m_folder) /
            ("part" + std::to_string(figures.files / m_settings.filesPerFolder));
        std::filesystem::create_directories(folder);
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            throw std::runtime_error("cannot write " + (folder / name).string());
        }
        ++figures.files;
    }

    PatchList Patches(std::size_t count) {
        PatchList patches;
        for (std::size_t i = 0; i < count; ++i) {
            patches.push_back(NextPatch());
        }
        return patches;
    }

    void Run() {
        for (std::size_t i = 0; i < m_settings.banks; ++i) {
            const PatchList patches = Patches(kBankSlots);
            const std::string name = "bank" + std::to_string(i);
            // Every third bank in the short packets of other tools.
            Write(name + (i % 3 == 2 ? ".syx" : ".d50"),
                  i % 3 == 2 ? ShortPacketBankBytes(patches) : BankDumpBytes(patches));
        }
        for (std::size_t i = 0; i < m_settings.singles; ++i) {
            Write("patch" + std::to_string(i) + ".p50", PatchDumpBytes(NextPatch()));
        }
        for (std::size_t i = 0; i < m_settings.streams; ++i) {
            Write("stream" + std::to_string(i) + ".syx", PatchStreamBytes(Patches(8)));
        }
        for (std::size_t i = 0; i < m_settings.renamedCopies && !m_pool.empty(); ++i) {
            ++figures.patches;
            ++figures.unique;
            Write("renamed" + std::to_string(i) + ".p50",
                  PatchDumpBytes(
                      Renamed(m_pool[Index(m_pool.size())], "RENAMED " + std::to_string(i))));
        }
        for (std::size_t i = 0; i < m_settings.damagedFiles; ++i) {
            // Fresh patches, so what the damage takes is no sound found elsewhere; the first
            // packet lies inside slot 11 alone.
            PatchList patches;
            for (int slot = 0; slot < kBankSlots; ++slot) {
                patches.push_back(NewPatch());
            }
            std::vector<std::uint8_t> bytes = BankDumpBytes(patches);
            DamagePacket(bytes, 0);
            figures.patches += kBankSlots - 1;
            figures.unique += kBankSlots - 1;
            ++figures.damaged;
            Write("damaged" + std::to_string(i) + ".d50", bytes);
        }
    }

    CollectionFigures figures;

private:
    std::string m_folder;
    CollectionSettings m_settings;
    RandomGenerator m_random;
    PatchList m_pool;
    std::size_t m_made = 0;
};

} // namespace

CollectionFigures WriteCollection(const std::string& folder, const CollectionSettings& settings) {
    Maker maker(folder, settings);
    maker.Run();
    return maker.figures;
}
