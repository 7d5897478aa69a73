/*
 * Runs the process-wide Logger through its life and reads back what it wrote: first standard error
 * before any initialize, then the files each fixture test puts in its own temporary directory. A
 * fixture test calls init, logs through the builder functions, calls shutdown so that the files
 * are complete, and only then searches the main and debug logs. The LoggerBeforeInitialize tests
 * need a Logger that has not been set up, so they stand ahead of the fixture tests. FullConsole
 * blocks standard error to show that callers do not wait for it.
 */
#include "logging/LogFlush.h"
#include "logging/Logger.h"

#include <Poco/DirectoryIterator.h>
#include <Poco/File.h>
#include <Poco/TemporaryFile.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <regex>
#include <sstream>
#include <thread>

using korvane::logging::LogBuilder;
using korvane::logging::Logger;

namespace {

// A file that cannot be opened reads as an empty string. A check that a line is absent therefore
// also passes when the log does not exist, so such checks need a partner that finds a line.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One logger configuration in a temporary directory; shut down at the end of the test.
class LoggerFixture : public ::testing::Test {
protected:
    // tempName only makes up a name and creates nothing. The directories appear when the logger,
    // or the test itself, makes them. gtest builds a new fixture object for each test, so no two
    // tests share a root.
    std::string root = Poco::TemporaryFile::tempName();
    std::string mainDir = root + "/main";
    std::string debugDir = root + "/debug";
    std::string name = "loggertest";

    // A higher number lets more through: init(8, 4) keeps everything down to trace in the debug
    // log and warnings and worse in the main log. The debug level comes first, here and in
    // initialize.
    void init(int debugLevel, int level, const std::string& rotation = "10 M", const std::string& purgeCount = "64",
              const std::string& purgeAge = "", bool console = false) {
        Logger::instance().initialize(name, mainDir, console, debugLevel, level, rotation, purgeCount, debugDir,
                                      purgeAge);
    }
    std::string mainLog() { return readFile(mainDir + "/korvane-" + name + ".log"); }
    std::string debugLog() { return readFile(debugDir + "/korvane-" + name + "-debug.log"); }

