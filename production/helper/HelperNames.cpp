#include <QRegularExpression>

#include "Helper.h"
#include "logging/Logger.h"

namespace korvane::tools::prod {

std::optional<std::pair<std::string, std::string>> Helper::ParseAsyncCommandName(const std::string& name) {
    for (const std::string* prefix : {&ASYNC_START_PREFIX, &ASYNC_STOP_PREFIX, &ASYNC_STATUS_PREFIX}) {
        if (name.compare(0, prefix->size(), *prefix) == 0) {
            return std::make_pair(*prefix, name.substr(prefix->size()));
        }
    }
    return std::nullopt;
}

std::optional<std::string> Helper::ParseUpdaterVersionOutput(const QString& output) {
    logging::Logger::instance().debug("Parsing korvane-flashkit firmware version output: " + output.toStdString());
    static const QRegularExpression versionPattern(R"(Software Version:\s*(\S+))");
    const QRegularExpressionMatch match = versionPattern.match(output);
    if (!match.hasMatch()) return std::nullopt;
    return match.captured(1).trimmed().remove(',').toStdString();
}

}  // namespace korvane::tools::prod
