// A randomized patch window with a partial expanded, each kind of value editor, the Edit menu
// after a slider drag, a window comparing, and the File menu with MIDI open.

#include "tests/editor/editor_fixture.h"
#include "tests/screenshots/picture_folder.h"

#include "app/app_commands.h"
#include "editor/number_editor.h"
#include "editor/value_editor.h"
#include "resources/resource_ids.h"

#include <QMenu>
#include <QMenuBar>
#include <QSlider>

namespace {

using EditorPictures = EditorTest;

TEST_F(EditorPictures, PatchWindowAndEditors) {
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
    KeepPicture(frame, QStringLiteral("patch_window.png"));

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
        KeepPicture(editor, QString::fromLatin1(e.file));
        editor->accept();
    }
}

TEST_F(EditorPictures, UndoMenuAndCompare) {
    CEditD50Frame* frame = NewPatchWindow();
    CEditD50View& view = ViewOf(frame);
    view.setCurrentItem(view.LeafItem(13));
    auto* editor = static_cast<NumberEditor*>(view.OpenEditor(view.LeafItem(13)));
    ASSERT_NE(editor, nullptr);
    for (int value = 1; value <= 64; ++value) {
        editor->Slider()->setValue(value);
    }
    editor->accept();
    ProcessEvents();

    QMenu* edit = frame->menuBar()->actions().at(1)->menu();
    ASSERT_NE(edit, nullptr);
    edit->popup(frame->menuBar()->mapToGlobal(
        frame->menuBar()->actionGeometry(frame->menuBar()->actions().at(1)).bottomLeft()));
    ProcessEvents();
    KeepPictureWithPopup(frame, edit, QStringLiteral("patch_undo_menu.png"));
    edit->hide();
    ProcessEvents();

    frame->RunCommand(cmd::kCompare);
    ProcessEvents();
    KeepPicture(frame, QStringLiteral("patch_comparing.png"));
}

class FileMenuPictures : public EditorTest {
protected:
    FileMenuPictures() : EditorTest(Services::Application) { InstallAppCommands(*App()); }
};

TEST_F(FileMenuPictures, FileMenusOfBothKinds) {
    OpenMidi();
    CEditD50Frame* patchFrame = NewPatchWindow();
    Document* bank = App()->OpenBank();
    ASSERT_NE(bank, nullptr);
    const struct {
        DocumentFrame* frame;
        const char* file;
    } pictures[] = {{patchFrame, "patch_file_menu.png"}, {bank->Frame(), "bank_file_menu.png"}};
    for (const auto& picture : pictures) {
        DocumentFrame* frame = picture.frame;
        Activate(frame);
        QMenu* file = frame->menuBar()->actions().at(0)->menu();
        ASSERT_NE(file, nullptr);
        file->popup(frame->menuBar()->mapToGlobal(
            frame->menuBar()->actionGeometry(frame->menuBar()->actions().at(0)).bottomLeft()));
        file->setActiveAction(frame->Action(cmd::kGetPatch));
        ProcessEvents();
        KeepPictureWithPopup(frame, file, QString::fromLatin1(picture.file));
        file->hide();
        ProcessEvents();
    }
}

} // namespace
