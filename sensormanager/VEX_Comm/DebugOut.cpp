#include "VEX_Comm/DebugOut.h"

#include "VEX_HttpServer/TpnLogger.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void DebugOut(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    auto& logger = TpnLogger::getInstance();
    if (length < 0) {
        logger.trace("[DebugOut] Could not format message!!!");
        return;
    }
    if (length >= static_cast<int>(sizeof buffer)) {
        logger.trace(std::string("[DebugOut] ") + buffer + " not enough space for format!!!");
        return;
    }
    std::string text(buffer, static_cast<std::size_t>(length));
    if (!text.empty() && text.back() == '\n') text.pop_back();
    logger.trace("[DebugOut] " + text);
}

bool TraceSwitchFromValue(const char* value) {
    return value && *value && std::string(value) != "0";
}

bool TraceSwitch() {
    static const bool on = TraceSwitchFromValue(std::getenv("VEX_TRACE_COMM"));
    return on;
}

void TraceComm(int port, bool trace, const std::string& text, bool direction) {
    if (!trace) return;
    std::string escaped;
    escaped.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '\r') escaped += "\\r";
        else if (c == '\n') escaped += "\\n";
        else escaped += c;
    }
    DebugOut("%s: %i %s\r\n", direction ? "Send" : "Recv", port + 1, escaped.c_str());
}
