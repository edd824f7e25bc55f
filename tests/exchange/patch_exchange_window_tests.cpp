// Tree nodes and whole patches through the clipboard and by drag-and-drop into, out of and
// between patch windows, and between patch windows and bank windows.

#include "tests/exchange/exchange_fixture.h"

#include "editor/edit_d50_doc.h"
#include "model/name_code.h"
#include "resources/resource_ids.h"

#include <QApplication>
#include <QClipboard>

namespace {

// Byte i holds i % 100: every byte differs from its neighbours and from zero in most places.
d50::PatchData Pattern() {
    d50::PatchData bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i % 100);
    }
    return bytes;
}

} // namespace

class PatchExchangeTest : public ExchangeTest {
protected:
    // A patch window holding bytes, not modified.
    CEditD50Frame* PatchWindow(const d50::PatchData& bytes) {
        CEditD50Frame* frame = NewPatchWindow();
        CEditD50Doc& document = PatchViewOf(frame).GetDocument();
        document.SetPatch(bytes.data());
        document.SetModifiedFlag(false);
        return frame;
    }

    static const d50::PatchData& BytesOf(CEditD50Frame* frame) {
        return PatchViewOf(frame).GetDocument().Bytes();
    }

    static void Select(CEditD50Frame* frame, const QString& path) {
        PatchViewOf(frame).setCurrentItem(Node(frame, path));
    }

    static bool PasteEnabledOn(CEditD50Frame* frame, const QString& path) {
        Select(frame, path);
        return frame->IsCommandEnabled(cmd::kPatchPaste);
    }
};

TEST_F(PatchExchangeTest, APartialPastesOntoAnyPartialButNotOntoOtherNodes) {
    CEditD50Frame* a = PatchWindow(Pattern());
    CEditD50Frame* b = PatchWindow(d50::PatchData{});
    Activate(a);
    Select(a, QStringLiteral("/P/U/Partial 1"));
    ASSERT_TRUE(a->RunCommand(cmd::kPatchCopy));
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(copied->data(QStringLiteral("Vexal_edit_cls")), Number(2000));
    EXPECT_EQ(copied->data(QStringLiteral("Vexal_edit_data")).left(5),
              QByteArray("\x00\x01\x02\x03\x04", 5));
    EXPECT_FALSE(copied->hasFormat(QStringLiteral("Vexal_bank_patch_count")));

    Activate(b);
    const struct {
        const char* path;
        bool enabled;
    } targets[] = {
        {"/P/U/Partial 1", true},
        {"/P/U/Partial 2", true},
        {"/P/L/Partial 1", true},
        {"/P/L/Partial 2", true},
        {"/P/L/Common", false},
        {"/P/U", false},
        {"/P", false},
        {"/P/L/Partial 2/TVF", false},
    };
    for (const auto& target : targets) {
        EXPECT_EQ(PasteEnabledOn(b, QString::fromLatin1(target.path)), target.enabled)
            << target.path;
    }

    Select(b, QStringLiteral("/P/L/Partial 2"));
    ASSERT_TRUE(b->RunCommand(cmd::kPatchPaste));
    const d50::PatchData pattern = Pattern();
    d50::PatchData expected{};
    std::copy(pattern.begin(), pattern.begin() + 54, expected.begin() + 256);
    EXPECT_EQ(BytesOf(b), expected);
    EXPECT_TRUE(PatchViewOf(b).GetDocument().IsModified());
    EXPECT_EQ(PatchViewOf(b).LeafItem(269)->text(0), QStringLiteral("Cutoff Frequency [13]"));
    // Every pasted byte went to the D50 as it was set.
    EXPECT_TRUE(UiEventually([&] { return backend->D50().TemporaryPatch()[269] == 13; }));
    EXPECT_FALSE(PatchViewOf(a).GetDocument().IsModified());
}

