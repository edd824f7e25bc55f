// Opening a patch window (the 317-leaf tree and its 448 labels), relabelling it after a
// Randomize, one slider step of a value editor or of the Morph panel, and redrawing the envelope
// panel after a byte or the whole patch changed, on the offscreen platform with the engine closed.

#include "app/vexal_app.h"
#include "bench/support/offscreen_bench_app.h"
#include "editor/edit_d50_doc.h"
#include "editor/edit_d50_frame.h"
#include "editor/edit_d50_view.h"
#include "editor/envelope/envelope_graph.h"
#include "editor/envelope/envelope_panel.h"
#include "editor/morph/morph_panel.h"
#include "editor/number_editor.h"
#include "editor/patch_edit_command.h"
#include "editor/patch_partners.h"
#include "framework/document_frame.h"
#include "framework/document_template.h"
#include "midi/backends/loopback/loopback_backend.h"
#include "midi/midi_engine.h"
#include "model/randomizer.h"

#include <QApplication>
#include <QDockWidget>
#include <QFile>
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

// A view built on its own takes no second patches.
class NoPartners : public PatchPartners {
public:
    std::vector<PartnerPatch> OpenPatches(const CEditD50Doc*) const override { return {}; }
    std::vector<PartnerPatch> BankSlots() const override { return {}; }
    std::vector<PartnerPatch> LibrarySounds(const QString&) const override { return {}; }
};

// The view alone: building the tree and the initial refresh of all labels.
void BM_BuildTreeAndLabels(benchmark::State& state) {
    CVexalApp& app = BenchApp();
    CEditD50Doc document(app.Engine());
    NoPartners partners;
    for (auto _ : state) {
        CEditD50View view(
            {app, app, app.Engine(), app.Engine(), app.Receivers(), partners, app.Controllers()},
            document);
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

// One Morph slider step, from the slider to the bytes queued in the EditBuffer: the blend, the
// merged undo step, the changed runs written, the tree's and graphs' labels of the patch.
void BM_MorphSliderStep(benchmark::State& state) {
    CVexalApp& app = BenchApp();
    Document* document = app.OpenPatch();
    auto* frame = static_cast<CEditD50Frame*>(document->Frame());
    static_cast<CEditD50View*>(frame->View())->OnRandomize();
    PartnerPatch partner;
    partner.label = QStringLiteral("B");
    RandomGenerator generator;
    RandomizePatch(ParamCatalogue(), generator, partner.bytes.data());
    MorphPanel& panel = *frame->Morph();
    panel.SetPartner(partner);
    for (ParamGroup group : {ParamGroup::Structure, ParamGroup::Waveforms, ParamGroup::Pitch,
                             ParamGroup::KeyMode, ParamGroup::Names, ParamGroup::Midi}) {
        panel.SetLocked(group, false);
    }
    int percent = 0;
    for (auto _ : state) {
        percent = percent % 100 + 1;
        panel.Slider()->setValue(percent);
    }
    panel.Session().Cancel();
    delete frame;
}
BENCHMARK(BM_MorphSliderStep)->Unit(benchmark::kMicrosecond);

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

// A patch window wide enough for all ten envelope graphs, with a randomized patch.
CEditD50Frame* WideEnvelopeWindow(CVexalApp& app) {
    Document* document = app.OpenPatch();
    auto* frame = static_cast<CEditD50Frame*>(document->Frame());
    frame->resize(1400, 700);
    frame->ShowEnvelopePanel(true);
    frame->resizeDocks({frame->EnvelopeDock()}, {1000}, Qt::Horizontal);
    frame->PatchView()->OnRandomize();
    QCoreApplication::processEvents();
    return frame;
}

// One byte of an envelope changes (a drag step, one undo step for the run): the notice, and
// drawing the one graph whose bytes it touches, which is all the panel redraws.
void BM_EnvelopeOneByteChange(benchmark::State& state) {
    constexpr int kTvaTime3 = 41; // upper partial 1
    CVexalApp& app = BenchApp();
    CEditD50Frame* frame = WideEnvelopeWindow(app);
    CEditD50Doc& document = frame->PatchView()->GetDocument();
    EnvelopeGraph* graph = frame->Envelopes()->AmplifierGraph(0, 0);
    const int session = PatchEditCommand::NewSession();
    int value = 0;
    for (auto _ : state) {
        value = value == 40 ? 41 : 40;
        document.SetByte(kTvaTime3, value, session);
        benchmark::DoNotOptimize(graph->grab());
    }
    state.counters["columns"] = frame->Envelopes()->ColumnCount();
    delete frame;
}
BENCHMARK(BM_EnvelopeOneByteChange)->Unit(benchmark::kMicrosecond);

// The same with the whole panel drawn: the worst case of a change that touches every graph.
void BM_EnvelopeOneByteChangeWholePanel(benchmark::State& state) {
    constexpr int kTvaTime3 = 41;
    CVexalApp& app = BenchApp();
    CEditD50Frame* frame = WideEnvelopeWindow(app);
    CEditD50Doc& document = frame->PatchView()->GetDocument();
    const int session = PatchEditCommand::NewSession();
    int value = 0;
    for (auto _ : state) {
        value = value == 40 ? 41 : 40;
        document.SetByte(kTvaTime3, value, session);
        benchmark::DoNotOptimize(frame->Envelopes()->grab());
    }
    delete frame;
}
BENCHMARK(BM_EnvelopeOneByteChangeWholePanel)->Unit(benchmark::kMicrosecond);

// A whole new patch (a paste, a captured patch): the notice reaches the tree and all ten
// graphs, and the whole panel is drawn again.
void BM_EnvelopeWholePatchChange(benchmark::State& state) {
    CVexalApp& app = BenchApp();
    CEditD50Frame* frame = WideEnvelopeWindow(app);
    CEditD50Doc& document = frame->PatchView()->GetDocument();
    const d50::PatchData first = document.Bytes();
    frame->PatchView()->OnRandomize();
    const d50::PatchData second = document.Bytes();
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        document.SetPatch((flip ? first : second).data());
        benchmark::DoNotOptimize(frame->Envelopes()->grab());
    }
    delete frame;
}
BENCHMARK(BM_EnvelopeWholePatchChange)->Unit(benchmark::kMicrosecond);

} // namespace
