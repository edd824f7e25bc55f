// Opening a patch window (the 317-leaf tree and its 448 labels), relabelling it after a
// Randomize, and one slider step of a value editor, on the offscreen platform with the engine
// closed.

#include "app/framework/document_frame.h"
#include "app/framework/document_template.h"
#include "app/vexal_app.h"
#include "bench/support/offscreen_bench_app.h"
#include "editor/edit_d50_doc.h"
#include "editor/edit_d50_view.h"
#include "editor/number_editor.h"
#include "midi/midi_engine.h"

#include <QSlider>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The offscreen application with the patch kind.
CVexalApp& BenchApp() {
    CVexalApp& app = OffscreenBenchApp();
    static const bool registered = [&app] {
        app.AddDocumentKinds();
        return true;
    }();
    (void)registered;
    return app;
}

// The whole of File New: document, frame, tree, labels, shown; then closed again.
void BM_OpenPatchWindow(benchmark::State& state) {
    CVexalApp& app = BenchApp();
    for (auto _ : state) {
        Document* document = app.OpenPatch();
        benchmark::DoNotOptimize(document);
        delete document->Frame();
    }
}
BENCHMARK(BM_OpenPatchWindow)->Unit(benchmark::kMicrosecond);

// The view alone: building the tree and the initial refresh of all labels.
void BM_BuildTreeAndLabels(benchmark::State& state) {
    CVexalApp& app = BenchApp();
    CEditD50Doc document(app.Engine());
    for (auto _ : state) {
        CEditD50View view({app, app, app.Engine(), app.Engine(), app.Receivers()}, document);
        view.OnInitialUpdate();
        benchmark::DoNotOptimize(view.topLevelItem(0));
    }
}
BENCHMARK(BM_BuildTreeAndLabels)->Unit(benchmark::kMicrosecond);

// Ctrl+R in an open window: a new patch, every label again, the EditBuffer write.
void BM_RandomizeAndRefreshAll(benchmark::State& state) {
    CVexalApp& app = BenchApp();
    Document* document = app.OpenPatch();
    auto* view = static_cast<CEditD50View*>(document->Frame()->View());
    for (auto _ : state) {
        view->OnRandomize();
        benchmark::DoNotOptimize(view->LeafItem(0));
    }
    delete document->Frame();
}
BENCHMARK(BM_RandomizeAndRefreshAll)->Unit(benchmark::kMicrosecond);

// Refresh-all on its own, the part of Randomize that touches the tree.
void BM_RefreshAll(benchmark::State& state) {
    CVexalApp& app = BenchApp();
    Document* document = app.OpenPatch();
    auto* view = static_cast<CEditD50View*>(document->Frame()->View());
    view->OnRandomize();
    for (auto _ : state) {
        view->RefreshAll();
    }
    delete document->Frame();
}
BENCHMARK(BM_RefreshAll)->Unit(benchmark::kMicrosecond);

// One slider step in the editor of "Cutoff Frequency": from the slider to the EditBuffer write,
// with the relabelling it causes. The steps alternate, so each one is a change, as in a drag.
void BM_SliderStepToEditBuffer(benchmark::State& state) {
    constexpr int kCutoffFrequency = 13;
    CVexalApp& app = BenchApp();
    Document* document = app.OpenPatch();
    auto* view = static_cast<CEditD50View*>(document->Frame()->View());
    auto* editor = static_cast<NumberEditor*>(view->OpenEditor(view->LeafItem(kCutoffFrequency)));
    int position = 0;
    for (auto _ : state) {
        position = position == 40 ? 41 : 40;
        editor->Slider()->setValue(position);
    }
    benchmark::DoNotOptimize(view->LeafItem(kCutoffFrequency)->text(0));
    delete document->Frame();
}
BENCHMARK(BM_SliderStepToEditBuffer)->Unit(benchmark::kMicrosecond);

} // namespace
