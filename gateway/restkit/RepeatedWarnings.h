#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

namespace korvane::restkit {

// Warnings a client can repeat at will (a refused token, a busy route): the first of a kind is
// written at once; those that follow within the period are counted, and when the period ends
// the last of them is written once with the count it stands for, e.g.
// "restkit.JwtAuth: token verification failed (41 times in the last 10 s)". A kind is a fixed
// text, so the kinds held stay few whatever the clients send; a warning of another kind (an
// upstream that does not answer) is not held back by them.
//
// Threads: any thread warns; a thread of its own writes the counts whose period has ended.
// Locks: mutex guards the kinds; lines are written after it is let go.
class RepeatedWarnings {
public:
    using Clock = std::chrono::steady_clock;

    // The process's, with a period of 10 s.
    static RepeatedWarnings& instance();

    explicit RepeatedWarnings(Clock::duration period);
    ~RepeatedWarnings();  // writes the counts not yet written
    RepeatedWarnings(const RepeatedWarnings&) = delete;
    RepeatedWarnings& operator=(const RepeatedWarnings&) = delete;

    void warn(std::string_view kind, std::string text);
    // Writes the counts not yet written now (at a server's stop).
    void flush();

private:
    struct Kind {
        Clock::time_point periodEnd{};
        std::uint64_t count = 0;  // held back since the last line
        std::string last;         // the last of them
    };

    void run();
    std::string summary(const Kind& kind) const;

    const Clock::duration period;
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, Kind, std::less<>> kinds;
    bool stopping = false;
    std::thread writer;
};

// A warning built as logging::logWarning()'s are, written through RepeatedWarnings::instance()
// under its kind when it goes: repeatedWarning("restkit.router: 404") << "... " << path;
class RepeatedWarning {
public:
    explicit RepeatedWarning(std::string_view kind) : kind(kind) {}
    ~RepeatedWarning() { RepeatedWarnings::instance().warn(kind, text.str()); }
    RepeatedWarning(const RepeatedWarning&) = delete;
    RepeatedWarning& operator=(const RepeatedWarning&) = delete;

    template <class T>
    RepeatedWarning& operator<<(const T& value) {
        text << value;
        return *this;
    }

private:
    std::string_view kind;  // a fixed text
    std::ostringstream text;
};

inline RepeatedWarning repeatedWarning(std::string_view kind) { return RepeatedWarning(kind); }

}  // namespace korvane::restkit
