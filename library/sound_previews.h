#pragma once
// The audio previews of the library's sounds and what was measured of each. A preview belongs
// to the sound as the D50 plays it, names aside (the variant key): sounds that differ only in
// their names sound the same and share one, and a sound added again later finds its preview.
// Features are kept as whole numbers in the units the search filters take.

#include "audio/audio_features.h"
#include "codec/d50_reader.h"
#include "library/sqlite_connection.h"

#include <cstdint>
#include <optional>
#include <vector>

struct StoredPreview {
    std::vector<std::uint8_t> audio; // Ogg Opus; empty for a silent take
    AudioFeatures features;
    std::uint32_t flags = 0; // PreviewFlag
};

class SoundPreviews {
public:
    explicit SoundPreviews(SqliteConnection& connection);

    // For the sound and every sound that differs from it only in its names. False when there
    // is no such sound.
    bool Store(std::int64_t soundId, const StoredPreview& preview);
    std::optional<StoredPreview> Of(std::int64_t soundId);
    // The preview of the sound these bytes play, whether or not the library holds the patch.
    std::optional<StoredPreview> OfPatch(const d50::PatchData& patch);
    // The sounds whose sound has no preview yet, by id, one of each group that shares one.
    std::vector<std::int64_t> SoundsWithout();
    // The sound's variant key, when there is such a sound.
    std::optional<std::int64_t> KeyOf(std::int64_t soundId);

private:
    std::optional<StoredPreview> Read(std::string_view condition, std::int64_t value);

    SqliteConnection& m_connection;
};
