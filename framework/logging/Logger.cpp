/*
 * Routes each log line to a main log, a debug log and, if asked, the console. Start-up opens the
 * files, registers them as targets of one LogWriter and creates two Poco loggers, whose levels
 * then decide which target bits a line gets. A line is queued once with the bits of both logs
 * joined, while a dump goes through the Poco loggers and their channels instead. The writer and
 * the bits live in shared state outside the class. Lines logged before initialize or after
 * shutdown go to standard error.
 */
#include "Logger.h"

#include "CompressingFileChannel.h"
#include "LogFlush.h"
#include "LogLineFormatter.h"
#include "LogWriter.h"
#include "utils/AppPaths.h"

#include <Poco/AutoPtr.h>
#include <Poco/ConsoleChannel.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/FileChannel.h>
#include <Poco/Logger.h>
#include <Poco/Message.h>
#include <Poco/Path.h>

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <iostream>

namespace korvane::logging {

namespace {

// The writer holds a single formatter, so a change here alters both files and the console at once.
const char* const LOG_PATTERN = "[%Y-%m-%d %H:%M:%S:%i %Z][%P][%J][%q]: %t";

struct ChannelSettings {
    std::string rotationSize;
    std::string purgeCount;
    std::string purgeAge;
};

// What replaces "~" is the directory AppPaths::getLogDirectory returns. Its trailing slash is
// dropped first: with "/var/x/", the setting "~/logs" becomes "/var/x/logs", not "/var/x//logs".
std::string expandHome(const std::string& directory) {
    if (directory.empty() || directory[0] != '~') return directory;
    std::string homeDir = AppPaths::getLogDirectory().toStdString();
    if (!homeDir.empty() && homeDir.back() == '/') homeDir.pop_back();
    if (directory == "~") return homeDir;
    if (directory.rfind("~/", 0) == 0) return homeDir + directory.substr(1);
    return directory;  // "~user" is used unexpanded
}

// Creates the directory with its parents; the directory itself is made shared for every user,
// with the sticky bit so that no user can remove another's files.
bool ensureDirectory(const Logger& logger, const std::string& directory) {
    Poco::File dir(directory);
    try {
        // A directory that already exists keeps its permissions; the chmod below is reached just
        // for one created here.
        if (dir.exists()) return true;
        dir.createDirectories();
    } catch (const Poco::Exception&) {
        logger.printToConsole("InitializeLogger: Failed to create directory:" + directory);
        return false;
    }
    // Set explicitly because the process's umask cuts the mode given at creation. A failure is
    // reported, but the directory is still used.
    if (::chmod(directory.c_str(), S_ISVTX | S_IRWXU | S_IRWXG | S_IRWXO) != 0) {
        logger.printToConsole("InitializeLogger: Failed to set permissions for:" + directory);
    }
    return true;
}

// The opened rotating file, or nothing when it cannot be opened.
Poco::AutoPtr<Poco::Channel> openFile(const Logger& logger, const ChannelSettings& settings,
                                      const std::string& configuredDirectory, const std::string& fileName) {
    const std::string directory = expandHome(configuredDirectory);
    if (!ensureDirectory(logger, directory)) return {};

    // forDirectory treats the last part as a directory even without a trailing slash; otherwise
    // setFileName would replace it.
    Poco::Path path(Poco::Path::forDirectory(directory));
    path.setFileName(fileName);
    path.setExtension("log");

    Poco::AutoPtr<Poco::FileChannel> file(new Poco::FileChannel);
    file->setProperty("path", path.toString());
    file->setProperty("rotation", settings.rotationSize);
    file->setProperty("archive", "timestamp");
    file->setProperty("times", "local");
    // Archives are compressed by the wrapping channel, at a faster level than the file channel's.
    file->setProperty("compress", "false");
    // The two purge rules exclude each other here: an age, when given, wins over the count.
    if (!settings.purgeAge.empty()) {
        file->setProperty("purgeAge", settings.purgeAge);
    } else {
        file->setProperty("purgeCount", settings.purgeCount);
    }
    Poco::AutoPtr<CompressingFileChannel> channel(new CompressingFileChannel(file));
    try {
        // Opening now turns a bad path into a null result at start-up, and the caller then adds no
        // target for that log.
        channel->open();
    } catch (const Poco::FileException& e) {
        logger.printToConsole(std::string("InitializeLogger: Error while opening log files. Exception: ") + e.what() +
                              "(path: " + configuredDirectory + " )");
        return {};
    } catch (...) {
        logger.printToConsole("InitializeLogger: Error while opening log files. Exception: ...(path: " +
                              configuredDirectory + " )");
        return {};
    }
    return channel;
}

// The writer and the targets of the two logs. Kept out of the class and never destroyed:
// the logger itself is a static that may log while the program ends.
struct WriterState {
    std::unique_ptr<LogWriter> writer;
    // Zero bits mean that the log has no file; it then takes no line, whatever its level.
    unsigned mainTargets = 0;
    unsigned debugTargets = 0;
};

WriterState& writerState() {
    static WriterState* state = new WriterState;
    return *state;
}

// The writer's targets of a line of this priority (none: no log takes it).
unsigned targetsFor(const Poco::Logger* main, const Poco::Logger* debug, int priority) {
    const WriterState& state = writerState();
    // Poco's is() holds when the logger's level is at least the priority, and larger numbers are
    // less severe. With main at 4 and debug at 8, priority 6 yields just the debug bits and
    // priority 3 yields both sets.
    return (main->is(priority) ? state.mainTargets : 0u) | (debug->is(priority) ? state.debugTargets : 0u);
}

}  // namespace

// Does nothing while there is no writer, that is before initialize and after shutdown.
void flushLogs() {
    if (LogWriter* writer = writerState().writer.get()) writer->flush();
}

Logger& Logger::instance() {
    static Logger logger;
    return logger;
}

// Runs at process exit for the static instance; after an explicit shutdown the call returns at
// once.
Logger::~Logger() { shutdown(); }

void Logger::initialize(const std::string& shortName, const std::string& logDirectory, bool consoleLogging,
                        int debugLevelLimit, int level, const std::string& rotationSize,
                        const std::string& purgeCount, const std::string& debugLogDirectory,
                        const std::string& purgeAge) {
    std::lock_guard<std::mutex> lock(mutex);
    if (initialized) {
        // Can be called with the lock held, since logging a line does not take this mutex.
        warning("Logger is already initialized!!");
        return;
    }
    name = shortName;
    debugName = shortName + "-debug";
    debugLevel = debugLevelLimit;

    ChannelSettings settings{rotationSize, purgeCount, purgeAge};
    WriterState& state = writerState();
    state.writer = std::make_unique<LogWriter>(new LogLineFormatter(LOG_PATTERN));
    LogWriter* const writer = state.writer.get();
    // References into the shared state, so the bits set below are stored where targetsFor reads
    // them.
    unsigned& mainTargets = state.mainTargets;
    unsigned& debugTargets = state.debugTargets;
    const std::size_t blockBytes = LogWriter::blockBytesForRotation(rotationSize);

    mainTargets = 0;
    if (auto file = openFile(*this, settings, logDirectory, "korvane-" + name)) {
        mainTargets = writer->addTarget(file, Poco::Message::PRIO_TRACE, blockBytes);
    }
    // Without a file the logger is still created, with a null channel, so targetsFor needs no null
    // check. The lower level applies: level 6 with a debug limit of 4 gives 4, so the main log
    // takes nothing the debug level shuts out.
    mainLogger = &Poco::Logger::create(name, mainTargets ? writer->channelFor(mainTargets) : nullptr,
                                       std::min(level, debugLevel));

    // The console takes what the debug log takes. It is written by the logging thread, each
    // line before the debug file has it: the console target comes first.
    debugTargets = 0;
    if (auto file = openFile(*this, settings, debugLogDirectory, "korvane-" + debugName)) {
        if (consoleLogging) {
            debugTargets = writer->addTarget(new Poco::ConsoleChannel(std::cerr), Poco::Message::PRIO_TRACE,
                                             LogWriter::blockBytesForRotation(""));
        }
        // Joins the file's bit to the console's, if there is one, so that one queued line reaches
        // both.
        debugTargets |= writer->addTarget(file, Poco::Message::PRIO_TRACE, blockBytes);
    }
    debugLogger = &Poco::Logger::create(debugName, debugTargets ? writer->channelFor(debugTargets) : nullptr,
                                        debugLevel);
    // Comes after both files are set up, because targets have to be added before the writer
    // starts.
    writer->start();

    // Set last: until then log() prints to standard error and does not touch the loggers or the
    // writer.
    initialized = true;
}

void Logger::shutdown() {
    std::lock_guard<std::mutex> lock(mutex);
    if (!initialized) return;
    // Cleared first, so that lines checked from here on take the standard error path and a second
    // shutdown returns above.
    initialized = false;
    // Writes what is still queued and closes the files before the loggers go away.
    writerState().writer->stop();
    // Creating a Poco logger under a name that is still registered throws, so a later initialize
    // with the same name depends on these two calls.
    Poco::Logger::destroy(name);
    Poco::Logger::destroy(debugName);
    mainLogger = nullptr;
    debugLogger = nullptr;
    // The writer goes last, after the loggers whose channels feed it.
    writerState().writer.reset();
}

bool Logger::enabled(int priority) const {
    // True before start-up, so that a LogBuilder collects its text and log() can print it to
    // standard error.
    if (!initialized) return true;
    return targetsFor(mainLogger, debugLogger, priority) != 0;
}

void Logger::log(int priority, std::string text) {
    if (!initialized) {
        printToConsole("(Warning: Logger Not initialized): " + text);
        return;
    }
    const unsigned targets = targetsFor(mainLogger, debugLogger, priority);
    if (!targets) return;
    // Exceptions from queuing end here and do not reach the code that logs. The text may already
    // be moved away, so just the reason is printed.
    try {
        // One line for both logs and the console: they share their line format.
        writerState().writer->enqueue(priority, std::move(text), LogLineFormatter::currentThreadId(), targets);
    } catch (const Poco::FileException& e) {
        printToConsole(errorPrefix + e.what());
    } catch (...) {
        printToConsole(errorPrefix + "...");
    }
}

void Logger::fatal(const std::string& text) { log(Poco::Message::PRIO_FATAL, text); }
void Logger::critical(const std::string& text) { log(Poco::Message::PRIO_CRITICAL, text); }
void Logger::error(const std::string& text) { log(Poco::Message::PRIO_ERROR, text); }
void Logger::warning(const std::string& text) { log(Poco::Message::PRIO_WARNING, text); }
void Logger::information(const std::string& text) { log(Poco::Message::PRIO_INFORMATION, text); }
void Logger::debug(const std::string& text) { log(Poco::Message::PRIO_DEBUG, text); }
void Logger::trace(const std::string& text) { log(Poco::Message::PRIO_TRACE, text); }

void Logger::dump(const std::string& text, const void* buffer, std::size_t length, int priority) {
    if (!initialized) {
        printToConsole("(Warning: Logger Not initialized): " + text);
        return;
    }
    try {
        for (Poco::Logger* logger : {mainLogger, debugLogger}) {
            // Each Poco logger applies its own level and formats the bytes itself, so a dump both
            // logs take is sent once per log. A log without targets is skipped.
            if (logger == mainLogger ? writerState().mainTargets : writerState().debugTargets) logger->dump(text, buffer, length, static_cast<Poco::Message::Priority>(priority));
        }
    } catch (const Poco::FileException& e) {
        printToConsole(errorPrefix + e.what());
    } catch (...) {
        printToConsole(errorPrefix + "...");
    }
}

void Logger::printToConsole(const std::string& text) const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills a caller-owned struct, unlike localtime, so threads can print at the same time.
    localtime_r(&now, &local);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %X", &local);
    std::cerr << stamp << ": " << text << std::endl;
}

