// kvn_factorylog: appends one line to the production logbook from a script or a terminal.
#include <cstdio>
#include <string>
#include <vector>

#include "FactoryLogArguments.h"
#include "ProdLogbook.h"
#include "ProdLogbookDefaults.h"
#include "utils/RootPrefix.h"

using namespace korvane::tools::prod;

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto request = ParseFactoryLogArguments(arguments, korvane::utils::rootedPath(PROD_LOGBOOK_PATH));
    if (!request) {
        std::fputs(FactoryLogUsage().c_str(), stderr);
        return 2;
    }
    const ProdLogbook logbook(request->file, PROD_LOGBOOK_ROTATION_BYTES, PROD_LOGBOOK_LOCK_TIMEOUT_MS);
    if (!logbook.Append(request->record)) {
        std::fprintf(stderr, "kvn_factorylog: cannot write %s\n", request->file.c_str());
        return 1;
    }
    return 0;
}
