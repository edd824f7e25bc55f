#include "tools/cli/cli_application.h"

#include <string_view>

#ifdef VEXAL_CLI_SHEET
#include <QGuiApplication>
#endif

std::unique_ptr<QCoreApplication> MakeCliApplication(int& argc, char** argv) {
#ifdef VEXAL_CLI_SHEET
    if (argc > 1 && std::string_view(argv[1]) == "sheet") {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        return std::make_unique<QGuiApplication>(argc, argv);
    }
#endif
    return std::make_unique<QCoreApplication>(argc, argv);
}
