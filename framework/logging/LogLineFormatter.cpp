#include "LogLineFormatter.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace korvane::logging {

namespace {
std::string translatePattern(std::string pattern) {
    const std::string replacement = std::string("%[") + LogLineFormatter::THREAD_ID_PARAMETER + "]";
    for (std::size_t pos = pattern.find("%J"); pos != std::string::npos; pos = pattern.find("%J", pos)) {
        pattern.replace(pos, 2, replacement);
        pos += replacement.size();
    }
    return pattern;
}
}  // namespace

LogLineFormatter::LogLineFormatter(const std::string& pattern)
    : patternFormatter(new Poco::PatternFormatter(translatePattern(pattern))) {}

void LogLineFormatter::format(const Poco::Message& message, std::string& text) {
    patternFormatter->format(message, text);
}

std::string LogLineFormatter::currentThreadId() {
    thread_local const std::string id = std::to_string(static_cast<long>(::syscall(SYS_gettid)));
    return id;
}

}  // namespace korvane::logging
