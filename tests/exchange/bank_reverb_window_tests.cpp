// Patches that use a reverb type 17-32 moving between bank windows whose reverb parts differ for
// that type: the paste or drop says, once, which of them will sound different.

#include "tests/exchange/exchange_fixture.h"

#include "model/patch_bank.h"
#include "resources/resource_ids.h"

#include <QByteArray>
#include <QMimeData>
#include <QStringList>

#include <array>
#include <memory>

namespace {

constexpr std::size_t kReverbTypeByte = kPatchCommon + 30;

const QString kType17Differs = QStringLiteral(
    "Patch 14 uses reverb type 17, whose program is not the same in both banks: it will sound "
    "different here.");

// The reverb part of a new bank with the program of type 17 made the bank's own.
std::array<std::uint8_t, kReverbSize> OwnType17() {
    PatchBank bank;
    bank.InitEmpty();
    bank.reverb[5] ^= 0x01;
    return bank.reverb;
}

} // namespace

class BankReverbExchangeTest : public ExchangeTest {
protected:
    // In a: the factory patches, rows 0 and 1 using reverb types 17 and 5, with type 17 a program
    // of a's own; b empty, with the reverb part given.
    void Prepare(CVexalFrame* a, CVexalFrame* b,
                 const std::array<std::uint8_t, kReverbSize>& bReverb) {
        EditBank(DocOf(a), [](PatchBank& bank) {
            bank.LoadFactory();
            bank.At(0).data[kReverbTypeByte] = 16;
            bank.At(1).data[kReverbTypeByte] = 4;
            bank.reverb = OwnType17();
        });
        EditBank(DocOf(b), [&](PatchBank& bank) {
            bank.InitEmpty();
            bank.reverb = bReverb;
        });
        BankExchange(a).ClearSelection();
        BankExchange(b).ClearSelection();
        warnings.clear();
    }

    // Rows 0 and 1 of a copied, then pasted into b at row 3.
    static void CopyAndPaste(CVexalFrame* a, CVexalFrame* b) {
        SelectRows(a, {0, 1});
        ASSERT_TRUE(a->RunCommand(cmd::kEditCopy));
        SelectRows(b, {3});
        ASSERT_TRUE(b->RunCommand(cmd::kEditPaste));
    }

    // Rows 0 and 1 of a dragged onto row 3 of b and dropped there as a copy.
    static void DragAcross(CVexalFrame* a, CVexalFrame* b) {
        ScriptedDrag drag(
            {{ViewOf(a).viewport(), RowPoint(a, 0)}, {ViewOf(b).viewport(), RowPoint(b, 3)}});
        SelectRows(a, {0, 1});
        QWidget* viewport = ViewOf(a).viewport();
        const QPoint start = RowPoint(a, 0)();
        Press(viewport, start);
        MoveHeld(viewport, start + QPoint(0, 31));
        ASSERT_EQ(drag.runs, 1);
        ASSERT_EQ(drag.result, Qt::CopyAction);
    }
};

TEST_F(BankReverbExchangeTest, APasteOrDropIntoABankWithAnotherProgramNamesThePatchesOnce) {
    CVexalFrame* b = NewBankWindow();
    PatchBank fresh;
    fresh.InitEmpty();
    const struct {
        const char* what;
        std::array<std::uint8_t, kReverbSize> bReverb;
        void (*exchange)(CVexalFrame*, CVexalFrame*);
        QStringList expected;
    } cases[] = {
        {"paste, other program", fresh.reverb, &CopyAndPaste, {kType17Differs}},
        {"drop, other program", fresh.reverb, &DragAcross, {kType17Differs}},
        {"paste, same program", OwnType17(), &CopyAndPaste, {}},
        {"drop, same program", OwnType17(), &DragAcross, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare(bankFrame, b, c.bReverb);
        c.exchange(bankFrame, b);
        ProcessEvents();
        EXPECT_EQ(DocOf(b).Bank().At(3).data[kReverbTypeByte], 16); // the patches landed
        EXPECT_EQ(warnings, c.expected);
    }
}

TEST_F(BankReverbExchangeTest, DataThatCarriesNoReverbPartWarnsOnlyWhenItSaysSo) {
    CVexalFrame* b = NewBankWindow();
    PatchBank factory;
    factory.LoadFactory();
    PatchRecord patch = factory.At(5);
    patch.data[kReverbTypeByte] = 19; // type 20
    const QByteArray bytes(reinterpret_cast<const char*>(patch.data.data()), 448);
    struct {
        const char* what;
        std::unique_ptr<QMimeData> data;
        QStringList expected;
    } cases[] = {
        // Older copies and other programs offer only the four formats: nothing is known.
        {"no reverb format",
         ForeignData({{"Vexal_bank_patch_count", Number(1)}, {"Vexal_bank_patch_data", bytes}}),
         {}},
        {"a short reverb block",
         ForeignData({{"Vexal_bank_patch_count", Number(1)},
                      {"Vexal_bank_patch_data", bytes},
                      {"Vexal_bank_reverb", QByteArray(100, 0)}}),
         {}},
        // From the library, which keeps no reverb parts.
        {"an empty reverb block",
         ForeignData({{"Vexal_bank_patch_count", Number(1)},
                      {"Vexal_bank_patch_data", bytes},
                      {"Vexal_bank_reverb", QByteArray()}}),
         {QStringLiteral("Patch 14 uses reverb type 20, whose program the copy does not carry: "
                         "it will play the program of that type here.")}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare(bankFrame, b, OwnType17());
        SetClipboard(std::move(c.data));
        SelectRows(b, {3});
        ASSERT_TRUE(b->RunCommand(cmd::kEditPaste));
        ProcessEvents();
        EXPECT_EQ(DocOf(b).Bank().At(3).data[kReverbTypeByte], 19);
        EXPECT_EQ(warnings, c.expected);
    }
}
