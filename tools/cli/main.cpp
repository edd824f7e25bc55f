// vexal-cli: the bank and patch file tools of Vexal on the command line. Qt Core only, so it
// runs without a display.

#include "settings/user_factory_dump.h"
#include "tools/cli/cli_application.h"
#include "tools/cli/command_table.h"

#include <QCoreApplication>

#include <iostream>

int main(int argc, char** argv) {
    const auto app = MakeCliApplication(argc, argv);
    // The settings and the user's factory dump are found under these names.
    QCoreApplication::setOrganizationName(QStringLiteral("Oakmere"));
    QCoreApplication::setApplicationName(QStringLiteral("Vexal"));
    InstallUserFactoryDump();

    CliStreams streams{std::cout, std::cerr};
    const int status = RunCli(QCoreApplication::arguments().mid(1), streams);
    std::cout.flush();
    return status;
}
