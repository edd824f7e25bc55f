#include "app/vexal_main.h"

#include "app/midi_backend_factory.h"
#include "app/simulated_loopback_backend.h"
#include "app/simulator_stdin.h"
#include "app/single_instance.h"
#include "app/ui/app_messages.h"
#include "app/vexal_app.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <memory>

void InitVexalResources() {
    Q_INIT_RESOURCE(vexal_icons);
}

int RunVexal(int argc, char** argv) {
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
        if (files.isEmpty() || !instance.SendOpenCommands(files)) {
            AppMessages::Warning(nullptr, QStringLiteral("Vexal is already running!"));
        }
        return 0;
    }
    if (lock == SingleInstance::Lock::Unavailable) {
        // Refusing to start would leave the user without the program while no copy runs.
        std::fprintf(stderr, "Vexal: %s; starting without handing files over between copies.\n",
                     instance.LockProblem().toLocal8Bit().constData());
    }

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
    return QApplication::exec();
}
