/*
 * Registers the built-in commands, then builds the command line application from its handler
 * factory, name, version and help texts, and hands the result of its run back as the exit code.
 */
#include "BuiltinCommands.h"
#include "EndtestCliApplication.h"
#include "EndtestVersion.h"

#include <memory>

int main(int argc, char** argv) {
    using namespace korvane::tools::prod;
    RegisterBuiltinCommands();
    EndtestCliApplication application(
        std::make_shared<EndtestCmdHandlerFactory>(), "korvane-factoryprobe", EndtestVersionText(),
        "Orvel Trellium Production Support Interface Tool for imx8mm-qmt0391 based device.", "/mnt/emmc_config/prod_log",
        QStringLiteral("Command to execute along wih the arguments (if required). e.g.  \nSET_SERIAL_NUMBER <serial_number>"));
    return application.run(argc, argv);
}
