// A controller movement: from a control change arriving on the controllers' port to its
// parameter's byte queued for output in the EditBuffer, through the posted message, the
// assignment, the undo step it merges into and the relabelled leaf; on the offscreen platform
// with the engine closed (the EditBuffer fills all the same).

#include "app/vexal_app.h"
#include "bench/support/offscreen_bench_app.h"
#include "editor/controllers/controller_desk.h"
#include "editor/edit_d50_doc.h"
#include "framework/document_frame.h"
#include "midi/midi_engine.h"
#include "settings/controller_assignments.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

namespace {

void BM_ControlChangeToEditBuffer(benchmark::State& state) {
    constexpr int kCutoffFrequency = 13;
    CVexalApp& app = OffscreenBenchApp();
    if (!app.PatchTemplate()) {
        app.AddDocumentKinds();
    }
    ControllerAssignments::Assign({1, 74, kCutoffFrequency, ControllerMode::Absolute});
    auto* document = static_cast<CEditD50Doc*>(app.OpenPatch());
    app.Controllers()->SetPatchDocument(document);
    std::array<std::uint8_t, 3> change{0xB0, 74, 0};
    for (auto _ : state) {
        // Alternate values, so each one is a change, as in a movement.
        change[2] = change[2] == 40 ? 41 : 40;
        app.Engine().TakeControllerEvent(change.data(), change.size());
        QCoreApplication::processEvents();
    }
    if (document->GetByte(kCutoffFrequency) != (change[2] == 40 ? 31 : 32)) {
        state.SkipWithError("the control change did not reach the patch");
    }
    delete document->Frame();
}
BENCHMARK(BM_ControlChangeToEditBuffer)->Unit(benchmark::kMicrosecond);

} // namespace
