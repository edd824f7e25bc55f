#pragma once
// The D50's temporary patch as it was before Test Transfers wrote its first trial, kept on disk
// until a read-back proves it is back on the instrument. Should the check end before that (the
// program killed or crashed, the cable pulled), the next start finds the file and can write the
// patch back.
//
// Two files in the folder given: the patch as a patch file (its two DT1 packets, with the
// D50's device ID, so it also opens as a patch and can be sent by hand) and the ports it was
// read on, one "output" and one "input" line of device number and name. Each is written to a
// temporary name first and renamed, so a crash never leaves half a patch behind.

#include "codec/d50_reader.h"
#include "midi/finder/find_report.h"

#include <filesystem>
#include <optional>

class KeptOriginal {
public:
    struct Kept {
        d50::PatchData patch{};
        FoundD50 d50; // ports and device ID; the patch name stays empty
    };

    explicit KeptOriginal(std::filesystem::path folder);

    // False when the patch could not be written whole: then no trial may touch the D50.
    bool Keep(const d50::PatchData& patch, const FoundD50& d50);
    // The kept patch, when its file holds one whole patch; without the ports file, the ports
    // stay unknown (-1).
    std::optional<Kept> Load() const;
    // Whether a patch file is there at all, readable or not.
    bool Exists() const;
    // After a proved restore, or when the user lets the patch go.
    void Release();

    const std::filesystem::path& PatchPath() const { return m_patchPath; }

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_patchPath;
    std::filesystem::path m_portsPath;
};
