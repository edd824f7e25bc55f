#include "bench/support/offscreen_bench_app.h"

#include "app/vexal_app.h"
#include "midi/backends/loopback/loopback_backend.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

CVexalApp& OffscreenBenchApp() {
    static const bool environment = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        return true;
    }();
    (void)environment;
    static int argc = 1;
    static char name[] = "vexal_bench";
    static char* argv[] = {name, nullptr};
    static QApplication qtApp(argc, argv);
    static QTemporaryDir settingsHome;
    static const bool home = [] {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(settingsHome.path()));
        return true;
    }();
    (void)home;
    static CVexalApp app(std::make_unique<LoopbackBackend>());
    static const bool quiet = [] {
        // Closing the last window a benchmark opened must not end the program.
        app.SetQuitHandler([] {});
        return true;
    }();
    (void)quiet;
    return app;
}
