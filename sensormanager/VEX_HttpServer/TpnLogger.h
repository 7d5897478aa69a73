#pragma once

#include <mutex>
#include <string>

namespace Poco {
class Logger;
}

// The sensor manager's process-wide logger: a rotating file in the log directory and, when
// asked for, the console, both behind an asynchronous channel.
//
// Threads: every thread of the process logs through the singleton; the asynchronous channel
// writes on a thread of its own. Locks: mutex guards the set-up, the logger pointer and the
// shut-down.
class TpnLogger {
public:
    static TpnLogger& getInstance();

    // Configures once; later calls do nothing. Creates the log directory when it is missing.
    void InitializeLogger(const std::string& name, const std::string& logDirectory, bool console);
    void Shutdown();
    void shutdown() { Shutdown(); }
    bool isInitialized();

    void log(int priority, const std::string& text);
    void fatal(const std::string& text) { log(1, text); }
    void critical(const std::string& text) { log(2, text); }
    void error(const std::string& text) { log(3, text); }
    void warning(const std::string& text) { log(4, text); }
    void notice(const std::string& text) { log(5, text); }
    void information(const std::string& text) { log(6, text); }
    void debug(const std::string& text) { log(7, text); }
    void trace(const std::string& text) { log(8, text); }

    TpnLogger(const TpnLogger&) = delete;
    TpnLogger& operator=(const TpnLogger&) = delete;
    ~TpnLogger();

private:
    TpnLogger() = default;

    std::mutex mutex;
    Poco::Logger* logger = nullptr;
    bool initialised = false;
};