TEST_F(PatchExchangeTest, ARootCopyPastesIntoABankAndANodeCopyDoesNot) {
    d50::PatchData bytes = Pattern();
    EncodeName("Root Copy", kPatchNameLength, bytes.data() + kPatchNameOffset);
    CEditD50Frame* patch = PatchWindow(bytes);
    Select(patch, QStringLiteral("/P"));
    ASSERT_TRUE(patch->RunCommand(cmd::kPatchCopy));
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(copied->data(QStringLiteral("Vexal_edit_cls")), Number(0));
    EXPECT_EQ(copied->data(QStringLiteral("Vexal_bank_patch_count")), Number(1));
    EXPECT_EQ(copied->data(QStringLiteral("Vexal_bank_patch_data")),
              QByteArray(reinterpret_cast<const char*>(bytes.data()), 448));
    EXPECT_EQ(copied->data(QStringLiteral("Vexal_edit_data")).size(), 448);

    Activate(bankFrame);
    BankExchange(bankFrame).ClearSelection();
    ASSERT_TRUE(bankFrame->IsCommandEnabled(cmd::kEditPaste));
    ASSERT_TRUE(bankFrame->RunCommand(cmd::kEditPaste));
    const PatchBank& bank = DocOf(bankFrame).Bank();
    EXPECT_EQ(bank.Count(), 64);
    EXPECT_EQ(bank.At(0).data, bytes);
    EXPECT_EQ(ViewOf(bankFrame).topLevelItem(0)->text(0), QStringLiteral("11  Root Copy         "));
    EXPECT_TRUE(DocOf(bankFrame).IsModified());

    Activate(patch);
    Select(patch, QStringLiteral("/P/Common"));
    ASSERT_TRUE(patch->RunCommand(cmd::kPatchCopy));
    Activate(bankFrame);
    EXPECT_FALSE(bankFrame->IsCommandEnabled(cmd::kEditPaste));
}

TEST_F(PatchExchangeTest, ThreeBankRowsPasteNowhereButDropTheFirstOntoAPatchRoot) {
    EditBank(DocOf(bankFrame), [](PatchBank& bank) { bank.LoadFactory(); });
    PatchBank factory;
    factory.LoadFactory();
    SelectRows(bankFrame, {4, 5, 6});
    ASSERT_TRUE(bankFrame->RunCommand(cmd::kEditCopy));

    CEditD50Frame* patch = PatchWindow(d50::PatchData{});
    for (const char* path : {"/P", "/P/U/Partial 1", "/P/Common"}) {
        EXPECT_FALSE(PasteEnabledOn(patch, QString::fromLatin1(path))) << path;
    }

    Activate(bankFrame);
    QWidget* tree = PatchViewOf(patch).viewport();
    CEditD50View& patchView = PatchViewOf(patch);
    ScriptedDrag drag({{ViewOf(bankFrame).viewport(), RowPoint(bankFrame, 4)},
                       {tree, NodePoint(patch, QStringLiteral("/P/U/Partial 1")), Qt::NoModifier,
                        [&] {
                            EXPECT_NE(patchView.currentItem(),
                                      Node(patch, QStringLiteral("/P/U/Partial 1")));
                        }},
                       {tree, NodePoint(patch, QStringLiteral("/P")), Qt::NoModifier,
                        [&] { EXPECT_EQ(patchView.currentItem(), patchView.PatchRoot()); }}});
    const QPoint row4 = RowPoint(bankFrame, 4)();
    Press(ViewOf(bankFrame).viewport(), row4);
    MoveHeld(ViewOf(bankFrame).viewport(), row4 + QPoint(40, 0));

    ASSERT_EQ(drag.runs, 1);
    EXPECT_EQ(drag.result, Qt::IgnoreAction); // a patch window reports nothing back
    EXPECT_EQ(BytesOf(patch), factory.At(4).data);
    EXPECT_TRUE(patchView.GetDocument().IsModified());
    EXPECT_EQ(DocOf(bankFrame).Bank().Count(), 64);
    // Heard at once: the whole patch went into the EditBuffer.
    EXPECT_TRUE(
        UiEventually([&] { return backend->D50().TemporaryPatch() == factory.At(4).data; }));

    // The drop is one step: undone, the window holds and plays its own patch again.
    EXPECT_EQ(patchView.GetDocument().UndoStack().undoText(), QStringLiteral("Drop"));
    ASSERT_TRUE(patch->RunCommand(cmd::kEditUndo));
    EXPECT_EQ(BytesOf(patch), d50::PatchData{});
    EXPECT_FALSE(patchView.GetDocument().IsModified());
    EXPECT_TRUE(UiEventually([&] { return backend->D50().TemporaryPatch() == d50::PatchData{}; }));
}

