// Previews recorded over the library and kept with its sounds, on an instrument of the test's
// own that plays the simulator's test signal at once, without a clock.

#include "audio/sound_analysis.h"
#include "library/feature_filters.h"
#include "library/library_adder.h"
#include "library/preview_pass.h"
#include "library/sound_previews.h"
#include "library/sounds_like_this.h"
#include "tests/audio/instant_instrument.h"
#include "tests/audio/test_signal_patch.h"
#include "tests/library/library_fixture.h"
#include "tools/collection/collection_layouts.h"

#include <gmock/gmock.h>

#include <algorithm>

using ::testing::HasSubstr;

namespace {

constexpr TakeTiming kQuick{std::chrono::milliseconds(0), std::chrono::milliseconds(20),
                            std::chrono::milliseconds(500)};

// A valid patch named name whose test signal has the given shape.
d50::PatchData Shaped(const std::string& name, const SignalShape& shape) {
    // NamedPatch supplies the name and every byte not copied below, so two shaped patches may also
    // differ in places the shape says nothing about.
    d50::PatchData patch = NamedPatch(name);
    const auto bytes = SignalPatch(shape);
    // Only these bytes are taken over from the signal patch. A shape setting stored at an offset
    // missing from this list would have no effect on the sounds under test.
    for (const std::size_t at :
         {TestSignal::kCutoff, TestSignal::kLevel, TestSignal::kAttack, TestSignal::kDecay,
          TestSignal::kSustain, TestSignal::kRelease, TestSignal::kWaveForm}) {
        patch[at] = bytes[at];
    }
    return patch;
}

// Takes patches through the whole path: Add puts them in the library, a PreviewPass plays them on
// the instrument and stores what it hears, and the tests read that back through SoundPreviews, the
// search or SoundsLikeThis.
class LibraryPreviews : public LibraryTest {
protected:
    // The file name is fixed, so a test hands over all its patches in one call; a second call
    // would write to the same file.
    void Add(const std::vector<d50::PatchData>& patches) {
        Write("bank.d50", BankDumpBytes(patches));
        AddToLibrary(Db(), {Files()});
    }
    // Counts stored previews, not sounds that have one: sounds sharing a preview add one between
    // them.
    int Previews() {
        return static_cast<int>(Db().Connection().QueryInt("SELECT COUNT(*) FROM sound_previews"));
    }
    // Ends only because RecordNext moves on to the next sound even when the current one could not
    // be sent. The one instrument fills both instrument parameters.
    void RecordAll(PreviewPass& pass) {
        while (!pass.AtEnd()) {
            pass.RecordNext(instrument, instrument, kQuick);
        }
    }

