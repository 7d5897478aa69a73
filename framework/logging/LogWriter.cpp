/*
 * Collects log lines from many threads and writes them in blocks from one thread. push puts each
 * entry in a queue belonging to the calling thread; run repeats passes in which take gathers and
 * sorts the queues' entries and write formats them into a block per target. The mutex guards the
 * run state and pass counts, queuesMutex the list of queues, and each queue's own mutex its
 * entries. Targets are read by the writer thread without a lock, so they must be added before
 * start.
 */
#include "LogWriter.h"

#include "LogLineFormatter.h"

#include <Poco/Exception.h>

#include <algorithm>
#include <optional>
#include <iterator>
#include <cctype>
#include <iostream>

namespace korvane::logging {

namespace {

constexpr std::size_t MAX_BLOCK_BYTES = 64 * 1024;

// Hands the lines logged to it to the writer for its targets.
class WriterChannel : public Poco::Channel {
public:
    // Only a reference is kept, so the writer must outlive its channels.
    WriterChannel(LogWriter& writer, unsigned targets) : writer(writer), targets(targets) {}
    void log(const Poco::Message& message) override { writer.enqueue(message, targets); }

private:
    LogWriter& writer;
    const unsigned targets;
};

}  // namespace

// Gives each writer its own number, which the per-thread caches compare; an address could be
// reused by a later writer.
static std::atomic<unsigned long long> writerGenerations{0};

LogWriter::LogWriter(Poco::AutoPtr<Poco::Formatter> formatter)
    : generation(++writerGenerations),
      formatter(std::move(formatter)),
      lineFormatter(dynamic_cast<const LogLineFormatter*>(this->formatter.get())) {}

LogWriter::~LogWriter() { stop(); }

unsigned LogWriter::addTarget(Poco::AutoPtr<Poco::Channel> channel, int maxPriority, std::size_t maxBlockBytes) {
    targets.push_back(Target{std::move(channel), maxPriority, std::max<std::size_t>(maxBlockBytes, 1), {}});
    // The result is the target's bit: 1 for the first, 2 for the second, 4 for the third. Bits can
    // be combined with | to address several targets.
    return 1u << (targets.size() - 1);
}

Poco::AutoPtr<Poco::Channel> LogWriter::channelFor(unsigned bits) { return new WriterChannel(*this, bits); }

void LogWriter::start() {
    std::lock_guard<std::mutex> lock(mutex);
    if (running) return;
    running = true;
    stopping = false;
    thread = std::thread(&LogWriter::run, this);
}

void LogWriter::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!running) return;
        stopping = true;
    }
    wake.notify_one();
    // Joined without the mutex, which run needs in order to finish. It leaves only after a pass
    // that found nothing, so lines queued before stop are still written.
    thread.join();
    std::lock_guard<std::mutex> lock(mutex);
    running = false;
    // Releases a flush still waiting, which then sees running false.
    written.notify_all();
    for (Target& target : targets) target.channel->close();
}

void LogWriter::enqueue(int priority, std::string text, const std::string& threadId, unsigned bits) {
    // The time is taken here on the logging thread; the order 0 is replaced in push.
    push(Entry{0, Poco::Timestamp(), priority, bits, std::move(text), threadId});
}

void LogWriter::enqueue(const Poco::Message& message, unsigned bits) {
    static const std::string none;
    push(Entry{0, message.getTime(), message.getPriority(), bits, message.getText(),
               message.get(LogLineFormatter::THREAD_ID_PARAMETER, none)});
}

// Every line queued before the call is taken by the next pass that starts; passes run one
// after another.
void LogWriter::flush() {
    std::unique_lock<std::mutex> lock(mutex);
    // takenLines grows only after a batch is written, so equal counts mean nothing is outstanding.
    if (!running || queuedLines.load() == takenLines) return;
    // A pass under way may already have gone by this thread's queue. With 5 started and 4 done,
    // the wait is for pass 6.
    const unsigned long long pass = passesStarted + 1;
    urgent = true;
    sleeping = false;
    wake.notify_one();
    written.wait(lock, [&] { return passesDone >= pass || !running; });
}