TEST_F(PatchExchangeTest, NamesTravelAsTextUnlessTheRawPatchComesAlong) {
    d50::PatchData bytes{};
    // "Brass-1", a blank, code 70 (damaged data, shown as a blank) and "C".
    const std::uint8_t name[] = {2, 44, 27, 45, 45, 63, 53, 0, 70, 3};
    std::copy(std::begin(name), std::end(name), bytes.begin() + 384);
    bytes[402] = 1; // Key Mode
    CEditD50Frame* a = PatchWindow(bytes);
    CEditD50Frame* b = PatchWindow(d50::PatchData{});

    Activate(a);
    Select(a, QStringLiteral("/P/Common"));
    ASSERT_TRUE(a->RunCommand(cmd::kPatchCopy));
    EXPECT_EQ(
        QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("Vexal_edit_data")).left(19),
        QByteArray("Brass-1  C\0\0\0\0\0\0\0\0\x01", 19));
    Activate(b);
    Select(b, QStringLiteral("/P/Common"));
    ASSERT_TRUE(b->RunCommand(cmd::kPatchPaste));
    d50::PatchData reencoded{};
    const std::uint8_t arrived[] = {2, 44, 27, 45, 45, 63, 53, 0, 0, 3};
    std::copy(std::begin(arrived), std::end(arrived), reencoded.begin() + 384);
    reencoded[402] = 1;
    EXPECT_EQ(BytesOf(b), reencoded);
    EXPECT_EQ(PatchViewOf(b).PatchRoot()->text(0), QStringLiteral("Patch [Brass-1  C]"));

    Activate(a);
    Select(a, QStringLiteral("/P"));
    ASSERT_TRUE(a->RunCommand(cmd::kPatchCopy));
    Activate(b);
    Select(b, QStringLiteral("/P"));
    ASSERT_TRUE(b->RunCommand(cmd::kPatchPaste));
    EXPECT_EQ(BytesOf(b), bytes);
}

TEST_F(PatchExchangeTest, ADragOutOfTheTreeCopiesTheNodeOntoTheSameNodeElsewhere) {
    CEditD50Frame* a = PatchWindow(Pattern());
    CEditD50Frame* b = PatchWindow(d50::PatchData{});
    Activate(a);
    QWidget* treeA = PatchViewOf(a).viewport();
    QWidget* treeB = PatchViewOf(b).viewport();
    CEditD50View& viewB = PatchViewOf(b);
    QTreeWidgetItem* lowerCommon = Node(b, QStringLiteral("/P/L/Common"));
    viewB.setCurrentItem(lowerCommon);
    ScriptedDrag drag(
        {{treeA, NodePoint(a, QStringLiteral("/P/U/Partial 1"))},
         {treeB, NodePoint(b, QStringLiteral("/P/L/Common")), Qt::NoModifier,
          [&] { EXPECT_EQ(viewB.currentItem(), lowerCommon); }},
         {treeB, NodePoint(b, QStringLiteral("/P/L/Partial 2")), Qt::NoModifier,
          [&] { EXPECT_EQ(viewB.currentItem(), Node(b, QStringLiteral("/P/L/Partial 2"))); }}});
    const QPoint start = NodePoint(a, QStringLiteral("/P/U/Partial 1"))();
    Press(treeA, start);
    MoveHeld(treeA, start + QPoint(QApplication::startDragDistance() - 1, 0));
    EXPECT_EQ(drag.runs, 0);
    MoveHeld(treeA, start + QPoint(QApplication::startDragDistance(), 0));

    ASSERT_EQ(drag.runs, 1);
    EXPECT_EQ(drag.allowed, Qt::CopyAction);
    EXPECT_EQ(exchange::EditNodeId(drag.data), 2000);
    EXPECT_EQ(PatchViewOf(a).currentItem(), Node(a, QStringLiteral("/P/U/Partial 1")));
    EXPECT_EQ(drag.result, Qt::IgnoreAction);
    const d50::PatchData pattern = Pattern();
    d50::PatchData expected{};
    std::copy(pattern.begin(), pattern.begin() + 54, expected.begin() + 256);
    EXPECT_EQ(BytesOf(b), expected);
    EXPECT_TRUE(viewB.GetDocument().IsModified());
    EXPECT_EQ(BytesOf(a), Pattern());
}