    // Shutdown comes before the removal so that the logger is done with its files when the
    // directory goes. Tests that already called shutdown reach it a second time here, so a
    // repeated call has to be harmless. The removal throws if the root was never created, so each
    // test must have made it.
    void TearDown() override {
        Logger::instance().shutdown();
        Poco::File(root).remove(true);
    }
};

// regex_match has to cover the whole captured text, so this also proves that exactly one line with
// one newline was written.
TEST(LoggerBeforeInitialize, WritesTimeStampedWarningToStandardError) {
    ASSERT_FALSE(Logger::instance().isInitialized());
    ::testing::internal::CaptureStderr();
    korvane::logging::logInformation() << "early " << 42;
    const std::string text = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(std::regex_match(
        text, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d: \(Warning: Logger Not initialized\): early 42\n)")))
        << text;
}

// The builder appends texts, characters and integers itself; what it writes is what a stream
// writes, also once a value of another kind or a manipulator has made it use one; a null text
// writes nothing and what follows it still is written.
TEST(LoggerBeforeInitialize, BuilderWritesValuesAsAStreamDoes) {
    // An ostream may not be given a null text, so this value is left out of the expected stream
    // and gets a line of its own below.
    const char* none = nullptr;
    const std::string text = "text";
    // The reference stream receives the same values in the same order. Its tail shows the
    // manipulators at work: 255 in hex is ff, 17 still in hex is 11, then 3 in decimal and 1.0 as
    // 1.000000, which gives "ff 1131.000000".
    std::ostringstream expected;
    expected << "a" << 'b' << text << std::string_view("view") << -42 << 18446744073709551615ull << true << 2.5
             << std::hex << 255 << " " << 17L << std::dec << 3 << std::fixed << 1.0;
    ::testing::internal::CaptureStderr();
    korvane::logging::logInformation() << "a" << 'b' << text << std::string_view("view") << -42
                                       << 18446744073709551615ull << true << 2.5 << std::hex << 255 << " " << 17L
                                       << std::dec << 3 << std::fixed << 1.0;
    // The null adds nothing between "null " and "end ", the short is written as a number and the
    // unsigned char as a character, hence "null end -7z".
    korvane::logging::logInformation() << "null " << none << "end " << static_cast<short>(-7) << static_cast<unsigned char>('z');
    const std::string captured = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(captured.find("): " + expected.str() + "\n"), std::string::npos) << captured;
    EXPECT_NE(captured.find("): null end -7z\n"), std::string::npos) << captured;
}

TEST_F(LoggerFixture, MainLogKeepsWarningsDebugLogKeepsTrace) {
    init(8, 4);
    korvane::logging::logTrace() << "line trace";
    korvane::logging::logInformation() << "line info";
    korvane::logging::logWarning() << "line warning";
    korvane::logging::logCritical() << "line critical";
    // Shutdown has to come before the files are read; lines still on their way to the logging
    // thread could otherwise be missing.
    Logger::instance().shutdown();

    // With main level 4, trace (8) and information (6) are dropped while warning (4) and critical
    // (2) stay. The debug log at level 8 takes all four.
    const std::string main = mainLog();
    const std::string debug = debugLog();
    EXPECT_EQ(main.find("line trace"), std::string::npos);
    EXPECT_EQ(main.find("line info"), std::string::npos);
    EXPECT_NE(main.find("][W]: line warning"), std::string::npos);
    EXPECT_NE(main.find("][C]: line critical"), std::string::npos);
    for (const char* line : {"][T]: line trace", "][I]: line info", "][W]: line warning", "][C]: line critical"}) {
        EXPECT_NE(debug.find(line), std::string::npos) << line;
    }
    // Layout: [date time:ms zone][pid][os thread id][priority]: text
    EXPECT_TRUE(std::regex_search(
        debug, std::regex(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d:\d{3} \w+\]\[\d+\]\[\d+\]\[T\]: line trace$)",
                          std::regex::multiline)))
        << debug;
}

// Standard error on a pipe that is full until release(): whatever writes to it waits. Read on
// a thread of its own once released; restored by close().
class FullConsole {
public:
    // Puts the write end of a pipe in place of descriptor 2 and keeps a copy of the real one in
    // saved. The logger must be initialized before this if its start-up is not to meet a blocked
    // console.
    FullConsole() {
        ::pipe(fds);
        saved = ::dup(2);
        ::dup2(fds[1], 2);
        // Non-blocking mode lets the filling loop end with an error once the pipe is full, where a
        // blocking write would hang the test. The mode belongs to the open pipe end, which
        // descriptor 2 shares, so putting the old flags back makes later writes to standard error
        // wait again.
        const int flags = ::fcntl(fds[1], F_GETFL);
        ::fcntl(fds[1], F_SETFL, flags | O_NONBLOCK);
        const std::string filler(4096, '.');
        while (::write(fds[1], filler.data(), filler.size()) > 0) {
        }
        ::fcntl(fds[1], F_SETFL, flags);
    }
    // Must be called once before close(), which joins this thread. The loop ends when read returns
    // 0, that is, when no write end of the pipe is open any more.
    void release() {
        reader = std::thread([this] {
            char buffer[4096];
            for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
        });
    }
    // What came after the filler.
    std::string close() {
        ::dup2(saved, 2);
        ::close(saved);
        ::close(fds[1]);
        // The reader sees the end of the pipe only after both write ends are gone: descriptor 2,
        // replaced by the dup2, and fds[1]. Joining before that would wait forever. After the
        // join, text belongs to this thread alone.
        reader.join();
        ::close(fds[0]);
        // Log lines begin with a bracket, so skipping the leading dots removes the filler and
        // nothing of the log.
        const std::size_t start = text.find_first_not_of('.');
        return start == std::string::npos ? std::string() : text.substr(start);
    }

private:
    int fds[2];
    int saved;
    std::thread reader;
    std::string text;
};

