#pragma once

#include <memory>
#include <mutex>
#include <sstream>
#include <string>

namespace Poco {
class Logger;
class Formatter;
class Channel;
template <class C> class AutoPtr;
}  // namespace Poco

namespace korvane::logging {

// The process-wide logger: a main log (warnings and worse by default) and a debug log
// (down to trace), both rotating files written on background threads; optionally the lines
// of the main log's level, and at least information, also go to the console. Before
// initialize() every line goes to standard error.
class Logger {
public:
    static Logger& instance();

    void initialize(const std::string& name, const std::string& logDirectory, bool consoleLogging,
                    int debugLevel, int level, const std::string& rotationSize,
                    const std::string& purgeCount, const std::string& debugLogDirectory,
                    const std::string& purgeAge);
    bool isInitialized() const { return initialized; }
    void shutdown();

    void fatal(const std::string& text);
    void critical(const std::string& text);
    void error(const std::string& text);
    void warning(const std::string& text);
    void information(const std::string& text);
    void info(const std::string& text) { information(text); }
    void debug(const std::string& text);
    void trace(const std::string& text);
    void dump(const std::string& text, const void* buffer, std::size_t length, int priority);

    int getDebugLevel() const { return debugLevel; }
    // True when a line of this priority reaches at least one log.
    bool enabled(int priority) const;
    void printToConsole(const std::string& text) const;

    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

private:
    Logger() = default;
    void log(int priority, const std::string& text);

    std::mutex mutex;
    std::string name;
    std::string debugName;
    bool initialized = false;
    Poco::Logger* mainLogger = nullptr;
    Poco::Logger* debugLogger = nullptr;
    int debugLevel = 8;
    const std::string errorPrefix = "Error while logging. Exception: ";
};

// Collects one line through operator<< and writes it at its priority when destroyed. A line
// of a priority that no log takes is neither formatted nor written.
class LogBuilder {
public:
    LogBuilder(int priority, Logger& logger) : priority(priority), logger(&logger), active(logger.enabled(priority)) {}
    LogBuilder(LogBuilder&& other) noexcept
        : priority(other.priority), logger(other.logger), active(other.active), stream(std::move(other.stream)) {
        other.logger = nullptr;
    }
    ~LogBuilder();

    template <typename T>
    LogBuilder& operator<<(const T& value) {
        if (active) stream << value;
        return *this;
    }

    static void write(Logger& logger, int priority, const std::string& text);

private:
    int priority;
    Logger* logger;
    bool active;
    std::stringstream stream;
};

LogBuilder logTrace();
LogBuilder logDebug();
LogBuilder logInformation();
LogBuilder logWarning();
LogBuilder logError();
LogBuilder logCritical();

}  // namespace korvane::logging
