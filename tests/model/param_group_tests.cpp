// Parameter groups and the locks over them.

#include "model/param_catalogue.h"
#include "model/param_group.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(ParamGroups, EveryParameterBelongsToExactlyOneGroupAndNoOtherByteDoes) {
    const ParamCatalogue catalogue;
    int parameters = 0;
    std::set<ParamGroup> used;
    for (int index = 0; index < ParamCatalogue::kRows; ++index) {
        const ParamDescriptor& row = catalogue[index];
        const std::optional<ParamGroup> group = GroupOfByte(index);
        if (row.kind != ParamKind::None) {
            ++parameters;
            ASSERT_TRUE(group) << "byte " << index << " (" << row.name << ") has no group";
            used.insert(*group);
            if (row.kind == ParamKind::Name) {
                // A name's later bytes go with it, so a lock keeps the whole name.
                for (int k = 1; k < row.high; ++k) {
                    EXPECT_EQ(GroupOfByte(index + k), ParamGroup::Names) << index + k;
                }
                index += row.high - 1;
            }
        } else {
            EXPECT_FALSE(group) << "byte " << index << " belongs to no parameter";
        }
    }
    EXPECT_EQ(parameters, 317);
    EXPECT_EQ(used.size(), static_cast<std::size_t>(kParamGroupCount));
    EXPECT_FALSE(GroupOfByte(-1));
    EXPECT_FALSE(GroupOfByte(448));
}

TEST(ParamGroups, PlaceParametersWhereAMusicianLooksForThem) {
    struct Case {
        int byte;
        ParamGroup group;
    };
    const Case cases[] = {
        {0, ParamGroup::Pitch},                // U partial 1 coarse
        {64 + 7, ParamGroup::Waveforms},       // U partial 2 wave number
        {192 + 6, ParamGroup::Waveforms},      // L partial 1 wave form
        {256 + 13, ParamGroup::Filter},        // L partial 2 cutoff
        {22, ParamGroup::FilterEnvelope},      // TVF ENV time 1
        {35, ParamGroup::Levels},              // TVA level
        {37, ParamGroup::Amplifier},           // TVA bias point
        {47, ParamGroup::AmplifierEnvelope},   // TVA sustain
        {52, ParamGroup::Modulation},          // TVA LFO depth
        {128 + 10, ParamGroup::Structure},     // U structure
        {320 + 46, ParamGroup::Structure},     // L partial mute
        {128 + 17, ParamGroup::PitchEnvelope}, // P-ENV level 0
        {128 + 26, ParamGroup::Lfos},          // LFO 1 rate
        {128 + 38, ParamGroup::Filter},        // low EQ gain
        {320 + 44, ParamGroup::Chorus},        // chorus depth
        {320 + 47, ParamGroup::Levels},        // partial balance
        {384 + 5, ParamGroup::Names},          // inside the patch name
        {384 + 18, ParamGroup::KeyMode},       // key mode
        {384 + 19, ParamGroup::KeyMode},       // split point
        {384 + 22, ParamGroup::Pitch},         // U key shift
        {384 + 26, ParamGroup::Pitch},         // bender range
        {384 + 30, ParamGroup::Reverb},        // reverb type
        {384 + 32, ParamGroup::Levels},        // total volume
        {384 + 33, ParamGroup::Levels},        // tone balance
        {384 + 34, ParamGroup::KeyMode},       // chase mode
        {384 + 37, ParamGroup::Midi},          // transmit channel
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GroupOfByte(c.byte), c.group) << "byte " << c.byte;
    }
}

TEST(ParamGroupSet, LocksByDefaultWhatMakesMachineMadePatchesUnplayable) {
    const ParamGroupSet locks = ParamGroupSet::DefaultLocks();
    std::set<std::string> locked;
    for (const ParamGroupInfo& info : ParamGroups()) {
        if (locks.Has(info.group)) {
            locked.insert(info.keyword);
        }
    }
    EXPECT_EQ(locked, (std::set<std::string>{"structure", "waveforms", "pitch", "keymode", "names",
                                             "midi"}));
    EXPECT_TRUE(locks.HoldsByte(384 + 3));
    EXPECT_FALSE(locks.HoldsByte(13));
    EXPECT_FALSE(locks.HoldsByte(60)); // no parameter there
    EXPECT_EQ(ParamGroupSet::FromBits(0xFFFFFFFF).Bits(), 0xFFFFu);
}

TEST(ParamGroupSet, ReadsTheCommandLinesCommaList) {
    std::string bad;
    const std::optional<ParamGroupSet> some = ParseGroupKeywords("pitch,filter-env,midi", bad);
    ASSERT_TRUE(some);
    ParamGroupSet expected;
    expected.Set(ParamGroup::Pitch, true);
    expected.Set(ParamGroup::FilterEnvelope, true);
    expected.Set(ParamGroup::Midi, true);
    EXPECT_EQ(*some, expected);
    EXPECT_EQ(ParseGroupKeywords("", bad), ParamGroupSet{});

    for (const char* text : {"pitch,filtr", "pitch,", "Pitch"}) {
        bad = "unset";
        EXPECT_FALSE(ParseGroupKeywords(text, bad)) << text;
        EXPECT_NE(bad, "unset") << text;
    }
    ParseGroupKeywords("pitch,filtr", bad);
    EXPECT_EQ(bad, "filtr");
    EXPECT_EQ(GroupKeywordList().substr(0, 20), "structure, waveforms");
}

} // namespace
