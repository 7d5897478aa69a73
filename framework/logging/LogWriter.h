#pragma once

#include <Poco/AutoPtr.h>
#include <Poco/Channel.h>
#include <Poco/Formatter.h>
#include <Poco/Message.h>
#include <Poco/Timestamp.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korvane::logging {

// One background thread that writes the lines of the process's logs in batches. A caller only
// appends its line to a queue, and wakes the thread only when it sleeps; the thread lets a burst
// gather for a moment, takes every queued line at once, formats each line once and hands every
// target one block of lines (bounded in size), so that a busy process pays one wake-up and one
// write per batch instead of one per line. Lines keep their order on every target.
class LogWriter {
public:
    // How long the thread waits after the first line of a batch before it takes the batch.
    static constexpr std::chrono::milliseconds GATHER_TIME{2};

    explicit LogWriter(Poco::AutoPtr<Poco::Formatter> formatter);
    ~LogWriter();
    LogWriter(const LogWriter&) = delete;
    LogWriter& operator=(const LogWriter&) = delete;

    // Adds a target (before start): it receives the lines of maxPriority and more severe ones
    // as blocks of at most about maxBlockBytes, one line per text line. Returns its bit.
    unsigned addTarget(Poco::AutoPtr<Poco::Channel> channel, int maxPriority, std::size_t maxBlockBytes);
    // A channel whose lines go to the targets of the given bits.
    Poco::AutoPtr<Poco::Channel> channelFor(unsigned targets);

    void start();
    // Writes what is queued, ends the thread and closes the targets.
    void stop();

    // A line of the calling thread (its id is the text threadId), stamped now.
    void enqueue(int priority, std::string text, const std::string& threadId, unsigned targets);
    void enqueue(const Poco::Message& message, unsigned targets);
    // Returns once every line queued before the call is written (at once, without the gather time).
    void flush();

    // The block size for a file that rotates at the given Poco rotation setting: a quarter of
    // a size setting ("4 K", "10 M", "500"), so a file outgrows its rotation size by little,
    // and at most 64 KiB.
    static std::size_t blockBytesForRotation(const std::string& rotation);

private:
    // What a caller hands over: no Poco::Message, whose construction asks for the process id.
    struct Entry {
        Poco::Timestamp time;
        int priority;
        unsigned targets;
        std::string text;
        std::string threadId;
    };
    struct Target {
        Poco::AutoPtr<Poco::Channel> channel;
        int maxPriority;
        std::size_t maxBlockBytes;
        std::string block;
    };

    void push(Entry entry);
    void run();
    void write(std::vector<Entry>& batch);
    void flush(Target& target);

    Poco::AutoPtr<Poco::Formatter> formatter;
    std::vector<Target> targets;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable written;
    unsigned long long queuedLines = 0;
    unsigned long long writtenLines = 0;
    bool urgent = false;
    std::vector<Entry> queue;
    bool sleeping = false;
    bool stopping = false;
    bool running = false;
    std::thread thread;
};

}  // namespace korvane::logging
