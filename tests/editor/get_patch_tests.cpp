// Get Patch from D50: the D50's temporary patch asked for over MIDI and opened in a new patch
// window, from the File menu of either window kind.

#include "tests/editor/editor_fixture.h"

#include "app/app_commands.h"
#include "app/midi_backend_factory.h"
#include "bank/vexal_frame.h"
#include "bank/vexal_view.h"
#include "codec/dt1_codec.h"
#include "framework/app_messages.h"
#include "library/library.h"
#include "midi/midi_engine.h"
#include "model/name_code.h"
#include "model/patch_record.h"
#include "resources/resource_ids.h"

#include <QAction>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QTest>

#include <optional>
#include <vector>

namespace {

constexpr const char* kNoAnswer =
    "No answer from the D50.\nCheck the MIDI input, the D50's MIDI channel (D50 Channel in "
    "Configuration) and that its exclusive reception is on.";

class GetPatchTest : public EditorTest {
protected:
    GetPatchTest() : EditorTest(Services::Application) { InstallAppCommands(*App()); }

    // Both window kinds, opened before the D50 gets its patch: activating a window plays that
    // window's patch on the D50.
    std::vector<DocumentFrame*> OpenWindows() {
        CEditD50Frame* patchFrame = NewPatchWindow();
        Document* bank = App()->OpenBank();
        EXPECT_NE(bank, nullptr);
        NewPacketsWhenQuiet();
        return {patchFrame, bank ? bank->Frame() : nullptr};
    }

    // Puts a patch named name into the simulated D50's temporary patch, as an edit would.
    d50::PatchData PlayOnD50(const char* name) {
        d50::PatchData patch{};
        for (std::size_t i = 0; i < patch.size(); ++i) {
            patch[i] = static_cast<std::uint8_t>((i * 23 + 5) & 0x7F);
        }
        EncodeName(name, kPatchNameLength, patch.data() + kPatchNameOffset);
        const std::vector<std::uint8_t> stream = dt1::Packetize(patch.data(), patch.size(), 0, 0);
        d50.Receive(stream.data(), dt1::kPacketSize);
        d50.Receive(stream.data() + dt1::kPacketSize, stream.size() - dt1::kPacketSize);
        EXPECT_EQ(d50.TemporaryPatch(), patch);
        return patch;
    }

    CEditD50Doc* LastPatch() const {
        const auto documents = App()->PatchTemplate()->Documents();
        return documents.empty() ? nullptr : static_cast<CEditD50Doc*>(documents.back());
    }
};

TEST_F(GetPatchTest, TheD50sPatchOpensInANewWindowFromEitherKind) {
    OpenMidi();
    const std::vector<DocumentFrame*> frames = OpenWindows();
    const struct {
        const char* name;
        const char* title;
    } cases[] = {{"Digital Native", "Digital_Native"}, {"Soft Pad", "Soft_Pad"}};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i == 0 ? "patch window" : "bank window");
        DocumentFrame* frame = frames[i];
        ASSERT_NE(frame, nullptr);
        Activate(frame);
        NewPacketsWhenQuiet();
        const d50::PatchData patch = PlayOnD50(cases[i].name);
        const std::size_t before = PatchDocumentCount();

        QTest::keyClick(frame, Qt::Key_G, Qt::ControlModifier);
        ProcessEvents();

        ASSERT_EQ(PatchDocumentCount(), before + 1);
        CEditD50Doc* opened = LastPatch();
        EXPECT_EQ(opened->Bytes(), patch);
        EXPECT_EQ(opened->Title(), QString::fromLatin1(cases[i].title));
        EXPECT_TRUE(opened->PathName().isEmpty());
        EXPECT_FALSE(opened->IsModified());
        EXPECT_TRUE(warnings.isEmpty());
        EXPECT_FALSE(Engine().IsReceiveArmed());
    }
}

