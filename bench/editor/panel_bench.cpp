// The panel beside the tree: a whole-patch change (Randomize, the Undo of a morph step) with
// the panel's visible part drawn again, and one drag step on a control from the mouse event to
// the bytes queued in the EditBuffer, on the offscreen platform with the engine closed.

#include "app/vexal_app.h"
#include "bench/support/offscreen_bench_app.h"
#include "editor/edit_d50_doc.h"
#include "editor/edit_d50_frame.h"
#include "editor/edit_d50_view.h"
#include "editor/panel/panel_control.h"
#include "editor/panel/patch_panel.h"
#include "framework/document.h"
#include "model/param_catalogue.h"
#include "model/randomizer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>

#include <benchmark/benchmark.h>

namespace {

CEditD50Frame* PanelWindow() {
    CVexalApp& app = OffscreenBenchApp();
    static const bool registered = [&app] {
        app.AddDocumentKinds();
        return true;
    }();
    (void)registered;
    auto* frame = static_cast<CEditD50Frame*>(app.OpenPatch()->Frame());
    frame->resize(1600, 1000);
    frame->show();
    frame->PatchView()->OnRandomize();
    QCoreApplication::processEvents();
    return frame;
}

// Ctrl+R: a new patch into the document, every control's text again, and the panel's visible
// part drawn.
void BM_PanelRandomizeRepaint(benchmark::State& state) {
    CEditD50Frame* frame = PanelWindow();
    for (auto _ : state) {
        frame->PatchView()->OnRandomize();
        benchmark::DoNotOptimize(frame->Panel()->viewport()->grab());
    }
    delete frame;
}
BENCHMARK(BM_PanelRandomizeRepaint)->Unit(benchmark::kMillisecond);

// Undo and redo of a step over the whole patch (a morph step stores the whole patch), each
// with the panel drawn: the time per change is half of an iteration.
void BM_PanelUndoMorphRepaint(benchmark::State& state) {
    CEditD50Frame* frame = PanelWindow();
    CEditD50Doc& document = frame->PatchView()->GetDocument();
    d50::PatchData morphed{};
    RandomGenerator generator;
    RandomizePatch(ParamCatalogue(), generator, morphed.data());
    document.EditBytes(QStringLiteral("Morph"), 0, morphed);
    for (auto _ : state) {
        document.UndoStack().undo();
        benchmark::DoNotOptimize(frame->Panel()->viewport()->grab());
        document.UndoStack().redo();
        benchmark::DoNotOptimize(frame->Panel()->viewport()->grab());
    }
    state.counters["changes"] =
        benchmark::Counter(2.0, benchmark::Counter::kIsIterationInvariantRate);
    delete frame;
}
BENCHMARK(BM_PanelUndoMorphRepaint)->Unit(benchmark::kMillisecond);

// One mouse move of a drag on Cutoff Frequency: the value from the pointer, the merged undo
// step, the byte into the EditBuffer, the tree's leaf, the graph and the control relabelled.
// The moves alternate by one step, so each one is a change, as in a drag.
void BM_PanelDragStepToEditBuffer(benchmark::State& state) {
    constexpr int kCutoffFrequency = 13;
    CEditD50Frame* frame = PanelWindow();
    PanelControl& control = *frame->Panel()->Control(kCutoffFrequency);
    const QPointF from = QRectF(control.rect()).center();
    const auto send = [&](QEvent::Type type, const QPointF& at, Qt::MouseButtons held) {
        QMouseEvent event(type, at, control.mapToGlobal(at), Qt::LeftButton, held, {});
        QApplication::sendEvent(&control, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    bool up = false;
    for (auto _ : state) {
        up = !up;
        send(QEvent::MouseMove, from - QPointF(0, up ? control.PixelsPerStep() : 0),
             Qt::LeftButton);
    }
    send(QEvent::MouseButtonRelease, from, Qt::NoButton);
    benchmark::DoNotOptimize(frame->PatchView()->GetDocument().GetByte(kCutoffFrequency));
    delete frame;
}
BENCHMARK(BM_PanelDragStepToEditBuffer)->Unit(benchmark::kMicrosecond);

} // namespace