// The console takes the levels of the debug log, whatever the main log keeps, in the layout of
// the files. The logging thread writes it: a console that does not take its lines holds up no
// caller.
TEST_F(LoggerFixture, ConsoleTakesTheDebugLevelsOnTheLoggingThread) {
    // Debug level 7 admits debug (7) but not trace (8), and main level 4 shuts out information
    // (6). The console is therefore expected to show lines the main log lacks.
    init(7, 4, "10 M", "64", "", true);
    FullConsole console;
    // The lines are logged on another thread so that a blocked caller shows up as a timeout and
    // does not hang the test.
    auto logged = std::async(std::launch::async, [] {
        korvane::logging::logTrace() << "line trace";
        korvane::logging::logDebug() << "line debug";
        korvane::logging::logInformation() << "line info";
        korvane::logging::logError() << "line error";
    });
    // The result is stored and checked only after release(). Leaving the test here would destroy
    // the future first, and its destructor waits for a task that the full pipe might still hold
    // up.
    const bool returned = logged.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    console.release();
    // The flush needs the pipe to be read already, and it must come before close() so that the
    // queued lines reach the pipe and not the restored standard error.
    korvane::logging::flushLogs();
    const std::string text = console.close();
    EXPECT_TRUE(returned) << "a caller waited for the console";
    EXPECT_EQ(text.find("line trace"), std::string::npos) << text;
    for (const char* line : {"][D]: line debug", "][I]: line info", "][E]: line error"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
    EXPECT_TRUE(std::regex_search(
        text, std::regex(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d:\d{3} \w+\]\[\d+\]\[\d+\]\[D\]: line debug$)",
                         std::regex::multiline)))
        << text;
    Logger::instance().shutdown();
    EXPECT_EQ(debugLog().find("line trace"), std::string::npos);
    EXPECT_NE(debugLog().find("][D]: line debug"), std::string::npos);
    EXPECT_EQ(mainLog().find("line info"), std::string::npos);
}

// If the id were taken where the line is written, both lines would carry the id of the logging
// thread. The worker is joined first so that its line is in before shutdown.
TEST_F(LoggerFixture, ThreadIdIsTheLoggingThreadsOwn) {
    init(8, 4);
    korvane::logging::logInformation() << "from main";
    std::thread([] { korvane::logging::logInformation() << "from worker"; }).join();
    Logger::instance().shutdown();
    const std::string debug = debugLog();
    // The matches point into debug, so that string has to be a named variable that outlives them.
    std::smatch a, b;
    ASSERT_TRUE(std::regex_search(debug, a, std::regex(R"(\]\[(\d+)\]\[I\]: from main)")));
    ASSERT_TRUE(std::regex_search(debug, b, std::regex(R"(\]\[(\d+)\]\[I\]: from worker)")));
    EXPECT_NE(a[1], b[1]);
}

// Main level 6 alone would admit a warning (4), but debug level 3 stops it ahead of both files.
// Only the error (3) gets through.
TEST_F(LoggerFixture, MainLevelIsBoundedByDebugLevel) {
    init(3, 6);
    korvane::logging::logWarning() << "line warning";
    korvane::logging::logError() << "line error";
    Logger::instance().shutdown();
    EXPECT_EQ(mainLog().find("line warning"), std::string::npos);
    EXPECT_NE(mainLog().find("line error"), std::string::npos);
    EXPECT_EQ(debugLog().find("line warning"), std::string::npos);
}

// Priority 5 comes out as an information line, while 0 and 9 lie outside the range and write
// nothing, even with both logs fully open.
TEST_F(LoggerFixture, BuilderPrioritiesMapToOperations) {
    init(8, 8);
    LogBuilder(5, Logger::instance()) << "prio five";
    LogBuilder(0, Logger::instance()) << "prio zero";
    LogBuilder(9, Logger::instance()) << "prio nine";
    Logger::instance().shutdown();
    const std::string debug = debugLog();
    EXPECT_NE(debug.find("][I]: prio five"), std::string::npos);
    EXPECT_EQ(debug.find("prio zero"), std::string::npos);
    EXPECT_EQ(debug.find("prio nine"), std::string::npos);
}

