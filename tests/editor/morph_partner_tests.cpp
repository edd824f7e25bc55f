// Where Morph With... finds its second patch (the program's patch and bank windows, its library,
// a patch dropped onto the panel), and what leaves the Breed window: a child opened as a patch
// window or copied for a bank.

#include "tests/editor/editor_fixture.h"

#include "bank/vexal_doc.h"
#include "editor/morph/breed_window.h"
#include "editor/morph/morph_panel.h"
#include "editor/morph/partner_chooser.h"
#include "editor/morph/program_patch_partners.h"
#include "exchange/exchange_mime.h"
#include "library/library.h"
#include "library/library_adder.h"
#include "model/name_code.h"
#include "resources/resource_ids.h"

#include <QApplication>
#include <QDockWidget>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QTimer>

namespace {

PatchRecord Named(const char* name, int cutoff) {
    d50::PatchData bytes{};
    EncodeName(name, kPatchNameLength, bytes.data() + kPatchNameOffset);
    bytes[kCutoff] = static_cast<std::uint8_t>(cutoff);
    PatchRecord record;
    record.Load(bytes.data());
    return record;
}

QStringList Labels(const std::vector<PartnerPatch>& partners) {
    QStringList labels;
    for (const PartnerPatch& partner : partners) {
        labels.append(partner.label);
    }
    return labels;
}

class ProgramPartnersTest : public EditorTest {
protected:
    ProgramPartnersTest() : EditorTest(Services::Application) {}
};

TEST_F(ProgramPartnersTest, OffersTheOtherPatchWindowsAndEveryFilledBankSlot) {
    auto* bank = static_cast<CVexalDoc*>(App()->OpenBank());
    ASSERT_NE(bank, nullptr);
    PatchBank edited;
    edited.InitEmpty();
    edited.At(0) = Named("Warm Brass", 40);
    edited.At(9) = Named("Glass Bells", 50);
    bank->ReplaceBank(edited);
    auto* first = static_cast<CEditD50Doc*>(App()->OpenPatchFromRecord(Named("Pad", 20)));
    auto* second = static_cast<CEditD50Doc*>(App()->OpenPatchFromRecord(Named("Lead", 70)));
    ASSERT_TRUE(first && second);

    const ProgramPatchPartners partners([this] { return App()->OpenDocuments(); },
                                        App()->ProgramLibrary());
    const std::vector<PartnerPatch> open = partners.OpenPatches(first);
    EXPECT_EQ(Labels(open), QStringList{QStringLiteral("Lead")});
    EXPECT_EQ(open.front().bytes[kCutoff], 70);
    const std::vector<PartnerPatch> filled = partners.BankSlots();
    EXPECT_EQ(Labels(filled), (QStringList{bank->Title() + QStringLiteral(" 11 Warm Brass"),
                                           bank->Title() + QStringLiteral(" 22 Glass Bells")}));
    EXPECT_EQ(filled.back().bytes[kCutoff], 50);
    // No library has been made: none is made by asking.
    EXPECT_TRUE(partners.LibrarySounds(QString()).empty());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Library::DefaultPath())));
}

TEST_F(ProgramPartnersTest, OffersTheLibrarysSoundsNarrowedByAText) {
    {
        Library library(Library::DefaultPath());
        AddBankPatches(library, "/sounds/a.d50",
                       {Named("Warm Brass", 40).data, Named("Glass Bells", 50).data,
                        Named("Brass Stab", 60).data});
    }
    const ProgramPatchPartners partners([this] { return App()->OpenDocuments(); },
                                        App()->ProgramLibrary());
    QStringList all = Labels(partners.LibrarySounds(QString()));
    all.sort();
    EXPECT_EQ(all,
              (QStringList{"Library: Brass Stab", "Library: Glass Bells", "Library: Warm Brass"}));
    const std::vector<PartnerPatch> bells = partners.LibrarySounds(QStringLiteral("bell"));
    ASSERT_EQ(bells.size(), 1u);
    EXPECT_EQ(bells.front().bytes[kCutoff], 50);
}

TEST_F(ProgramPartnersTest, MorphWithShowsThePanelWithTheChosenPatch) {
    auto* self = static_cast<CEditD50Doc*>(App()->OpenPatchFromRecord(Named("Pad", 20)));
    App()->OpenPatchFromRecord(Named("Lead", 70));
    auto* frame = static_cast<CEditD50Frame*>(self->Frame());
    QStringList offered;
    QTimer::singleShot(0, [&offered] {
        auto* chooser = qobject_cast<PartnerChooser*>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        for (int row = 0; row < chooser->List()->count(); ++row) {
            offered.append(chooser->List()->item(row)->text());
        }
        chooser->accept();
    });
    ASSERT_TRUE(frame->RunCommand(cmd::kMorphWith));
    EXPECT_EQ(offered, QStringList{QStringLiteral("Lead")});
    ASSERT_TRUE(frame->Morph()->Partner());
    EXPECT_EQ(frame->Morph()->Partner()->label, QStringLiteral("Lead"));
    EXPECT_TRUE(frame->MorphDock()->isVisibleTo(frame));

    // Cancelled: nothing changes, and a nudge without a second patch does nothing.
    auto* lone = static_cast<CEditD50Frame*>(App()->OpenPatch()->Frame());
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    ASSERT_TRUE(lone->RunCommand(cmd::kNudgeToward));
    EXPECT_FALSE(lone->Morph()->Partner());
    EXPECT_EQ(lone->PatchView()->GetDocument().UndoStack().count(), 0);
}

TEST_F(ProgramPartnersTest, AChildOpensAsAPatchWindowAndCopiesAsABankPatch) {
    auto* self = static_cast<CEditD50Doc*>(App()->OpenPatchFromRecord(Named("Pad", 20)));
    auto* frame = static_cast<CEditD50Frame*>(self->Frame());
    BreedWindow* breed = frame->ShowBreedWindow();
    breed->Amount()->setValue(60);
    breed->Breed();
    breed->SelectChild(4);
    const d50::PatchData child = breed->Children()[4];

    breed->CopySelected();
    const std::vector<PatchRecord> copied = exchange::BankPatches(exchange::ClipboardBlocks());
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied.front().data, child);

    const std::size_t before = App()->PatchTemplate()->Documents().size();
    breed->OpenSelected();
    ASSERT_EQ(App()->PatchTemplate()->Documents().size(), before + 1);
    auto* opened = static_cast<CEditD50Doc*>(App()->PatchTemplate()->Documents().back());
    EXPECT_EQ(opened->Bytes(), child);
}

using MorphDropTest = EditorTest;

TEST_F(MorphDropTest, APatchDroppedOntoThePanelBecomesTheSecondPatch) {
    CEditD50Frame* frame = NewPatchWindow();
    MorphPanel& panel = *frame->Morph();
    PatchBank bank;
    bank.InitEmpty();
    bank.At(3) = Named("Dropped", 88);
    const int rows[] = {3};
    const std::unique_ptr<QMimeData> mime =
        exchange::ToMimeData(exchange::MakeBankBlocks(bank, rows));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(&panel, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(&panel, &drop);
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_TRUE(panel.Partner());
    EXPECT_EQ(panel.Partner()->label, QStringLiteral("Dropped"));
    EXPECT_EQ(panel.Partner()->bytes[kCutoff], 88);

    // Anything else is refused.
    QMimeData text;
    text.setText(QStringLiteral("Dropped"));
    QDragEnterEvent other(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&panel, &other);
    EXPECT_FALSE(other.isAccepted());
}

} // namespace
