// The envelope graphs beside the tree: where the points of known bytes lie, a drag changing
// exactly its bytes (heard on the simulated D50) as one undo step, the keys, the graphs
// following value editors and the tree, and the panel's View command and remembered state.

#include "tests/editor/editor_fixture.h"
#include "tests/editor/envelope_drag.h"

#include "editor/envelope/envelope_graph.h"
#include "editor/envelope/envelope_panel.h"
#include "editor/number_editor.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"

#include <QDockWidget>
#include <QSlider>
#include <QTest>
#include <QUndoStack>

#include <vector>

namespace {

// Upper partial 1 and the upper tone common block.
constexpr int kTvfTime1 = 22;
constexpr int kTvaTime1 = 39;
constexpr int kTvaTime3 = 41;
constexpr int kTvaLevel3 = 46;
constexpr int kTvaEndLevel = 48;
constexpr int kPitchTime4 = 128 + 16;
constexpr int kPitchLevel0 = 128 + 17;
constexpr int kPitchEndLevel = 128 + 21;

class EnvelopeGraphTest : public EditorTest {
protected:
    void SetUp() override {
        frame = NewPatchWindow();
        // Every envelope byte at the middle of its range, the rest zero.
        d50::PatchData patch{};
        for (int block : {0, 64, 192, 256}) {
            for (int i = kTvfTime1; i <= kTvaEndLevel; ++i) {
                patch[static_cast<std::size_t>(block + i)] = 50;
            }
            patch[static_cast<std::size_t>(block + 31)] = 0; // TVF End Level: "0"
            patch[static_cast<std::size_t>(block + kTvaEndLevel)] = 0;
        }
        Doc().SetPatch(patch.data());
        ProcessEvents();
    }

    CEditD50Doc& Doc() { return DocOf(frame); }
    EnvelopePanel& Panel() { return *frame->Envelopes(); }
    EnvelopeGraph& Tva() { return *Panel().AmplifierGraph(0, 0); }
    QUndoStack& Steps() { return Doc().UndoStack(); }

    // Where a point of the graph lies for fractions of its plot (x from the left, y from the
    // bottom).
    static QPointF At(const EnvelopeGraph& graph, double x, double y) {
        const QRectF plot = graph.PlotRect();
        return {plot.left() + x * plot.width(), plot.bottom() - y * plot.height()};
    }

    static void Drag(EnvelopeGraph& graph, int point, const std::vector<QPointF>& offsets) {
        DragEnvelopePoint(graph, point, offsets);
    }

    // The horizontal pixels of time units in a TVF or TVA graph (six segments of 100 wide).
    static double TimePixels(const EnvelopeGraph& graph, int units) {
        return graph.PlotRect().width() * units / 600.0;
    }

    CEditD50Frame* frame = nullptr;
};

struct PositionCase {
    const char* what;
    EnvelopeKind kind;
    std::vector<std::pair<int, int>> bytes; // offset in the envelope's block, stored value
    std::vector<std::pair<double, double>> expected;
};

TEST_F(EnvelopeGraphTest, PointsLieWhereTheirBytesPutThem) {
    const PositionCase cases[] = {
        {"TVA at the extremes 0",
         EnvelopeKind::Amplifier,
         {{39, 0}, {40, 0}, {41, 0}, {42, 0}, {43, 0}, {44, 0}, {45, 0}, {46, 0}, {47, 0}, {48, 0}},
         // Only the sustain stretch (one sixth) stands between the sustain and the release.
         {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1 / 6.0, 0}}},
        {"TVF at the extremes 100",
         EnvelopeKind::Filter,
         {{22, 100},
          {23, 100},
          {24, 100},
          {25, 100},
          {26, 100},
          {27, 100},
          {28, 100},
          {29, 100},
          {30, 100},
          {31, 1}},
         {{0, 0}, {1 / 6.0, 1}, {2 / 6.0, 1}, {3 / 6.0, 1}, {4 / 6.0, 1}, {1, 1}}},
        {"TVA with mixed values",
         EnvelopeKind::Amplifier,
         {{39, 10},
          {40, 20},
          {41, 30},
          {42, 40},
          {43, 50},
          {44, 100},
          {45, 0},
          {46, 50},
          {47, 25},
          {48, 0}},
         {{0, 0}, {0.1 / 6, 1}, {0.3 / 6, 0}, {0.6 / 6, 0.5}, {1.0 / 6, 0.25}, {2.5 / 6, 0}}},
        {"pitch levels -50, 0, +50 around the centre",
         EnvelopeKind::Pitch,
         {{13, 0}, {14, 50}, {15, 25}, {16, 50}, {17, 0}, {18, 50}, {19, 100}, {20, 75}, {21, 25}},
         // Four segments of up to 50 and the sustain: 250 units.
         {{0, 0}, {0, 0.5}, {0.2, 1}, {0.3, 0.75}, {0.7, 0.25}}},
        {"pitch at the extremes 0 and 50",
         EnvelopeKind::Pitch,
         {{13, 50}, {14, 50}, {15, 50}, {16, 50}, {17, 100}, {18, 100}, {19, 0}, {20, 0}, {21, 50}},
         {{0, 1}, {0.2, 1}, {0.4, 0}, {0.6, 0}, {1, 0.5}}},
    };
    for (const PositionCase& row : cases) {
        SCOPED_TRACE(row.what);
        EnvelopeGraph& graph = row.kind == EnvelopeKind::Pitch    ? *Panel().PitchGraph(0)
                               : row.kind == EnvelopeKind::Filter ? *Panel().FilterGraph(0, 0)
                                                                  : Tva();
        const int block = row.kind == EnvelopeKind::Pitch ? 128 : 0;
        d50::PatchData patch{};
        for (const auto& [offset, value] : row.bytes) {
            patch[static_cast<std::size_t>(block + offset)] = static_cast<std::uint8_t>(value);
        }
        Doc().SetPatch(patch.data());
        graph.resize(320, 160);
        ASSERT_EQ(graph.Shape().PointCount(), static_cast<int>(row.expected.size()));
        for (int i = 0; i < graph.Shape().PointCount(); ++i) {
            const auto [x, y] = row.expected[static_cast<std::size_t>(i)];
            const QPointF expected = At(graph, x, y);
            const QPointF actual = graph.PointPosition(i);
            EXPECT_NEAR(actual.x(), expected.x(), 0.01) << "point " << i;
            EXPECT_NEAR(actual.y(), expected.y(), 0.01) << "point " << i;
        }
    }
}