    // New for each test, but shared by all passes within a test, so its sent list adds up over
    // them.
    InstantInstrument instrument;
};

TEST_F(LibraryPreviews, EachSoundGetsItsOwnPreviewAndItsNameVariantsShareIt) {
    const d50::PatchData bright = Shaped("BRIGHT", {.cutoff = 100});
    Add({bright, Shaped("DULL", {.cutoff = 0}), Renamed(bright, "BRIGHT TOO")});
    PreviewPass pass(Db(), {});
    // Three sounds, but the two that differ only in name count once.
    EXPECT_EQ(pass.Total(), 2);
    RecordAll(pass);
    EXPECT_EQ(instrument.sent.size(), 2u);
    EXPECT_EQ(Previews(), 2);

    SoundPreviews previews(Db().Connection());
    const auto brightPreview = previews.Of(IdOf("BRIGHT"));
    const auto dullPreview = previews.Of(IdOf("DULL"));
    // This sound was never played under its own id; looking it up still leads to the preview
    // recorded for its twin.
    const auto twin = previews.Of(IdOf("BRIGHT TOO"));
    ASSERT_TRUE(brightPreview && dullPreview && twin);
    EXPECT_EQ(twin->audio, brightPreview->audio);
    EXPECT_GT(brightPreview->features.brightness, 2.5 * dullPreview->features.brightness);
    EXPECT_NEAR(dullPreview->features.pitch, PreviewInstrument::kKey, 0.2);
    EXPECT_FALSE(brightPreview->audio.empty());
    EXPECT_EQ(pass.Problems(), "");
}

TEST_F(LibraryPreviews, ARunStoppedHalfwayGoesOnWhereItStopped) {
    Add({Shaped("ONE", {.cutoff = 10}), Shaped("TWO", {.cutoff = 30}),
         Shaped("THREE", {.cutoff = 60}), Shaped("FOUR", {.cutoff = 90})});
    {
        // The block destroys this pass with two of its four sounds done, so the next one can learn
        // of the progress only from the library.
        PreviewPass first(Db(), {});
        first.RecordNext(instrument, instrument, kQuick);
        first.RecordNext(instrument, instrument, kQuick);
        EXPECT_GT(first.SecondsLeft(), 0.0);
    }
    EXPECT_EQ(Previews(), 2);
    // No ids means the sounds that still lack a preview: 4 - 2 = 2.
    PreviewPass again(Db(), {});
    EXPECT_EQ(again.Total(), 2);
    RecordAll(again);
    // Two sends from each pass; starting over would have made it 2 + 4 = 6.
    EXPECT_EQ(instrument.sent.size(), 4u); // none twice
    EXPECT_EQ(Previews(), 4);
    EXPECT_EQ(PreviewPass(Db(), {}).Total(), 0);
    // Chosen sounds are recorded again, though they have a preview.
    EXPECT_EQ(PreviewPass(Db(), {IdOf("ONE"), IdOf("TWO")}).Total(), 2);
}

TEST_F(LibraryPreviews, SilentAndClippedPreviewsAreFlaggedAndTheRunSaysWhatToCheck) {
    Add({Shaped("MUTE", {.level = 0}), Shaped("HOT", {.level = 100}),
         Shaped("FINE", {.level = 60})});
    PreviewPass pass(Db(), {});
    RecordAll(pass);
    EXPECT_EQ(pass.Silent(), 1);
    EXPECT_EQ(pass.Clipped(), 1);
    EXPECT_THAT(pass.Problems(), HasSubstr("1 preview is silent"));
    EXPECT_THAT(pass.Problems(), HasSubstr(kNoAudioArrives));
    EXPECT_THAT(pass.Problems(), HasSubstr("1 preview is clipped"));

    SoundPreviews previews(Db().Connection());
    const auto mute = previews.Of(IdOf("MUTE"));
    ASSERT_TRUE(mute);
    // The flags are compared as a whole, so a silent preview must not be marked clipped as well.
    EXPECT_EQ(mute->flags, static_cast<std::uint32_t>(kPreviewSilent));
    // A silent take still gets its row, with the flag but without audio, unlike a sound that could
    // not be sent, which gets no row.
    EXPECT_TRUE(mute->audio.empty());
    EXPECT_EQ(previews.Of(IdOf("HOT"))->flags, static_cast<std::uint32_t>(kPreviewClipped));
    EXPECT_EQ(previews.Of(IdOf("FINE"))->flags, 0u);
}

TEST_F(LibraryPreviews, ASoundThatCannotBeSentKeepsNoPreviewAndIsRecordedNextTime) {
    Add({Shaped("ONE", {})});
    instrument.refuse = true;
    PreviewPass pass(Db(), {});
    RecordAll(pass);
    EXPECT_EQ(pass.Unsent(), 1);
    EXPECT_THAT(pass.Problems(), HasSubstr("could not be sent"));
    EXPECT_EQ(Previews(), 0);
    // As nothing was stored for the sound, a new pass counts it among those still to record.
    EXPECT_EQ(PreviewPass(Db(), {}).Total(), 1);
}

} // namespace

