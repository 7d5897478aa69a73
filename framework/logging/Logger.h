#pragma once

#include <charconv>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace Poco {
// Threads: any thread logs; the start-up and exit threads initialise and shut down. It owns the
// log writer while initialised. Locks: mutex serialises initialize and shutdown only; a line is
// logged without it.
class Logger;
class Formatter;
class Channel;
template <class C> class AutoPtr;
}  // namespace Poco

namespace korvane::logging {

// The process-wide logger: a main log (warnings and worse by default) and a debug log
// (down to trace), both rotating files written on background threads; optionally every line
// of the debug log also goes to the console, written by the logging thread. Before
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
    friend class LogBuilder;
    void log(int priority, std::string text);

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
// of a priority that no log takes is neither formatted nor written. Texts, characters and
// integers are appended as an output stream writes them; a stream is made only for the first
// value of another kind (or a manipulator), and takes every value after it.
class LogBuilder {
public:
    LogBuilder(int priority, Logger& logger) : priority(priority), logger(&logger), active(logger.enabled(priority)) {
        if (active) text.reserve(LINE_RESERVE);
    }
    LogBuilder(LogBuilder&& other) noexcept
        : priority(other.priority),
          logger(other.logger),
          active(other.active),
          text(std::move(other.text)),
          stream(std::move(other.stream)) {
        other.logger = nullptr;
    }
    ~LogBuilder();

    template <typename T>
    LogBuilder& operator<<(const T& value) {
        if (!active) return *this;
        if constexpr (appended<T>()) {
            if (!stream) {
                append(value);
                return *this;
            }
        }
        streamed() << value;
        return *this;
    }
    LogBuilder& operator<<(std::ostream& (*manipulator)(std::ostream&)) {
        if (active) streamed() << manipulator;
        return *this;
    }
    LogBuilder& operator<<(std::ios_base& (*manipulator)(std::ios_base&)) {
        if (active) streamed() << manipulator;
        return *this;
    }

private:
    static void write(Logger& logger, int priority, std::string text);

    // Room for a usual line, so that it is not grown piece by piece.
    static constexpr std::size_t LINE_RESERVE = 256;

    template <typename T>
    static constexpr bool appended() {
        using Element = std::remove_cv_t<std::remove_extent_t<T>>;
        if constexpr (std::is_array_v<T>) return std::is_same_v<Element, char>;
        return std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view> || std::is_same_v<T, char> ||
               std::is_same_v<T, const char*> || std::is_same_v<T, char*> ||
               (std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, signed char> &&
                !std::is_same_v<T, unsigned char> && !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char16_t> &&
                !std::is_same_v<T, char32_t>);
    }
    template <typename T>
    void append(const T& value) {
        if constexpr (std::is_array_v<T>) {
            text.append(value, std::char_traits<char>::length(value));
        } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
            if (value) text.append(value);  // a null pointer writes nothing, as on a stream
        } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view> ||
                             std::is_same_v<T, char>) {
            text += value;
        } else {
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
            text.append(digits, end);
        }
    }
    std::ostream& streamed() {
        if (!stream) stream = std::make_unique<std::ostringstream>(std::move(text), std::ios::out | std::ios::ate);
        return *stream;
    }

    int priority;
    Logger* logger;
    bool active;
    std::string text;
    std::unique_ptr<std::ostringstream> stream;
};

LogBuilder logTrace();
LogBuilder logDebug();
LogBuilder logInformation();
LogBuilder logWarning();
LogBuilder logError();
LogBuilder logCritical();

}  // namespace korvane::logging