TEST_F(EnvelopeGraphTest, ADragChangesExactlyItsBytesAsOneStepThatUndoes) {
    OpenMidi();
    Doc().SendToEditBuffer();
    ASSERT_TRUE(D50Eventually([](const d50::PatchData& d50) { return d50[kTvaTime3] == 50; }));
    const d50::PatchData before = Doc().Bytes();

    // Sideways, in several moves and back and forth: the time of point 3 only.
    const double unit = TimePixels(Tva(), 1);
    Drag(Tva(), 3, {{5 * unit, 0}, {30 * unit, 1}, {20 * unit, 0}});
    d50::PatchData expected = before;
    expected[kTvaTime3] = 70;
    EXPECT_EQ(Doc().Bytes(), expected);
    ASSERT_EQ(Steps().count(), 1);
    EXPECT_EQ(Steps().undoText(), QStringLiteral("Time 3"));
    EXPECT_EQ(Leaf(frame, kTvaTime3), QStringLiteral("Time 3 [70]"));
    EXPECT_TRUE(D50Eventually([](const d50::PatchData& d50) { return d50[kTvaTime3] == 70; }));

    Steps().undo();
    EXPECT_EQ(Doc().Bytes(), before);
    EXPECT_TRUE(D50Eventually([](const d50::PatchData& d50) { return d50[kTvaTime3] == 50; }));

    // Up and to the right: time and level, still one step, named by both.
    const double level = Tva().PlotRect().height() / 100;
    Drag(Tva(), 3, {{0, -10 * level}, {10 * unit, -25 * level}});
    expected = before;
    expected[kTvaTime3] = 60;
    expected[kTvaLevel3] = 75;
    EXPECT_EQ(Doc().Bytes(), expected);
    ASSERT_EQ(Steps().count(), 1);
    EXPECT_EQ(Steps().undoText(), QStringLiteral("Time 3, Level 3"));
    EXPECT_TRUE(D50Eventually(
        [](const d50::PatchData& d50) { return d50[kTvaTime3] == 60 && d50[kTvaLevel3] == 75; }));
    Steps().undo();
    EXPECT_EQ(Doc().Bytes(), before);
}

TEST_F(EnvelopeGraphTest, DragsStayWithinEachRange) {
    // Far beyond the graph: every value stops at the end of its range.
    Drag(Tva(), 3, {{2000, -2000}});
    EXPECT_EQ(Doc().GetByte(kTvaTime3), 100);
    EXPECT_EQ(Doc().GetByte(kTvaLevel3), 100);
    Drag(Tva(), 3, {{-2000, 2000}});
    EXPECT_EQ(Doc().GetByte(kTvaTime3), 0);
    EXPECT_EQ(Doc().GetByte(kTvaLevel3), 0);
    // The End Level is "0" or "100"; the pitch levels -50..50 are stored 0..100.
    Drag(Tva(), 5, {{0, -2000}});
    EXPECT_EQ(Doc().GetByte(kTvaEndLevel), 1);
    EnvelopeGraph& pitch = *Panel().PitchGraph(0);
    Drag(pitch, 0, {{0, 2000}});
    EXPECT_EQ(Doc().GetByte(kPitchLevel0), 0);
    Drag(pitch, 4, {{2000, -2000}});
    EXPECT_EQ(Doc().GetByte(kPitchTime4), 50);
    EXPECT_EQ(Doc().GetByte(kPitchEndLevel), 100);
}

