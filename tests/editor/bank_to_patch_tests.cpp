// A bank slot opened as a patch window: from the bank list's Enter and double-click, titled by
// the patch name, a copy that the D50 plays at once.

#include "tests/editor/editor_fixture.h"

#include "bank/vexal_doc.h"
#include "bank/vexal_frame.h"
#include "bank/vexal_view.h"
#include "model/name_code.h"

#include <QTest>

namespace {

class BankToPatchTest : public EditorTest {
protected:
    BankToPatchTest() : EditorTest(Services::Application) {}

    // A record named name, with Cutoff Frequency (byte 13) at cutoff.
    static PatchRecord Record(const char* name, int cutoff) {
        d50::PatchData bytes{};
        EncodeName(name, kPatchNameLength, bytes.data() + kPatchNameOffset);
        bytes[13] = static_cast<std::uint8_t>(cutoff);
        PatchRecord record;
        record.Load(bytes.data());
        return record;
    }

    CEditD50Doc* LastPatch() const {
        const auto documents = App()->PatchTemplate()->Documents();
        return documents.empty() ? nullptr : static_cast<CEditD50Doc*>(documents.back());
    }
};

TEST_F(BankToPatchTest, ARecordOpensAsATitledCopyThatTheD50Plays) {
    OpenMidi();
    const struct {
        const char* name;
        const char* title;
    } cases[] = {
        {"  Soft  Pad", "Soft__Pad"},
        {"Fantasia", "Fantasia"},
        {"A B C D E F G H I", "A_B_C_D_E_F_G_H_I"},
    };
    int cutoff = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PatchRecord record = Record(c.name, ++cutoff);
        auto* doc = static_cast<CEditD50Doc*>(App()->OpenPatchFromRecord(record));
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->Title(), QString::fromLatin1(c.title));
        EXPECT_EQ(doc->Frame()->windowTitle(), QString::fromLatin1(c.title) + " - Vexal");
        EXPECT_EQ(doc->Bytes(), record.data);
        EXPECT_FALSE(doc->IsModified());
        EXPECT_TRUE(doc->PathName().isEmpty());
        auto* frame = static_cast<CEditD50Frame*>(doc->Frame());
        EXPECT_EQ(Leaf(frame, 13), QStringLiteral("Cutoff Frequency [%1]").arg(cutoff));
        const int expected = cutoff;
        EXPECT_TRUE(
            D50Eventually([&](const d50::PatchData& patch) { return patch[13] == expected; }));
    }

    // An empty slot keeps the new-document title.
    auto* empty = static_cast<CEditD50Doc*>(App()->OpenPatchFromRecord(PatchRecord{}));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->Title(), QStringLiteral("Patch4"));
}

// Reverb types 17-32 are the bank's programs: with the built-in bank's placeholder in place of the
// factory's, no name is known for them, and the tree says whose they are.
TEST_F(BankToPatchTest, TheTreeNamesABanksReverbTypesAsTheBanksOwn) {
    auto* bank = static_cast<CVexalDoc*>(App()->OpenBank());
    ASSERT_NE(bank, nullptr);
    const struct {
        int stored;
        const char* label;
    } cases[] = {
        {16, "Reverb Type [17: this bank's own reverb]"},
        {29, "Reverb Type [30: this bank's own reverb]"},
        {11, "Reverb Type [Cross Delay (180ms)]"},
    };
    for (const auto& c : cases) {
        PatchRecord record = Record("Echo", 10);
        record.data[kPatchCommon + 30] = static_cast<std::uint8_t>(c.stored);
        auto* doc = static_cast<CEditD50Doc*>(App()->OpenPatchFromRecord(record, &bank->Bank()));
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(Leaf(static_cast<CEditD50Frame*>(doc->Frame()), kPatchCommon + 30), c.label);
    }
}

TEST_F(BankToPatchTest, EnterAndDoubleClickInTheBankListOpenTheSlot) {
    auto* bank = static_cast<CVexalDoc*>(App()->OpenBank());
    ASSERT_NE(bank, nullptr);
    PatchBank edited = bank->Bank();
    edited.At(2) = Record("Warm Brass", 40);
    edited.At(5) = Record("Glass Bells", 50);
    bank->ReplaceBank(edited);
    auto* bankFrame = static_cast<CVexalFrame*>(bank->Frame());
    CVexalView* list = bankFrame->BankView();
    Activate(bankFrame);

    list->setCurrentItem(list->topLevelItem(2));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    CEditD50Doc* opened = LastPatch();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Title(), QStringLiteral("Warm_Brass"));
    EXPECT_EQ(opened->GetByte(13), 40);

    Activate(bankFrame);
    const QPoint row = list->visualItemRect(list->topLevelItem(5)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
    opened = LastPatch();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Title(), QStringLiteral("Glass_Bells"));
    EXPECT_EQ(App()->PatchTemplate()->Documents().size(), 2u);

    // A copy: editing it leaves the bank alone.
    opened->SetByte(13, 99);
    EXPECT_EQ(bank->Bank().At(5).data[13], 50);
}

} // namespace