namespace {

TEST(FeatureFilters, EachFeatureTakesWordsAndComparisonsInItsUnits) {
    // Bounds are whole numbers in the unit of the column: brightness in hertz, attack and decay in
    // milliseconds, sustain in percent, noisiness in tenths of a percent, loudness in hundredths.
    // So noisy:>20 starts at 20 * 10 + 1 = 201, and loud:>-20 at -2000 + 1 = -1999. Pitch is in
    // hundredths of a key, and a note takes half a key either way: C5 is key 72, hence 7150 to
    // 7250, and below C4 (key 60) ends at 5949.
    const struct {
        const char* text;
        const char* column;
        // Both bounds are inclusive, so a strict comparison moves by one; a side left open by a
        // comparison holds the limit of a 32-bit integer.
        std::int64_t low;
        std::int64_t high;
    } cases[] = {
        {"bright:high", "brightness", 1500, INT32_MAX},
        {"Brightness:LOW", "brightness", 0, 699},
        {"bright:>1200", "brightness", 1201, INT32_MAX},
        {"bright:<=900hz", "brightness", INT32_MIN, 900},
        {"attack:<30ms", "attack", INT32_MIN, 29},
        {"attack:>0.2s", "attack", 201, INT32_MAX},
        {"attack:fast", "attack", 0, 29},
        {"decay:>=300ms", "decay", 300, INT32_MAX},
        {"sustain:>=50", "sustain", 50, INT32_MAX},
        {"sustain:50%", "sustain", 50, 50},
        {"noise:high", "noisiness", 150, 1000},
        {"noisy:>20", "noisiness", 201, INT32_MAX},
        {"loud:>-20", "loudness", -1999, INT32_MAX},
        {"loud:<-30lufs", "loudness", INT32_MIN, -3001},
        {"pitch:C5", "pitch", 7150, 7250},
        {"pitch:72", "pitch", 7150, 7250},
        {"pitch:<C4", "pitch", INT32_MIN, 5949},
        {"pitch:a#-1", "pitch", 950, 1050},
    };
    for (const auto& c : cases) {
        const ParsedSearch parsed = ParseSearch(c.text);
        ASSERT_EQ(parsed.problem, "") << c.text;
        // Has to stop the test on failure, since front() below needs an element.
        ASSERT_EQ(parsed.filters.size(), 1u) << c.text;
        const SearchFilter& filter = parsed.filters.front();
        EXPECT_EQ(FeatureColumn(filter), c.column) << c.text;
        EXPECT_EQ(FeatureLow(filter), c.low) << c.text;
        EXPECT_EQ(FeatureHigh(filter), c.high) << c.text;
    }
    // An unknown word, a comparison without a number, two operators in a row, a letter that is no
    // note, a note above key 127 (C10 would be 132) and a number far too large for the column.
    for (const char* wrong :
         {"bright:dazzling", "attack:<", "sustain:<>5", "pitch:H9", "pitch:C10", "loud:1e99"}) {
        EXPECT_THAT(ParseSearch(wrong).problem, HasSubstr("takes a value such as")) << wrong;
    }
    // A filter made elsewhere never brings its own column into the SQL.
    EXPECT_EQ(
        FeatureColumn({FilterKey::Feature, TraitKind::Structure, 0, "1; DROP TABLE sounds", {0}}),
        std::nullopt);
}

TEST_F(LibraryPreviews, SearchFiltersFindTheSoundsByWhatTheirPreviewsMeasured) {
    Add({Shaped("BRIGHT PLUCK", {.cutoff = 100, .decay = 10, .sustain = 10}),
         Shaped("DULL PAD", {.cutoff = 0, .attack = 40}),
         Shaped("NOISE HIT", {.cutoff = 30, .pcm = true}), Shaped("MUTE", {.level = 0}),
         NamedPatch("NOT RECORDED")});
    // The ids are listed because an empty list would also record the sound meant to stay without a
    // preview.
    PreviewPass pass(Db(),
                     {IdOf("BRIGHT PLUCK"), IdOf("DULL PAD"), IdOf("NOISE HIT"), IdOf("MUTE")});
    RecordAll(pass);
    // Splits the text into words and filters as a typed search would be. The names come in the
    // order the sounds were added, which the expected lists below follow.
    const auto found = [&](const char* text) {
        const ParsedSearch parsed = ParseSearch(text);
        EXPECT_EQ(parsed.problem, "") << text;
        SearchQuery query;
        query.text = parsed.words;
        query.filters = parsed.filters;
        return Names(Db().Search(query));
    };
    using Found = std::vector<std::string>;
    // Noise is bright.
    EXPECT_EQ(found("bright:high"), (Found{"BRIGHT PLUCK", "NOISE HIT"}));
    EXPECT_EQ(found("bright:low"), (Found{"DULL PAD"}));
    // A silent preview measured nothing: it is no fast attack.
    EXPECT_EQ(found("attack:<30ms"), (Found{"BRIGHT PLUCK", "NOISE HIT"}));
    EXPECT_EQ(found("attack:slow"), (Found{"DULL PAD"}));
    EXPECT_EQ(found("sustain:low"), (Found{"BRIGHT PLUCK"}));
    EXPECT_EQ(found("noise:high"), (Found{"NOISE HIT"}));
    // The pitch alone fits every sound that was heard; the word narrows it to one.
    EXPECT_EQ(found("pitch:C5 pad"), (Found{"DULL PAD"}));
    // Filters must all hold: the first two leave the pluck and the noise, the third drops the
    // noise.
    EXPECT_EQ(found("attack:fast bright:high noise:low"), (Found{"BRIGHT PLUCK"}));
    // Five sounds less the silent one and the unrecorded one.
    EXPECT_EQ(Db().Count({.filters = ParseSearch("pitch:C5").filters}), 3);
}

} // namespace