TEST_F(EnvelopeGraphTest, KeysSelectPointsAndChangeThem) {
    Tva().setFocus(Qt::TabFocusReason);
    ProcessEvents();
    EXPECT_EQ(Tva().SelectedPoint(), 1); // the start has no bytes of its own
    QTest::keyClick(&Tva(), Qt::Key_Tab);
    QTest::keyClick(&Tva(), Qt::Key_Tab);
    EXPECT_EQ(Tva().SelectedPoint(), 3);
    QTest::keyClick(&Tva(), Qt::Key_Right);
    QTest::keyClick(&Tva(), Qt::Key_Right);
    QTest::keyClick(&Tva(), Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(&Tva(), Qt::Key_Down);
    EXPECT_EQ(Doc().GetByte(kTvaTime3), 52);
    EXPECT_EQ(Doc().GetByte(kTvaLevel3), 59);
    // The keys on one point are one step.
    EXPECT_EQ(Steps().count(), 1);
    EXPECT_EQ(Steps().undoText(), QStringLiteral("Time 3, Level 3"));

    QTest::keyClick(&Tva(), Qt::Key_Backtab);
    EXPECT_EQ(Tva().SelectedPoint(), 2);
    QTest::keyClick(&Tva(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(Doc().GetByte(kTvaTime1 + 1), 40);
    EXPECT_EQ(Steps().count(), 2);
    EXPECT_EQ(Steps().undoText(), QStringLiteral("Time 2"));

    // Past the last point Tab leaves the graph.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(&Tva(), Qt::Key_Tab);
    }
    EXPECT_FALSE(Tva().hasFocus());
}

TEST_F(EnvelopeGraphTest, TheGraphFollowsAValueEditorAndRedrawsOnlyForItsBytes) {
    int paints = 0;
    struct PaintCounter : QObject {
        int& count;
        explicit PaintCounter(int& counter) : count(counter) {}
        bool eventFilter(QObject*, QEvent* event) override {
            count += event->type() == QEvent::Paint;
            return false;
        }
    } counter(paints);
    Tva().installEventFilter(&counter);
    ProcessEvents();
    paints = 0;

    // The cutoff frequency is no envelope byte: no redraw.
    Doc().SetByte(kCutoff, 80);
    ProcessEvents();
    EXPECT_EQ(paints, 0);

    CEditD50View& view = ViewOf(frame);
    auto* editor = dynamic_cast<NumberEditor*>(view.OpenEditor(view.LeafItem(kTvaTime3)));
    ASSERT_NE(editor, nullptr);
    const QPointF before = Tva().PointPosition(3);
    editor->Slider()->setValue(80);
    ProcessEvents();
    EXPECT_NEAR(Tva().PointPosition(3).x() - before.x(), TimePixels(Tva(), 30), 0.01);
    EXPECT_GT(paints, 0);
    editor->accept();
    Tva().removeEventFilter(&counter);
}

TEST_F(EnvelopeGraphTest, ThePanelFollowsTheTreeSelection) {
    CEditD50View& view = ViewOf(frame);
    frame->resizeDocks({frame->EnvelopeDock()}, {250}, Qt::Horizontal);
    ProcessEvents();
    ASSERT_EQ(Panel().ColumnCount(), 1);

    // A leaf of the lower tone's partial 2 TVA: that partial, with the point of the leaf.
    view.setCurrentItem(view.LeafItem(256 + kTvaLevel3));
    EXPECT_EQ(Panel().FocusTone(), 1);
    EXPECT_EQ(Panel().FocusPartial(), 1);
    EXPECT_TRUE(Panel().AmplifierGraph(1, 1)->isVisible());
    EXPECT_FALSE(Tva().isVisible());
    EXPECT_EQ(Panel().AmplifierGraph(1, 1)->SelectedPoint(), 3);
    // A group counts as its first leaf: the upper tone's root is its common part.
    view.setCurrentItem(view.UpperToneRoot());
    EXPECT_EQ(Panel().FocusTone(), 0);
    EXPECT_TRUE(Panel().PitchGraph(0)->IsHighlighted());
    EXPECT_FALSE(Panel().FilterGraph(0, 1)->IsHighlighted());
    EXPECT_TRUE(Panel().FilterGraph(0, 1)->isVisible());

    // Wide enough: every partial at once.
    frame->resize(1400, frame->height());
    frame->resizeDocks({frame->EnvelopeDock()}, {1000}, Qt::Horizontal);
    ProcessEvents();
    EXPECT_EQ(Panel().ColumnCount(), 4);
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_TRUE(Panel().AmplifierGraph(slot / 2, slot % 2)->isVisible());
    }
}

TEST_F(EnvelopeGraphTest, APartialPlayedAsPcmShowsNoFilterEnvelope) {
    frame->resize(1400, frame->height());
    frame->resizeDocks({frame->EnvelopeDock()}, {1000}, Qt::Horizontal);
    ProcessEvents();
    ASSERT_EQ(Panel().ColumnCount(), 4);
    constexpr int kUpperStructure = 128 + 10;
    constexpr int kLowerStructure = 320 + 10;
    const auto filtersShown = [this] {
        std::vector<bool> shown;
        for (int slot = 0; slot < 4; ++slot) {
            shown.push_back(Panel().FilterGraph(slot / 2, slot % 2)->isVisible());
        }
        return shown;
    };
    EXPECT_EQ(filtersShown(), (std::vector<bool>{true, true, true, true}));

    Doc().SetByte(kUpperStructure, 2); // P+S
    Doc().SetByte(kLowerStructure, 4); // S+P with the ring modulator
    EXPECT_EQ(filtersShown(), (std::vector<bool>{false, true, true, false}));
    EXPECT_TRUE(Panel().AmplifierGraph(0, 0)->isVisible());
    Doc().SetByte(kUpperStructure, 5); // P+P
    EXPECT_EQ(filtersShown(), (std::vector<bool>{false, false, true, false}));

    Steps().undo();
    Steps().undo();
    Steps().undo();
    EXPECT_EQ(filtersShown(), (std::vector<bool>{true, true, true, true}));
}

TEST_F(EnvelopeGraphTest, TheViewCommandShowsAndHidesThePanelAndItIsRemembered) {
    ASSERT_NE(frame->Action(cmd::kEnvelopes), nullptr);
    EXPECT_TRUE(frame->IsEnvelopePanelShown());
    frame->UpdateCommandUI();
    EXPECT_TRUE(frame->Action(cmd::kEnvelopes)->isChecked());

    frame->resizeDocks({frame->EnvelopeDock()}, {260}, Qt::Horizontal);
    ProcessEvents();
    const int width = frame->EnvelopeDock()->width();
    frame->DestroyFrame();
    ProcessEvents();
    EXPECT_EQ(Settings::dims_EnvDX(), width);

    CEditD50Frame* second = NewPatchWindow();
    ProcessEvents();
    EXPECT_EQ(second->EnvelopeDock()->width(), width);
    ASSERT_TRUE(second->RunCommand(cmd::kEnvelopes));
    EXPECT_FALSE(second->IsEnvelopePanelShown());
    EXPECT_FALSE(second->Action(cmd::kEnvelopes)->isChecked());
    EXPECT_EQ(Settings::dims_EnvShown(), 0);
    EXPECT_FALSE(NewPatchWindow()->IsEnvelopePanelShown());
}

TEST_F(EnvelopeGraphTest, MinimizingAWindowLeavesThePanelsShownForTheNextWindows) {
    frame->ShowStructurePanel(true);
    frame->showMinimized();
    ProcessEvents();
    frame->showNormal();
    ProcessEvents();
    EXPECT_TRUE(frame->IsEnvelopePanelShown());
    EXPECT_EQ(Settings::dims_EnvShown(), 1);
    EXPECT_EQ(Settings::dims_StructShown(), 1);
    CEditD50Frame* next = NewPatchWindow();
    EXPECT_TRUE(next->IsEnvelopePanelShown());
    EXPECT_TRUE(next->IsStructurePanelShown());

    // The panel's own close button still hides it for good.
    next->EnvelopeDock()->close();
    ProcessEvents();
    EXPECT_FALSE(next->IsEnvelopePanelShown());
    EXPECT_EQ(Settings::dims_EnvShown(), 0);
    EXPECT_FALSE(NewPatchWindow()->IsEnvelopePanelShown());
}

TEST_F(EnvelopeGraphTest, WhileComparingTheGraphsTakeNoEdits) {
    frame->RunCommand(cmd::kCompare);
    Drag(Tva(), 3, {{40, -40}});
    EXPECT_EQ(Doc().GetByte(kTvaTime3), 50);
    EXPECT_EQ(Steps().count(), 0);
}

} // namespace
