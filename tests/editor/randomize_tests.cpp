// Randomize in a patch window: the patch is replaced, shown and played, as one undo step.

#include "tests/editor/editor_fixture.h"

#include "resources/resource_ids.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

namespace {

using RandomizeTest = EditorTest;

TEST_F(RandomizeTest, ARandomizedNewPatchIsPlayedAndSavedAndAsksBeforeClosing) {
    OpenMidi();
    CEditD50Frame* frame = NewPatchWindow();
    CEditD50Doc& doc = DocOf(frame);
    NewPacketsWhenQuiet();
    ASSERT_TRUE(frame->RunCommand(cmd::kRandomize));
    ASSERT_TRUE(frame->RunCommand(cmd::kRandomize));
    EXPECT_TRUE(doc.IsModified());
    const d50::PatchData randomized = doc.Bytes();
    EXPECT_TRUE(D50Eventually([&](const d50::PatchData& patch) { return patch == randomized; }));

    // Every label shows the new bytes; the bytes no leaf shows are 0.
    const ParamCatalogue& catalogue = ViewOf(frame).Catalogue();
    for (int index = 0; index < 448; ++index) {
        if (QTreeWidgetItem* leaf = ViewOf(frame).LeafItem(index)) {
            EXPECT_EQ(leaf->text(0).toStdString(), catalogue.FormatLabel(index, randomized.data()));
        } else {
            EXPECT_EQ(randomized[static_cast<std::size_t>(index)], 0) << index;
        }
    }

    QTemporaryDir folder;
    saveAnswerPath = folder.filePath(QStringLiteral("random"));
    ASSERT_TRUE(frame->RunCommand(cmd::kPatchSave));
    QFile saved(folder.filePath(QStringLiteral("random.p50")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray file = saved.readAll();
    ASSERT_EQ(file.size(), 468);
    EXPECT_EQ(static_cast<std::uint8_t>(file[8 + 1]), randomized[1]);

    EXPECT_FALSE(doc.IsModified());
    ASSERT_TRUE(frame->RunCommand(cmd::kRandomize));
    QPointer<CEditD50Frame> watch(frame);
    ASSERT_TRUE(frame->RunCommand(cmd::kPatchClose));
    ProcessEvents();
    EXPECT_EQ(questions, QStringList{QStringLiteral("Save changes to random?")});
    EXPECT_TRUE(watch.isNull());
}

TEST_F(RandomizeTest, AModifiedPatchStaysModified) {
    CEditD50Frame* frame = NewPatchWindow();
    DocOf(frame).SetByte(3, 1);
    ASSERT_TRUE(frame->RunCommand(cmd::kRandomize));
    EXPECT_TRUE(DocOf(frame).IsModified());
}

} // namespace
