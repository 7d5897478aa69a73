#include "BuiltinCommands.h"
#include "EndtestCliApplication.h"
#include "EndtestVersion.h"

int main(int argc, char** argv) {
    korvane::tools::prod::RegisterBuiltinCommands();
    korvane::tools::prod::EndtestCliApplication application(
        "korvane-factoryprobe", korvane::tools::prod::EndtestVersionText(), "Production end-test command line.",
        "end-test command to run, followed by its arguments", "/var/log");
    return application.run(argc, argv);
}
