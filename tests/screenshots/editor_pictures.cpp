// Pictures of a patch window and of each editor kind, for a person to look at: written only
// when VEXAL_EDITOR_SCREENSHOTS names a folder.

#include "tests/editor/editor_fixture.h"

#include "editor/value_editor.h"
#include "resources/resource_ids.h"

#include <QDir>
#include <QPixmap>

namespace {

using ScreenshotTest = EditorTest;

TEST_F(ScreenshotTest, PatchWindowAndEditors) {
    const QString folder = qEnvironmentVariable("VEXAL_EDITOR_SCREENSHOTS");
    if (folder.isEmpty()) {
        GTEST_SKIP() << "set VEXAL_EDITOR_SCREENSHOTS to a folder to write the pictures";
    }
    CEditD50Frame* frame = NewPatchWindow();
    CEditD50View& view = ViewOf(frame);
    view.OnRandomize();
    DocOf(frame).SetText(384, 18, QStringLiteral("Fantasia"));
    view.RefreshAll();
    frame->resize(520, 900);
    QTreeWidgetItem* partial = view.UpperToneRoot()->child(1);
    view.setCurrentItem(partial);
    frame->RunCommand(cmd::kExpandAll);
    view.setCurrentItem(view.LeafItem(13));
    ProcessEvents();
    EXPECT_TRUE(frame->grab().save(QDir(folder).filePath(QStringLiteral("patch_window.png"))));

    const struct {
        int index;
        const char* file;
    } editors[] = {{13, "number_editor.png"},
                   {0, "note_editor.png"},
                   {7, "choice_editor.png"},
                   {16, "bias_point_editor.png"},
                   {384, "name_editor.png"}};
    for (const auto& e : editors) {
        ValueEditor* editor = view.OpenEditor(view.LeafItem(e.index));
        ASSERT_NE(editor, nullptr);
        ProcessEvents();
        EXPECT_TRUE(editor->grab().save(QDir(folder).filePath(QString::fromLatin1(e.file))));
        editor->accept();
    }
}

} // namespace
