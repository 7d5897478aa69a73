#include "logging/LogWriter.h"

#include <Poco/PatternFormatter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using korvane::logging::LogWriter;

namespace {

// Keeps every block it is handed.
class RecordingChannel : public Poco::Channel {
public:
    void log(const Poco::Message& message) override {
        std::lock_guard<std::mutex> lock(mutex);
        blocks.push_back(message.getText());
    }
    void close() override { closed = true; }
    std::vector<std::string> lines() {
        std::vector<std::string> all;
        for (const std::string& block : blocks) {
            std::istringstream in(block);
            for (std::string line; std::getline(in, line);) all.push_back(line);
        }
        return all;
    }
    std::mutex mutex;
    std::vector<std::string> blocks;
    bool closed = false;
};

Poco::Message line(const std::string& text, Poco::Message::Priority priority = Poco::Message::PRIO_INFORMATION) {
    return Poco::Message("test", text, priority);
}

TEST(LogWriter, EveryLineOfEveryThreadArrivesInItsOrderInFewBlocks) {
    Poco::AutoPtr<RecordingChannel> target(new RecordingChannel);
    LogWriter writer(new Poco::PatternFormatter("%t"));
    const unsigned bit = writer.addTarget(target, Poco::Message::PRIO_TRACE, 64 * 1024);
    writer.start();
    constexpr int THREADS = 8, LINES = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&writer, bit, t] {
            for (int i = 0; i < LINES; ++i) writer.enqueue(line(std::to_string(t) + " " + std::to_string(i)), bit);
        });
    }
    for (std::thread& thread : threads) thread.join();
    writer.stop();

    EXPECT_TRUE(target->closed);
    std::map<int, int> next;
    const std::vector<std::string> lines = target->lines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(THREADS * LINES));
    for (const std::string& text : lines) {
        std::istringstream in(text);
        int t = -1, i = -1;
        in >> t >> i;
        ASSERT_EQ(i, next[t]) << text;
        next[t] = i + 1;
    }
    // Lines logged in a burst share their writes.
    EXPECT_LT(target->blocks.size(), lines.size() / 10);
}

TEST(LogWriter, TargetsTakeTheirBitsAndPrioritiesAndBoundedBlocks) {
    Poco::AutoPtr<RecordingChannel> file(new RecordingChannel), console(new RecordingChannel);
    LogWriter writer(new Poco::PatternFormatter("[%q] %t"));
    const unsigned fileBit = writer.addTarget(file, Poco::Message::PRIO_TRACE, 100);
    const unsigned consoleBit = writer.addTarget(console, Poco::Message::PRIO_INFORMATION, 100);
    writer.start();
    const std::string filler(40, 'x');
    for (int i = 0; i < 20; ++i) writer.enqueue(line("debug " + filler, Poco::Message::PRIO_DEBUG), fileBit | consoleBit);
    writer.enqueue(line("info both"), fileBit | consoleBit);
    writer.enqueue(line("info file only"), fileBit);
    writer.stop();

    EXPECT_EQ(console->lines(), std::vector<std::string>{"[I] info both"});
    const std::vector<std::string> lines = file->lines();
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines[0], "[D] debug " + filler);
    EXPECT_EQ(lines[21], "[I] info file only");
    for (const std::string& block : file->blocks) EXPECT_LT(block.size(), 100u + 60u) << block;
}

// Writes down which channel wrote which line, in the order written, for every channel at once.
class OrderedChannel : public Poco::Channel {
public:
    OrderedChannel(std::vector<std::string>& writes, std::string name) : writes(writes), name(std::move(name)) {}
    void log(const Poco::Message& message) override {
        std::istringstream in(message.getText());
        for (std::string line; std::getline(in, line);) writes.push_back(name + " " + line);
    }

private:
    std::vector<std::string>& writes;
    const std::string name;
};

// The console comes before the file, also when the file's blocks are smaller and fill first.
TEST(LogWriter, ATargetHasEveryLineBeforeTheTargetsAddedAfterIt) {
    std::vector<std::string> writes;
    LogWriter writer(new Poco::PatternFormatter("%t"));
    const unsigned bits = writer.addTarget(new OrderedChannel(writes, "console"), Poco::Message::PRIO_TRACE, 64 * 1024) |
                          writer.addTarget(new OrderedChannel(writes, "file"), Poco::Message::PRIO_TRACE, 50);
    constexpr int LINES = 100;
    for (int i = 0; i < LINES; ++i) writer.enqueue(line("line " + std::to_string(i)), bits);  // one batch
    writer.start();
    writer.stop();

    ASSERT_EQ(writes.size(), 2u * LINES);
    for (int i = 0; i < LINES; ++i) {
        const auto console = std::find(writes.begin(), writes.end(), "console line " + std::to_string(i));
        const auto file = std::find(writes.begin(), writes.end(), "file line " + std::to_string(i));
        ASSERT_TRUE(console != writes.end() && file != writes.end()) << i;
        EXPECT_LT(console, file) << i;
    }
}

TEST(LogWriter, FlushReturnsOnceEveryEarlierLineIsWritten) {
    Poco::AutoPtr<RecordingChannel> target(new RecordingChannel);
    LogWriter writer(new Poco::PatternFormatter("%t"));
    const unsigned bit = writer.addTarget(target, Poco::Message::PRIO_TRACE, 64 * 1024);
    writer.flush();  // not started: nothing to wait for
    writer.start();
    for (int round = 1; round <= 50; ++round) {
        writer.enqueue(line("line " + std::to_string(round)), bit);
        writer.flush();
        std::lock_guard<std::mutex> lock(target->mutex);
        ASSERT_EQ(target->blocks.size(), static_cast<std::size_t>(round));
    }
    writer.stop();
    writer.flush();
}

TEST(LogWriter, StopWithoutStartAndTwiceIsHarmless) {
    LogWriter writer(new Poco::PatternFormatter("%t"));
    writer.stop();
    writer.start();
    writer.stop();
    writer.stop();
}

TEST(LogWriter, BlockSizeFollowsTheRotationSize) {
    const std::vector<std::pair<std::string, std::size_t>> cases{
        {"4 K", 1024}, {"10 M", 64 * 1024}, {"400", 100}, {"2", 1}, {" 8K ", 2048},
        {"daily", 64 * 1024}, {"2 hours", 64 * 1024}, {"", 64 * 1024}, {"99999999999999999999 K", 64 * 1024}};
    for (const auto& [rotation, bytes] : cases) {
        EXPECT_EQ(LogWriter::blockBytesForRotation(rotation), bytes) << '"' << rotation << '"';
    }
}

}  // namespace
