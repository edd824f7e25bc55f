// Start-up to the first bank window shown, and the refresh of a 64-row bank list, on the
// offscreen platform with the loopback backend and its simulated D50.

#include "app/simulated_loopback_backend.h"
#include "app/vexal_app.h"
#include "bank/vexal_doc.h"
#include "bank/vexal_frame.h"
#include "bank/vexal_view.h"
#include "framework/document_frame.h"
#include "settings/settings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

// A store in home that holds only the choice to work without an instrument: otherwise a start
// would wait in the dialog that asks how to reach the D50.
void UseNewStore(const QTemporaryDir& home) {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    QDir().mkpath(home.filePath(QStringLiteral("Oakmere")));
    QFile store(home.filePath(QStringLiteral("Oakmere/Vexal.ini")));
    if (store.open(QIODevice::WriteOnly)) {
        store.write("[1.0]\nmidi_Simulated=1\n");
    }
}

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
        UseNewStore(home);
        return true;
    }();
    (void)ready;
}

// Runs the platform until the window is exposed: put up, ready to be painted.
void WaitUntilExposed(const QWidget& window) {
    while (!window.windowHandle() || !window.windowHandle()->isExposed()) {
        QCoreApplication::processEvents();
    }
}

// The start-up steps after the single-instance check: document kinds, commands, the first
// window (Bank1) until it is exposed, then MIDI opened on the loopback. With a batch, as the
// program starts: the defaults read are stored together once the window is up.
bool StartUpToFirstWindowShown(benchmark::State& state, bool batchDefaults) {
    std::optional<Settings::DefaultsBatch> defaults;
    if (batchDefaults) {
        defaults.emplace();
    }
    auto app = std::make_unique<CVexalApp>(std::make_unique<SimulatedLoopbackBackend>());
    app->SetQuitHandler([] {});
    if (!app->InitInstance({})) {
        state.SkipWithError("start-up failed");
        return false;
    }
    QWidget* window = nullptr;
    while (!window) {
        QCoreApplication::processEvents();
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (dynamic_cast<DocumentFrame*>(top) && top->isVisible()) {
                window = top;
            }
        }
    }
    WaitUntilExposed(*window);
    defaults.reset();
    state.PauseTiming();
    app.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    state.ResumeTiming();
    return true;
}

// Every start but the first: the store holds what the first one created.
void BM_StartUpToFirstWindowShown(benchmark::State& state) {
    BenchEnvironment();
    for (auto _ : state) {
        if (!StartUpToFirstWindowShown(state, true)) {
            break;
        }
    }
}
BENCHMARK(BM_StartUpToFirstWindowShown)->Unit(benchmark::kMillisecond);

// A first start: every iteration on a store of its own, so that every value the start reads
// is created. Arg 1 holds the defaults back as the program does, arg 0
// stores each as it is read.
void BM_FirstStartOnFreshSettings(benchmark::State& state) {
    BenchEnvironment();
    const QByteArray kept = qgetenv("XDG_CONFIG_HOME");
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir home;
        UseNewStore(home);
        state.ResumeTiming();
        if (!StartUpToFirstWindowShown(state, state.range(0) != 0)) {
            break;
        }
    }
    qputenv("XDG_CONFIG_HOME", kept);
}
BENCHMARK(BM_FirstStartOnFreshSettings)
    ->ArgName("batch")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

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
