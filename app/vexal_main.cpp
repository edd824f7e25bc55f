#include "app/vexal_main.h"

#include "app/midi_backend_factory.h"
#include "app/simulated_loopback_backend.h"
#include "app/simulator_stdin.h"
#include "app/single_instance.h"
#include "app/vexal_app.h"
#include "framework/app_messages.h"
#include "settings/build_facts.h"
#include "settings/settings.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

void InitVexalResources() {
    Q_INIT_RESOURCE(vexal_icons);
}

namespace {

// Answered before the application object exists, so they need no display.
bool AnswerInformationOption(int argc, char** argv) {
    if (argc != 2) {
        return false;
    }
    const std::string_view option = argv[1];
    if (option == "--version") {
        std::printf("vexal %s\n%s\n", ProgramVersion(), kProgramLicence);
        return true;
    }
    if (option == "--help") {
        std::printf(
            "Usage: vexal [FILE...]\n"
            "Opens each bank (.d50) or patch (.p50) file, whatever its name (a dump saved as\n"
            ".syx), in a window of its own; other D50 data is offered for import. Without a\n"
            "file that opens, an empty bank. With a copy of Vexal already running, the files\n"
            "open in it.\n"
            "  --version  show the program's version\n"
            "  --help     show this text\n");
        return true;
    }
    return false;
}

} // namespace

int RunVexal(int argc, char** argv) {
    if (AnswerInformationOption(argc, argv)) {
        return 0;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vexal"));
    QApplication::setOrganizationName(QStringLiteral("Oakmere"));
    QApplication::setDesktopFileName(QStringLiteral("vexal"));
    // The program ends with its last document view, not with whatever window closed last
    // (a message box shown while no document window is open would otherwise end it).
    QApplication::setQuitOnLastWindowClosed(false);
    InitVexalResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/vexal-48.png")));

    const QStringList files = QApplication::arguments().mid(1);

    SingleInstance instance;
    const SingleInstance::Lock lock = instance.Acquire();
    if (lock == SingleInstance::Lock::HeldByOtherCopy) {
        if (files.isEmpty()) {
            AppMessages::Warning(nullptr, QStringLiteral("Vexal is already running!"));
            return 0;
        }
        const SingleInstance::HandOver handOver = instance.SendOpenCommands(files);
        if (!handOver.reached) {
            AppMessages::Warning(nullptr, QStringLiteral("Vexal is already running!"));
            return 0;
        }
        // The running copy has told its user why; a script or file manager learns it from here.
        for (const QString& refused : handOver.refused) {
            std::fprintf(stderr, "Vexal: the running copy could not open %s\n",
                         QFile::encodeName(refused).constData());
        }
        return handOver.refused.isEmpty() ? 0 : 1;
    }
    if (lock == SingleInstance::Lock::Unavailable) {
        // Refusing to start would leave the user without the program while no copy runs.
        std::fprintf(stderr, "Vexal: %s; starting without handing files over between copies.\n",
                     instance.LockProblem().toLocal8Bit().constData());
    }

    // A first start reads dozens of values that are not there yet; they are stored in one
    // write once the first window is up, rather than the whole file once for each.
    std::optional<Settings::DefaultsBatch> startDefaults(std::in_place);
    CVexalApp app(CreateMidiBackend());
    if (lock == SingleInstance::Lock::Acquired) {
        instance.Listen([&app](const QString& command) { return app.OnOpenCommand(command); });
    }

    std::unique_ptr<SimulatorStdin> simulatorInput;
    if (auto* simulated = dynamic_cast<SimulatedLoopbackBackend*>(&app.Backend())) {
        simulatorInput = std::make_unique<SimulatorStdin>(simulated->D50());
    }

    if (!app.InitInstance(files)) {
        return 1;
    }
    QTimer::singleShot(0, [&startDefaults] { startDefaults.reset(); });
    return QApplication::exec();
}