namespace {

TEST_F(LibraryPreviews, SoundsLikeThisRanksByWhatThePreviewsMeasured) {
    const d50::PatchData pluck = Shaped("PLUCK", {.cutoff = 90, .decay = 10, .sustain = 10});
    // Two close pairs far from each other, such as cutoffs 90 and 80 against 10 and 15, so the
    // nearest neighbour of each is clear.
    Add({pluck, Shaped("PLUCK TOO", {.cutoff = 80, .decay = 12, .sustain = 12}),
         Shaped("PAD", {.cutoff = 10, .attack = 50}),
         Shaped("PAD TOO", {.cutoff = 15, .attack = 45}),
         Shaped("HISS", {.cutoff = 40, .pcm = true}), Shaped("MUTE", {.level = 0}),
         Renamed(pluck, "PLUCK TWIN"), NamedPatch("UNHEARD")});
    PreviewPass pass(Db(), {IdOf("PLUCK"), IdOf("PLUCK TOO"), IdOf("PAD"), IdOf("PAD TOO"),
                            IdOf("HISS"), IdOf("MUTE")});
    RecordAll(pass);
    // Keeps the order of the result, nearest first, which the checks of the first name rely on.
    const auto names = [&](const std::vector<SoundLike>& found) {
        std::vector<std::string> list;
        for (const SoundLike& near : found) {
            list.push_back(Db().Sound(near.id)->name);
        }
        return list;
    };
    using Found = std::vector<std::string>;
    // Its twin shares its preview: no news. The silent and the unrecorded are not found.
    const Found pluckLike = names(SoundsLikeThis(Db(), IdOf("PLUCK"), 10));
    // Eight sounds less the one asked about, its twin, the silent one and the unrecorded one.
    ASSERT_EQ(pluckLike.size(), 4u);
    EXPECT_EQ(pluckLike.front(), "PLUCK TOO");
    EXPECT_EQ(names(SoundsLikeThis(Db(), IdOf("PAD"), 1)), (Found{"PAD TOO"}));
    // Without measurements of its own a sound has nothing to be compared by, so the answer is
    // empty rather than arbitrary.
    EXPECT_TRUE(SoundsLikeThis(Db(), IdOf("MUTE"), 10).empty());
    EXPECT_TRUE(SoundsLikeThis(Db(), IdOf("UNHEARD"), 10).empty());
    Db().SetHidden(IdOf("PLUCK TOO"), true);
    EXPECT_NE(names(SoundsLikeThis(Db(), IdOf("PLUCK"), 1)), (Found{"PLUCK TOO"}));
    // The hidden sound drops out of the four found before.
    EXPECT_EQ(SoundsLikeThis(Db(), IdOf("PLUCK"), 10).size(), 3u);
}

} // namespace