TEST_F(PatchExchangeTest, DataFromOtherProgramsIsPastedOnlyWhereItFits) {
    const QByteArray edit(448, 0x05);
    const QByteArray whole(448, 0x09);
    enum class Lands { Nothing, OnLowerPartial1, AsWholePatch };
    struct Case {
        const char* what;
        std::unique_ptr<QMimeData> data;
        const char* node;
        bool pasteEnabled;
        Lands dropped; // what a drop or a direct paste of the data does there
    };
    const Case cases[] = {
        {"a partial onto a partial",
         ForeignData({{"Vexal_edit_cls", Number(2000)}, {"Vexal_edit_data", edit}}),
         "/P/L/Partial 1", true, Lands::OnLowerPartial1},
        {"short edit data",
         ForeignData({{"Vexal_edit_cls", Number(2000)}, {"Vexal_edit_data", edit.left(100)}}),
         "/P/L/Partial 1", false, Lands::Nothing},
        {"a short node id",
         ForeignData({{"Vexal_edit_cls", Number(2000).left(2)}, {"Vexal_edit_data", edit}}),
         "/P/L/Partial 1", false, Lands::Nothing},
        {"edit data without its node id: Paste stays available and pastes nothing",
         ForeignData({{"Vexal_edit_data", edit}}), "/P/L/Partial 1", true, Lands::Nothing},
        {"a partial's id with a whole patch: only the partial lands on a partial",
         ForeignData({{"Vexal_edit_cls", Number(2000)},
                      {"Vexal_edit_data", edit},
                      {"Vexal_bank_patch_count", Number(1)},
                      {"Vexal_bank_patch_data", whole}}),
         "/P/L/Partial 1", false, Lands::OnLowerPartial1},
        {"a bank patch onto the root",
         ForeignData({{"Vexal_bank_patch_count", Number(1)}, {"Vexal_bank_patch_data", whole}}),
         "/P", true, Lands::AsWholePatch},
        {"a bank patch onto another node",
         ForeignData({{"Vexal_bank_patch_count", Number(1)}, {"Vexal_bank_patch_data", whole}}),
         "/P/Common", false, Lands::Nothing},
        {"a bank count larger than its data",
         ForeignData({{"Vexal_bank_patch_count", Number(2)}, {"Vexal_bank_patch_data", whole}}),
         "/P", false, Lands::Nothing},
    };
    CEditD50Frame* patch = PatchWindow(d50::PatchData{});
    CEditD50Doc& document = PatchViewOf(patch).GetDocument();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        document.SetPatch(d50::PatchData{}.data());
        document.SetModifiedFlag(false);
        auto copy = std::make_unique<QMimeData>();
        for (const QString& format : c.data->formats()) {
            copy->setData(format, c.data->data(format));
        }
        SetClipboard(std::move(copy));
        EXPECT_EQ(PasteEnabledOn(patch, QString::fromLatin1(c.node)), c.pasteEnabled);

        PatchExchange(patch).PasteEditData(c.data.get(), PatchViewOf(patch).currentItem());
        d50::PatchData expected{};
        if (c.dropped == Lands::OnLowerPartial1) {
            std::fill(expected.begin() + 192, expected.begin() + 246, 0x05);
        } else if (c.dropped == Lands::AsWholePatch) {
            expected.fill(0x09);
        }
        EXPECT_EQ(BytesOf(patch), expected);
        EXPECT_EQ(document.IsModified(), c.dropped != Lands::Nothing);
    }
}