LogWriter::ThreadQueue& LogWriter::queueOfThisThread() {
    // The queues this thread logged to, by writer; marked ended with the thread.
    struct Cache {
        // Shared with the writer's list, so that a queue lives on whichever of the thread and the
        // writer goes first.
        std::vector<std::pair<unsigned long long, std::shared_ptr<ThreadQueue>>> queues;
        ~Cache() {
            for (auto& entry : queues) entry.second->detached = true;
        }
    };
    thread_local Cache cache;
    for (auto& [owner, queue] : cache.queues)
        if (owner == generation) return *queue;
    auto queue = std::make_shared<ThreadQueue>();
    {
        std::lock_guard<std::mutex> lock(queuesMutex);
        queues.push_back(queue);
    }
    constexpr std::size_t KEPT_WRITERS = 4;  // writers of the past are forgotten
    if (cache.queues.size() >= KEPT_WRITERS) {
        // The entries left in the dropped queue are still taken. If the thread logs to that writer
        // again, it gets a new queue, and the order numbers keep the lines in sequence.
        cache.queues.front().second->detached = true;
        cache.queues.erase(cache.queues.begin());
    }
    cache.queues.emplace_back(generation, queue);
    return *queue;
}

void LogWriter::push(Entry entry) {
    ThreadQueue& queue = queueOfThisThread();
    {
        std::lock_guard<std::mutex> lock(queue.mutex);
        entry.order = nextOrder++;
        queue.entries.push_back(std::move(entry));
    }
    // Counted once the entry is in its queue, so that a writer woken by the count finds it there.
    ++queuedLines;
    // The count goes up before sleeping is read, while run sets sleeping before it reads the
    // count, so at least one side notices the other. The exchange lets a single thread do the
    // waking.
    if (sleeping.load() && sleeping.exchange(false)) {
        // One wake-up per batch; the lock orders it after the writer's check of the count.
        { std::lock_guard<std::mutex> lock(mutex); }
        wake.notify_one();
    }
}

void LogWriter::take(std::vector<Entry>& batch) {
    std::lock_guard<std::mutex> lock(queuesMutex);
    for (auto it = queues.begin(); it != queues.end();) {
        ThreadQueue& queue = **it;
        const bool ended = queue.detached;  // read before the entries: none come after it
        {
            std::lock_guard<std::mutex> queueLock(queue.mutex);
            if (batch.empty()) {
                // The queue gets the empty batch vector in return, and with it the room that
                // vector had already allocated.
                batch.swap(queue.entries);
            } else {
                std::move(queue.entries.begin(), queue.entries.end(), std::back_inserter(batch));
                queue.entries.clear();
            }
        }
        // Its last entries have just been moved out, so nothing is lost with it.
        if (ended) it = queues.erase(it);
        else ++it;
    }
    // Queues holding orders 1, 4 and 2, 3 are joined as 1, 4, 2, 3 and sorted to 1, 2, 3, 4.
    std::sort(batch.begin(), batch.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
}

void LogWriter::run() {
    std::vector<Entry> batch;
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        // Raised before take under the mutex, which is what lets flush rely on the next pass
        // seeing its lines.
        ++passesStarted;
        urgent = false;
        lock.unlock();
        take(batch);
        write(batch);
        lock.lock();
        takenLines += batch.size();
        ++passesDone;
        written.notify_all();
        const bool wrote = !batch.empty();
        batch.clear();
        // A flush that came during the pass gets its own pass at once, without the gathering
        // pause.
        if (urgent) continue;
        if (!wrote) {
            if (stopping) break;
            sleeping = true;
            wake.wait(lock, [this] { return queuedLines.load() != takenLines || stopping || urgent; });
            sleeping = false;
        }
        // Lines logged meanwhile (and while the last batch was written) join this batch without
        // waking anyone.
        if (!stopping && !urgent) wake.wait_for(lock, GATHER_TIME, [this] { return stopping || urgent; });
    }
}