// For a temporary such as logError() << x this runs at the end of the full expression. A
// destructor is noexcept by default, so an escaping exception would end the process; hence both
// catches.
LogBuilder::~LogBuilder() {
    if (!logger || !active) return;  // moved from, or of a priority no log takes
    try {
        // Once a stream exists it holds the whole line, because the text collected so far was
        // moved into it.
        write(*logger, priority, stream ? stream->str() : std::move(text));
    } catch (const std::exception& e) {
        std::cerr << "LogBuilder: failed to write log message: " << e.what() << std::endl;
    } catch (...) {
        std::cerr << "LogBuilder: failed to write log message: unknown exception" << std::endl;
    }
}

// The line moves on to the writer; notice lines go as information.
void LogBuilder::write(Logger& logger, int priority, std::string text) {
    const int level = priority == Poco::Message::PRIO_NOTICE ? Poco::Message::PRIO_INFORMATION : priority;
    // Poco's priorities run from 1 (fatal) to 8 (trace); a value outside, such as 0 or 9, is
    // dropped silently.
    if (level >= Poco::Message::PRIO_FATAL && level <= Poco::Message::PRIO_TRACE) logger.log(level, std::move(text));
}

// The numbers here and below are Poco's priorities. The builder asks enabled() on construction, so
// a line that no log takes costs little more than that check.
LogBuilder logTrace() { return LogBuilder(8, Logger::instance()); }
LogBuilder logDebug() { return LogBuilder(7, Logger::instance()); }
LogBuilder logInformation() { return LogBuilder(6, Logger::instance()); }
LogBuilder logWarning() { return LogBuilder(4, Logger::instance()); }
LogBuilder logError() { return LogBuilder(3, Logger::instance()); }
LogBuilder logCritical() { return LogBuilder(2, Logger::instance()); }

}  // namespace korvane::logging
