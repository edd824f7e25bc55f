// The envelope panel beside the tree for a few factory patches, at the three widths it knows
// (one partial, both tones, all four partials), and during a drag with its value shown.

#include "tests/editor/editor_fixture.h"
#include "tests/screenshots/picture_folder.h"

#include "editor/envelope/envelope_graph.h"
#include "editor/envelope/envelope_panel.h"
#include "model/patch_bank.h"

#include <QDockWidget>
#include <QTest>

namespace {

using EnvelopePictures = EditorTest;

CEditD50Frame* FactoryPatchWindow(CEditD50Frame* frame, int slot) {
    PatchBank bank;
    bank.LoadFactory();
    frame->PatchView()->GetDocument().SetPatch(bank.At(slot).data.data());
    return frame;
}

TEST_F(EnvelopePictures, FactoryPatches) {
    const struct {
        int slot;
        int windowWidth;
        int panelWidth;
        int treeLeaf; // the selected leaf: which tone or partial the panel follows
        const char* file;
    } pictures[] = {
        // The window and the panel as they first open: 520 by 445, the panel 240 wide.
        {0, 520, 240, 22, "envelopes_one_partial.png"},
        {1, 900, 520, 64 + 39, "envelopes_both_tones.png"},
        {7, 1280, 880, 320 + 13, "envelopes_four_partials.png"},
        {12, 1280, 880, 192 + 44, "envelopes_four_partials_2.png"},
    };
    for (const auto& picture : pictures) {
        CEditD50Frame* frame = FactoryPatchWindow(NewPatchWindow(), picture.slot);
        frame->resize(picture.windowWidth, picture.windowWidth == 520 ? 445 : 620);
        frame->resizeDocks({frame->EnvelopeDock()}, {picture.panelWidth}, Qt::Horizontal);
        CEditD50View& view = ViewOf(frame);
        view.setCurrentItem(view.LeafItem(picture.treeLeaf));
        ProcessEvents();
        KeepPicture(frame, QString::fromLatin1(picture.file));
        frame->DestroyFrame();
        ProcessEvents();
    }
}

TEST_F(EnvelopePictures, RandomizedPatch) {
    // Randomized: pitch envelopes that leave the centre line, in both directions.
    CEditD50Frame* frame = NewPatchWindow();
    frame->resize(1280, 620);
    frame->resizeDocks({frame->EnvelopeDock()}, {880}, Qt::Horizontal);
    CEditD50View& view = ViewOf(frame);
    view.OnRandomize();
    view.setCurrentItem(view.LeafItem(64 + 26));
    ProcessEvents();
    KeepPicture(frame, QStringLiteral("envelopes_randomized.png"));
}

TEST_F(EnvelopePictures, Dragging) {
    CEditD50Frame* frame = FactoryPatchWindow(NewPatchWindow(), 3);
    frame->resize(700, 620);
    frame->resizeDocks({frame->EnvelopeDock()}, {400}, Qt::Horizontal);
    CEditD50View& view = ViewOf(frame);
    view.setCurrentItem(view.LeafItem(39));
    ProcessEvents();
    EnvelopeGraph* graph = frame->Envelopes()->AmplifierGraph(0, 0);
    const QPoint from = graph->PointPosition(3).toPoint();
    QTest::mousePress(graph, Qt::LeftButton, {}, from);
    QTest::mouseMove(graph, from + QPoint(25, -30));
    QTest::mouseMove(graph, from + QPoint(40, -40));
    ProcessEvents();
    KeepPicture(frame, QStringLiteral("envelopes_dragging.png"));
    QTest::mouseRelease(graph, Qt::LeftButton, {}, from + QPoint(40, -40));
}

} // namespace