TEST_F(GetPatchTest, NoWholeAnswerGivesAMessageAndNoWindow) {
    OpenMidi();
    CEditD50Frame* frame = NewPatchWindow();
    NewPacketsWhenQuiet();
    PlayOnD50("Fantasia");
    // A D50 whose answer loses a byte on the way: the first packet is refused, and with it the
    // answer, at once.
    loopback->SetOutputPeer([this](const std::uint8_t* bytes, std::size_t length) {
        if (length > 4 && bytes[4] == 0x11) {
            const d50::PatchData patch = d50.TemporaryPatch();
            std::vector<std::uint8_t> stream = dt1::Packetize(patch.data(), patch.size(), 0, 0);
            stream.erase(stream.begin() + 100);
            loopback->InjectInput(stream.data(), dt1::kPacketSize - 1);
            loopback->InjectInput(stream.data() + dt1::kPacketSize - 1,
                                  stream.size() - dt1::kPacketSize + 1);
        }
    });
    const std::size_t before = PatchDocumentCount();
    ASSERT_TRUE(frame->RunCommand(cmd::kGetPatch));
    EXPECT_EQ(warnings, QStringList{QStringLiteral(
                            "The patch from the D50 arrived damaged. Please try again.")});
    EXPECT_EQ(PatchDocumentCount(), before);

    // A D50 that hears nothing: the message comes after two seconds, and the receive is given
    // up, so the next Get Patch finds the input free.
    warnings.clear();
    loopback->SetOutputPeer(nullptr);
    QElapsedTimer waited;
    waited.start();
    ASSERT_TRUE(frame->RunCommand(cmd::kGetPatch));
    EXPECT_GE(waited.elapsed(), 2000);
    EXPECT_EQ(warnings, QStringList{QString::fromLatin1(kNoAnswer)});
    EXPECT_EQ(PatchDocumentCount(), before);
    EXPECT_FALSE(Engine().IsReceiveArmed());

    // Where there are MIDI ports to search, the message offers Find D50 beside OK.
    QStringList offered;
    AppMessages::Hooks hooks{[this](QWidget*, const QString& text) { warnings.append(text); },
                             [](QWidget*, const QString&) { return SaveAnswer::Cancel; }};
    hooks.warningOffering = [&offered](QWidget*, const QString& text, const QString& action) {
        offered << text << action;
        return false;
    };
    AppMessages::SetHooks(hooks);
    ASSERT_TRUE(frame->RunCommand(cmd::kGetPatch));
    const QStringList expected{QString::fromLatin1(kNoAnswer), QStringLiteral("Find D50...")};
    EXPECT_EQ(offered, CanFindD50() ? expected : QStringList{});

    loopback->SetOutputPeer(
        [this](const std::uint8_t* bytes, std::size_t length) { d50.Receive(bytes, length); });
    ASSERT_TRUE(frame->RunCommand(cmd::kGetPatch));
    EXPECT_EQ(PatchDocumentCount(), before + 1);
    EXPECT_EQ(LastPatch()->Title(), QStringLiteral("Fantasia"));
}

TEST_F(GetPatchTest, APatchPlayedFromABankComesBackWithItsOwnToneNames) {
    OpenMidi();
    PatchBank bank;
    bank.InitEmpty();
    PatchRecord browsed;
    d50::PatchData own = PlayOnD50("Strings");
    EncodeName("Bowed", kToneNameLength, own.data() + kUpperToneNameOffset);
    EncodeName("Plucked", kToneNameLength, own.data() + kLowerToneNameOffset);
    browsed.Load(own.data());
    bank.records[1] = browsed;
    CVexalDoc* document = App()->OpenKeptBank(QStringLiteral("Browsed"), bank);
    ASSERT_NE(document, nullptr);
    auto* frame = static_cast<CVexalFrame*>(document->Frame());
    Activate(frame);
    const auto newest = [] {
        Library library(Library::DefaultPath());
        SearchQuery query;
        query.descending = true;
        const std::vector<SoundRow> rows = library.Search(query);
        return rows.empty() ? std::optional<d50::PatchData>{} : library.SoundBytes(rows[0].id);
    };

    // The D50 shows the slot and the bank's title; the window and the library get the patch.
    CVexalView& view = *frame->BankView();
    view.setCurrentItem(view.topLevelItem(1));
    ASSERT_TRUE(D50Eventually([](const d50::PatchData& patch) {
        return DecodeName(patch.data() + kUpperToneNameOffset, kToneNameLength) == "12        ";
    }));
    NewPacketsWhenQuiet();
    ASSERT_TRUE(frame->RunCommand(cmd::kGetPatch));
    ASSERT_NE(LastPatch(), nullptr);
    EXPECT_EQ(LastPatch()->Bytes(), own);
    EXPECT_EQ(newest(), std::optional<d50::PatchData>(own));

    // Changed on the D50 since, it is another patch: its names stay as the D50 has them.
    Activate(frame); // plays slot 12 again, from the window the new patch window followed
    NewPacketsWhenQuiet();
    const std::uint8_t cutoff = 77;
    const std::vector<std::uint8_t> edit = dt1::Packetize(&cutoff, 1, 0, kCutoff);
    d50.Receive(edit.data(), edit.size());
    d50::PatchData changed = d50.TemporaryPatch();
    ASSERT_EQ(DecodeName(changed.data() + kUpperToneNameOffset, kToneNameLength), "12        ");
    ASSERT_TRUE(frame->RunCommand(cmd::kGetPatch));
    EXPECT_EQ(LastPatch()->Bytes(), changed);
    EXPECT_EQ(newest(), std::optional<d50::PatchData>(changed));
}

TEST_F(GetPatchTest, EnabledOnlyWhileBothDevicesAreOpen) {
    const std::vector<DocumentFrame*> frames = OpenWindows();
    const struct {
        bool failInput;
        bool failOutput;
    } cases[] = {{false, false}, {true, false}, {false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.failInput << c.failOutput);
        loopback->SetFailOpenInput(c.failInput);
        loopback->SetFailOpenOutput(c.failOutput);
        Engine().Open();
        for (DocumentFrame* frame : frames) {
            frame->UpdateCommandUI();
            QAction* action = frame->Action(cmd::kGetPatch);
            ASSERT_NE(action, nullptr);
            EXPECT_EQ(action->text(), QStringLiteral("&Get Patch from D50...\tCtrl+G"));
            EXPECT_EQ(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+G")));
            EXPECT_EQ(action->isEnabled(), !c.failInput && !c.failOutput);
        }
    }
}

} // namespace
