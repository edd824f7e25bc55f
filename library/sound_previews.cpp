/*
 * Writes and reads previews under the variant key instead of the sound's id. Store finds the key,
 * then writes the features, the point and the audio in one write scope, so they change together.
 * Of and OfPatch differ only in how they name the key and share Read. Features are multiplied to
 * whole numbers in Store and divided by the same factors in Read, so a factor has to change in
 * both places, and rows already stored would be misread.
 */
#include "library/sound_previews.h"

#include "library/preview_points.h"
#include "library/sound_key.h"

#include <cmath>

namespace {

// Rounds to the nearest whole number: a loudness of -12.346 at scale 100 is stored as -1235 and
// read back as -12.35.
std::int64_t Whole(double value, double scale) {
    return std::llround(value * scale);
}

} // namespace

SoundPreviews::SoundPreviews(SqliteConnection& connection) : m_connection(connection) {}

std::optional<std::int64_t> SoundPreviews::KeyOf(std::int64_t soundId) {
    SqliteStatement key(m_connection.Handle(), "SELECT variant_key FROM sounds WHERE id = ?");
    key.Bind(1, soundId);
    if (!key.Step()) {
        return std::nullopt;
    }
    return key.Int(0);
}

bool SoundPreviews::Store(std::int64_t soundId, const StoredPreview& preview) {
    const std::optional<std::int64_t> key = KeyOf(soundId);
    // Left before the write scope opens, so an unknown id writes nothing.
    if (!key) {
        return false;
    }
    const AudioFeatures& f = preview.features;
    SqliteWriteScope scope(m_connection);
    // REPLACE lets a new take overwrite the row of an earlier one, also when that was stored
    // through another sound with the same key.
    SqliteStatement write(m_connection.Handle(),
                          "INSERT OR REPLACE INTO sound_previews(variant_key, flags, peak, "
                          "loudness, brightness, attack, decay, sustain, noisiness, pitch) "
                          "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    write.Bind(1, *key)
        .Bind(2, static_cast<std::int64_t>(preview.flags))
        .Bind(3, Whole(f.peak, 10000))
        .Bind(4, Whole(f.loudness, 100))
        .Bind(5, Whole(f.brightness, 1))
        .Bind(6, Whole(f.attackMs, 1))
        .Bind(7, Whole(f.decayMs, 1))
        .Bind(8, Whole(f.sustain, 100))
        .Bind(9, Whole(f.noisiness, 1000))
        .Bind(10, f.pitch < 0 ? -1 : Whole(f.pitch, 100))
        .Run();
    // Stays empty for a preview flagged silent. Otherwise it is made from the same scaled values
    // as the row above, in the same units, so the scales here must follow those of the row.
    std::optional<preview_points::Point> point;
    if ((preview.flags & kPreviewSilent) == 0) {
        point = preview_points::PointOf({Whole(f.loudness, 100), Whole(f.brightness, 1),
                                         Whole(f.attackMs, 1), Whole(f.decayMs, 1),
                                         Whole(f.sustain, 100), Whole(f.noisiness, 1000),
                                         f.pitch < 0 ? -1 : Whole(f.pitch, 100)});
    }
    preview_points::Update(m_connection, *key, point);
    // A take without audio removes what an earlier one left, or the old recording would be read
    // back with the new features.
    if (preview.audio.empty()) {
        SqliteStatement drop(m_connection.Handle(),
                             "DELETE FROM sound_preview_audio WHERE variant_key = ?");
        drop.Bind(1, *key).Run();
    } else {
        SqliteStatement audio(m_connection.Handle(), "INSERT OR REPLACE INTO "
                                                     "sound_preview_audio(variant_key, audio) "
                                                     "VALUES(?, ?)");
        audio.Bind(1, *key).Bind(2, std::span<const std::uint8_t>(preview.audio)).Run();
    }
    scope.Commit();
    return true;
}

std::optional<StoredPreview> SoundPreviews::Of(std::int64_t soundId) {
    // For an id no sound has, the subquery is NULL, which equals no key, so the result is none.
    return Read("(SELECT variant_key FROM sounds WHERE id = ?)", soundId);
}

std::optional<StoredPreview> SoundPreviews::OfPatch(const d50::PatchData& patch) {
    return Read("?", VariantKey(patch));
}

// key is SQL text joined into the statement and must hold exactly one parameter, which value
// fills; both callers pass fixed text.
std::optional<StoredPreview> SoundPreviews::Read(std::string_view key, std::int64_t value) {
    // The LEFT JOIN keeps a preview that has no audio row, as Store leaves it for a take without
    // audio.
    SqliteStatement read(m_connection.Handle(),
                         "SELECT a.audio, p.flags, p.peak, p.loudness, p.brightness, p.attack, "
                         "p.decay, p.sustain, p.noisiness, p.pitch FROM sound_previews p "
                         "LEFT JOIN sound_preview_audio a USING(variant_key) WHERE p.variant_key "
                         "= " +
                             std::string(key));
    read.Bind(1, value);
    if (!read.Step()) {
        return std::nullopt;
    }
    StoredPreview preview;
    const auto audio = read.Blob(0);
    preview.audio.assign(audio.begin(), audio.end());
    preview.flags = static_cast<std::uint32_t>(read.Int(1));
    AudioFeatures& f = preview.features;
    f.peak = static_cast<double>(read.Int(2)) / 10000;
    f.loudness = static_cast<double>(read.Int(3)) / 100;
    f.brightness = static_cast<double>(read.Int(4));
    f.attackMs = static_cast<double>(read.Int(5));
    f.decayMs = static_cast<double>(read.Int(6));
    f.sustain = static_cast<double>(read.Int(7)) / 100;
    f.noisiness = static_cast<double>(read.Int(8)) / 1000;
    // Any negative pitch was stored as a plain -1 without scaling, and comes back as -1.0; a pitch
    // of 220.5 was stored as 22050.
    f.pitch = read.Int(9) < 0 ? -1.0 : static_cast<double>(read.Int(9)) / 100;
    return preview;
}

std::vector<std::int64_t> SoundPreviews::SoundsWithout() {
    // The lowest id stands for its group: if sounds 4 and 9 share a key without a preview and 6
    // has another, the result is 4, 6. A Store for 4 then serves 9 too.
    SqliteStatement read(m_connection.Handle(),
                         "SELECT MIN(id) FROM sounds WHERE variant_key NOT IN "
                         "(SELECT variant_key FROM sound_previews) GROUP BY variant_key "
                         "ORDER BY MIN(id)");
    std::vector<std::int64_t> ids;
    while (read.Step()) {
        ids.push_back(read.Int(0));
    }
    return ids;
}