TEST_F(LoggerFixture, SecondInitializeKeepsFirstConfiguration) {
    init(8, 4);
    // The second call has to leave its directories uncreated and report itself as a warning, which
    // main level 4 lets into the first configuration's log.
    Logger::instance().initialize("other", root + "/other", false, 8, 4, "10 M", "64", root + "/other", "");
    Logger::instance().shutdown();
    EXPECT_NE(mainLog().find("][W]: Logger is already initialized!!"), std::string::npos);
    EXPECT_FALSE(Poco::File(root + "/other").exists());
}

TEST_F(LoggerFixture, CreatedDirectoryIsSharedWithStickyBit) {
    init(8, 4);
    struct stat info {};
    ASSERT_EQ(::stat(debugDir.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions. The match is exact: a umask of
    // 022 taking effect would give 01755 and fail.
    EXPECT_EQ(info.st_mode & 07777, 01777);
}

TEST_F(LoggerFixture, HomeDirectoryIsExpanded) {
    // The value is copied into a string at once because setenv may invalidate the pointer that
    // getenv returned.
    const char* oldHome = std::getenv("HOME");
    const std::string saved = oldHome ? oldHome : "";
    Poco::File(root + "/home").createDirectories();
    ::setenv("HOME", (root + "/home").c_str(), 1);
    // Covers both forms: "~/logs" must lead to home/logs and a bare "~" to the home directory
    // itself.
    Logger::instance().initialize(name, "~/logs", false, 8, 4, "10 M", "64", "~", "");
    korvane::logging::logWarning() << "at home";
    Logger::instance().shutdown();
    ::setenv("HOME", saved.c_str(), 1);
    EXPECT_NE(readFile(root + "/home/logs/korvane-" + name + ".log").find("at home"), std::string::npos);
    EXPECT_NE(readFile(root + "/home/korvane-" + name + "-debug.log").find("at home"), std::string::npos);
}

TEST_F(LoggerFixture, RotatesAndPurgesArchives) {
    // 400 lines of more than 200 characters come to over 80,000 bytes, about twenty times the 4 K
    // limit, so many more archives arise than the two to be kept.
    init(8, 4, "4 K", "2");
    const std::string filler(200, 'x');
    for (int i = 0; i < 400; ++i) korvane::logging::logWarning() << "line " << i << " " << filler;
    Logger::instance().shutdown();

    int archives = 0;
    bool compressed = false;
    // The counters are reset on each pass because the loop below scans repeatedly until it sees a
    // compressed archive or the deadline passes.
    const auto scan = [&] {
        archives = 0;
        compressed = false;
        for (Poco::DirectoryIterator it(debugDir), end; it != end; ++it) {
            const std::string file = it.name();
            if (file == "korvane-" + name + "-debug.log") continue;
            // rfind with position 0 can match only at the start, so this is a prefix test: the
            // directory may hold the live log and its archives, nothing else.
            EXPECT_EQ(file.rfind("korvane-" + name + "-debug.log.", 0), 0u) << file;
            ++archives;
            // The length check keeps size() - 3 from wrapping around for a very short name.
            compressed = compressed || (file.size() > 3 && file.compare(file.size() - 3, 3, ".gz") == 0);
        }
    };
    // Archives are compressed in the background: a loaded machine may take a while.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (scan(); !compressed && std::chrono::steady_clock::now() < deadline; scan())
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_GE(archives, 1);
    EXPECT_LE(archives, 3);  // two kept, at most one more still being compressed
    EXPECT_TRUE(compressed);
    // Twice the rotation limit leaves room for the live file to run past 4 K before it is rotated.
    EXPECT_LT(debugLog().size(), 8u * 1024);
}

}  // namespace
