// Start-up to the first bank window shown, and the refresh of a 64-row bank list, on the
// offscreen platform with the loopback backend and its simulated D50.

#include "app/simulated_loopback_backend.h"
#include "app/vexal_app.h"
#include "bank/vexal_doc.h"
#include "bank/vexal_frame.h"
#include "bank/vexal_view.h"
#include "framework/document_frame.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Qt and a private settings store, once for the whole program.
void BenchEnvironment() {
    static const bool ready = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        static int argc = 1;
        static char name[] = "bench_app";
        static char* argv[] = {name, nullptr};
        static QApplication qtApp(argc, argv);
        static QTemporaryDir home;
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
        return true;
    }();
    (void)ready;
}

// The start-up steps after the single-instance check: document kinds, commands, the first
// window (Bank1) until it is exposed, then MIDI opened on the loopback.
void BM_StartUpToFirstWindowShown(benchmark::State& state) {
    BenchEnvironment();
    for (auto _ : state) {
        auto app = std::make_unique<CVexalApp>(std::make_unique<SimulatedLoopbackBackend>());
        app->SetQuitHandler([] {});
        if (!app->InitInstance({})) {
            state.SkipWithError("start-up failed");
            break;
        }
        // Shown means exposed: the platform has put the window up and it can be painted.
        QWidget* window = nullptr;
        while (!window || !window->windowHandle()->isExposed()) {
            QCoreApplication::processEvents();
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (dynamic_cast<DocumentFrame*>(top) && top->isVisible()) {
                    window = top;
                }
            }
        }
        state.PauseTiming();
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToFirstWindowShown)->Unit(benchmark::kMillisecond);

// Update of all 64 rows (three texts each) after a change of the bank.
void BM_RefreshBankList(benchmark::State& state) {
    BenchEnvironment();
    CVexalApp app(std::make_unique<SimulatedLoopbackBackend>());
    app.SetQuitHandler([] {});
    app.InitInstance({});
    auto* document = static_cast<CVexalDoc*>(app.OpenBank());
    document->LoadFactoryPresets();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        document->ReplaceBank(document->Bank());
        QCoreApplication::processEvents(); // the repaint the change asks for
    }
}
BENCHMARK(BM_RefreshBankList)->Unit(benchmark::kMicrosecond);

} // namespace
