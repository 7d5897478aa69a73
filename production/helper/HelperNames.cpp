#include "Helper.h"

namespace korvane::tools::prod {

std::optional<std::pair<std::string, std::string>> Helper::ParseAsyncCommandName(const std::string& name) {
    for (const std::string* prefix : {&ASYNC_START_PREFIX, &ASYNC_STOP_PREFIX, &ASYNC_STATUS_PREFIX}) {
        if (name.compare(0, prefix->size(), *prefix) == 0) {
            return std::make_pair(*prefix, name.substr(prefix->size()));
        }
    }
    return std::nullopt;
}

}  // namespace korvane::tools::prod