void LogWriter::write(std::vector<Entry>& batch) {
    std::optional<Poco::Message> message;  // made once, when needed: it asks for the process id
    std::string line;
    for (Entry& entry : batch) {
        line.clear();
        try {
            // A false return has appended nothing, so the line is still empty for the other
            // formatter.
            if (!lineFormatter || !lineFormatter->format({entry.time, entry.priority, entry.text, entry.threadId}, line)) {
                if (!message) message.emplace();
                message->setTime(entry.time);
                message->setPriority(static_cast<Poco::Message::Priority>(entry.priority));
                message->setText(entry.text);
                message->set(LogLineFormatter::THREAD_ID_PARAMETER, entry.threadId);
                formatter->format(*message, line);
            }
        } catch (const std::exception&) {
            // A line that cannot be formatted is written as its bare text.
            line = entry.text;
        }
        for (std::size_t i = 0; i < targets.size(); ++i) {
            Target& target = targets[i];
            // Poco's smaller numbers are more severe: a maxPriority of 4 lets an error (3) through
            // and drops information (6).
            if (!(entry.targets & (1u << i)) || entry.priority > target.maxPriority) continue;
            if (!target.block.empty()) target.block += '\n';
            target.block += line;
            // Those added before it write first, so that they never have a line later than it.
            if (target.block.size() >= target.maxBlockBytes) {
                for (std::size_t j = 0; j <= i; ++j) flush(targets[j]);
            }
        }
    }
    // Nothing stays in a block between passes, so a finished pass means its lines have been handed
    // to the targets.
    for (Target& target : targets) flush(target);
}

// The target writes the block as one message, and so with one write.
void LogWriter::flush(Target& target) {
    if (target.block.empty()) return;
    try {
        target.channel->log(Poco::Message("", target.block, Poco::Message::PRIO_INFORMATION));
    } catch (const Poco::Exception& e) {
        std::cerr << "Error while logging. Exception: " << e.displayText() << std::endl;
    } catch (const std::exception& e) {
        std::cerr << "Error while logging. Exception: " << e.what() << std::endl;
    }
    // Cleared after a failure too: the block is not retried, and the writer thread carries on.
    target.block.clear();
}

// Returns a quarter of the rotation size, from 1 byte to 64 KiB: "100 K" gives 102400 / 4 = 25600,
// "10 M" is capped at 65536, and a bare "4000" counts as bytes and gives 1000.
std::size_t LogWriter::blockBytesForRotation(const std::string& rotation) {
    std::size_t pos = 0;
    while (pos < rotation.size() && std::isspace(static_cast<unsigned char>(rotation[pos]))) ++pos;
    const std::size_t digits = pos;
    std::size_t size = 0;
    while (pos < rotation.size() && std::isdigit(static_cast<unsigned char>(rotation[pos]))) {
        // Capped so that a long number cannot overflow; a quarter of the cap is still the largest
        // block, so the result stays the same.
        size = std::min<std::size_t>(size * 10 + static_cast<std::size_t>(rotation[pos] - '0'), MAX_BLOCK_BYTES * 4);
        ++pos;
    }
    if (pos == digits) return MAX_BLOCK_BYTES;  // rotation by time
    while (pos < rotation.size() && std::isspace(static_cast<unsigned char>(rotation[pos]))) ++pos;
    std::string unit = rotation.substr(pos);
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.pop_back();
    if (unit == "K") {
        size *= 1024;
    } else if (unit == "M") {
        size *= 1024 * 1024;
    } else if (!unit.empty()) {
        return MAX_BLOCK_BYTES;  // "<n> hours" and the like
    }
    return std::clamp<std::size_t>(size / 4, 1, MAX_BLOCK_BYTES);
}

}  // namespace korvane::logging
