// Drags in progress: a bank window with the rows a three-patch drop would take highlighted,
// and a patch window whose node under the pointer is selected.

#include "tests/exchange/exchange_fixture.h"
#include "tests/screenshots/picture_folder.h"

namespace {

using DragPictures = ExchangeTest;

TEST_F(DragPictures, DragsInProgress) {
    CVexalDoc& document = DocOf(bankFrame);
    EditBank(document, [](PatchBank& bank) { bank.LoadFactory(); });
    BankExchange(bankFrame).ClearSelection();
    PatchBank factory;
    factory.LoadFactory();
    QByteArray three;
    for (int slot : {40, 41, 42}) {
        three.append(reinterpret_cast<const char*>(factory.At(slot).data.data()), 448);
    }
    const std::unique_ptr<QMimeData> data =
        ForeignData({{"Vexal_bank_patch_count", Number(3)}, {"Vexal_bank_patch_data", three}});
    ScriptedDrag::Deliver(
        *data, Qt::CopyAction,
        {{ViewOf(bankFrame).viewport(), RowPoint(bankFrame, 4), Qt::NoModifier,
          [&] { KeepPicture(bankFrame, QStringLiteral("vexal-bank-drag.png")); }}},
        true);

    CEditD50Frame* patch = NewPatchWindow();
    ASSERT_NE(patch, nullptr);
    const std::unique_ptr<QMimeData> partial =
        ForeignData({{"Vexal_edit_cls", Number(2000)}, {"Vexal_edit_data", QByteArray(448, 7)}});
    ScriptedDrag::Deliver(
        *partial, Qt::CopyAction,
        {{PatchViewOf(patch).viewport(), NodePoint(patch, QStringLiteral("/P/L/Partial 2")),
          Qt::NoModifier, [&] { KeepPicture(patch, QStringLiteral("vexal-patch-drag.png")); }}},
        true);
}

} // namespace
