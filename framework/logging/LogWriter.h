#pragma once

#include <Poco/AutoPtr.h>
#include <Poco/Channel.h>
#include <Poco/Formatter.h>
#include <Poco/Message.h>
#include <Poco/Timestamp.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korvane::logging {

class LogLineFormatter;

// One background thread that writes the lines of the process's logs in batches. A caller only
// appends its line to a queue of its own thread, and wakes the thread only when it sleeps; the
// thread lets a burst gather for a moment, takes every queued line of every thread at once (in
// the order they were logged), formats each line once and hands every target one block of lines
// (bounded in size), so that a busy process pays one wake-up and one write per batch instead of
// one per line, and threads that log at once do not wait for each other. Lines keep their order
// on every target, and a target writes each line before the targets added after it do.
//
// Threads: every logging thread enqueues; the owned writer thread takes and writes until stop().
// It holds the target channels. Locks: queuesMutex (the list of queues) is taken before a
// queue's mutex (its lines); mutex guards the writer's state, never held while taking or writing.
class LogWriter {
public:
    // How long the thread waits after the first line of a batch before it takes the batch.
    static constexpr std::chrono::milliseconds GATHER_TIME{2};

    explicit LogWriter(Poco::AutoPtr<Poco::Formatter> formatter);
    ~LogWriter();
    LogWriter(const LogWriter&) = delete;
    LogWriter& operator=(const LogWriter&) = delete;

    // Adds a target (before start): it receives the lines of maxPriority and more severe ones
    // as blocks of at most about maxBlockBytes, one line per text line, each line before any
    // later added target. Returns its bit.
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
        unsigned long long order;
        Poco::Timestamp time;
        int priority;
        unsigned targets;
        std::string text;
        std::string threadId;
    };
    // The lines of one thread not yet taken by the writer.
    struct ThreadQueue {
        std::mutex mutex;
        std::vector<Entry> entries;
        std::atomic<bool> detached{false};  // its thread has ended
    };
    struct Target {
        Poco::AutoPtr<Poco::Channel> channel;
        int maxPriority;
        std::size_t maxBlockBytes;
        std::string block;
    };

    ThreadQueue& queueOfThisThread();
    void push(Entry entry);
    // Takes every queued line, in the order logged; drops the queues of ended threads.
    void take(std::vector<Entry>& batch);
    void run();
    void write(std::vector<Entry>& batch);
    void flush(Target& target);

    const unsigned long long generation;  // tells the threads' queues of this writer from others'
    Poco::AutoPtr<Poco::Formatter> formatter;
    const LogLineFormatter* lineFormatter;  // the formatter, when it is one of these
    std::vector<Target> targets;

    std::mutex queuesMutex;
    std::vector<std::shared_ptr<ThreadQueue>> queues;
    std::atomic<unsigned long long> nextOrder{0};
    std::atomic<unsigned long long> queuedLines{0};
    std::atomic<bool> sleeping{false};

    std::mutex mutex;  // guards what follows
    std::condition_variable wake;
    std::condition_variable written;
    unsigned long long takenLines = 0;
    unsigned long long passesStarted = 0;
    unsigned long long passesDone = 0;
    bool urgent = false;
    bool stopping = false;
    bool running = false;
    std::thread thread;
};

}  // namespace korvane::logging
