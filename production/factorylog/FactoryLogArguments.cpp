#include "FactoryLogArguments.h"

#include "ProdLogbookDefaults.h"

namespace korvane::tools::prod {

namespace {
const std::string kFileOption = "--file";
}

std::optional<FactoryLogRequest> ParseFactoryLogArguments(const std::vector<std::string>& arguments,
                                                          const std::string& defaultFile) {
    if (arguments.size() < 2) return std::nullopt;
    FactoryLogRequest request{defaultFile, {}};
    std::size_t first = 0;
    if (arguments[0] == kFileOption) {
        request.file = arguments[1];
        first = 2;
    }
    if (arguments.size() < first + 3) return std::nullopt;
    const auto result = ParseLogbookResultWord(arguments[first + 2]);
    if (!result) return std::nullopt;
    request.record.source = arguments[first];
    request.record.action = arguments[first + 1];
    request.record.result = *result;
    for (std::size_t i = first + 3; i < arguments.size(); ++i) {
        const auto& extra = arguments[i];
        const auto equals = extra.find('=');
        if (equals == std::string::npos || equals == 0) return std::nullopt;
        request.record.fields.emplace_back(extra.substr(0, equals), extra.substr(equals + 1));
    }
    return request;
}

std::string FactoryLogUsage() {
    return "usage: kvn_factorylog [--file <path>] <source> <action> <PASSED|FAILED|ERROR|WARNING|INFO> "
           "[key=value ...]\nAdds one line to the production logbook (" +
           PROD_LOGBOOK_PATH + ").\n";
}

}  // namespace korvane::tools::prod
