// Framework figures: a service's time from start to ready and its resident memory, and the
// logger's time for lines on both files against Poco writing the same two files, in alternated rounds.
#include "AlternatedRounds.h"
#include "logging/Logger.h"
#include "serviceinit/NamedMutex.h"

#include <Poco/AutoPtr.h>
#include <Poco/File.h>
#include <Poco/FileChannel.h>
#include <Poco/FormattingChannel.h>
#include <Poco/Logger.h>
#include <Poco/PatternFormatter.h>
#include <Poco/Process.h>
#include <Poco/TemporaryFile.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

long residentKilobytes(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 12, '\n');
    }
    return -1;
}

void startupFigures() {
    const int runs = 20;
    std::vector<double> millis;
    std::vector<long> rss;
    const std::string root = Poco::TemporaryFile::tempName();
    for (int i = 0; i < runs; ++i) {
        const std::string name = "benchservice-" + std::to_string(::getpid());
        Poco::Process::Env env{{"KORVANE_TEST_SERVICE_NAME", name},
                               {"KORVANE_TEST_LOG_DIR", root + "/main"},
                               {"KORVANE_TEST_DEBUG_LOG_DIR", root + "/debug"}};
        const auto begin = Clock::now();
        Poco::ProcessHandle handle = Poco::Process::launch(KORVANE_TEST_SERVICE_PATH, {}, ".", nullptr, nullptr,
                                                           nullptr, env);
        while (!korvane::serviceinit::isNamedLockHeld("korvane-" + name + "-ready")) std::this_thread::sleep_for(std::chrono::microseconds(200));
        millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        rss.push_back(residentKilobytes(handle.id()));
        ::kill(handle.id(), SIGTERM);
        handle.wait();
        for (const char* suffix : {"-launch", "-ready"}) ::unlink(("/tmp/korvane-" + name + suffix + ".mutex").c_str());
    }
    Poco::File(root).remove(true);
    std::sort(millis.begin(), millis.end());
    std::sort(rss.begin(), rss.end());
    const double readyMs = millis[runs / 2], residentMb = rss[runs / 2] / 1024.0;
    std::printf("service start to ready: median %.1f ms (%.1f-%.1f) over %d runs, aim < 200 ms: %s\n", readyMs,
                millis.front(), millis.back(), runs, readyMs < 200 ? "met" : "TARGET MISSED");
    std::printf("service resident memory when ready: median %.1f MB (%.1f-%.1f), aim < 20 MB: %s\n", residentMb,
                rss.front() / 1024.0, rss.back() / 1024.0, residentMb < 20 ? "met" : "TARGET MISSED");
}

double seconds(Clock::time_point begin) { return std::chrono::duration<double>(Clock::now() - begin).count(); }

constexpr int kLines = 20000;
const std::string kText = "BenchMark: a typical log line with a number ";

// kLines lines through the logger into a fresh pair of files, until both files are complete.
double loggerRoundMs(const std::string& root) {
    auto& logger = korvane::logging::Logger::instance();
    logger.initialize("loggerbench", root + "/main", false, 8, 8, "100 M", "64", root + "/debug", "");
    const auto begin = Clock::now();
    for (int i = 0; i < kLines; ++i) korvane::logging::logWarning() << kText << i;
    logger.shutdown();  // drains both asynchronous files
    const double ms = seconds(begin) * 1000;
    Poco::File(root).remove(true);
    return ms;
}

// The same work with Poco alone: every line formatted into the same two files, synchronously.
double pocoRoundMs(const std::string& root, int round) {
    Poco::File(root + "/plain").createDirectories();
    auto plainLogger = [&](const std::string& name) -> Poco::Logger& {
        Poco::AutoPtr<Poco::FileChannel> file(new Poco::FileChannel(root + "/plain/" + name + ".log"));
        Poco::AutoPtr<Poco::FormattingChannel> formatting(new Poco::FormattingChannel(
            new Poco::PatternFormatter("[%Y-%m-%d %H:%M:%S:%i %Z][%P][%I][%q]: %t"), file));
        return Poco::Logger::create(name + std::to_string(round), formatting, Poco::Message::PRIO_TRACE);
    };
    Poco::Logger& plainMain = plainLogger("plainbench");
    Poco::Logger& plainDebug = plainLogger("plainbench-debug");
    const auto begin = Clock::now();
    for (int i = 0; i < kLines; ++i) {
        const std::string line = kText + std::to_string(i);
        plainMain.warning(line);
        plainDebug.warning(line);
    }
    plainMain.getChannel()->close();
    plainDebug.getChannel()->close();
    const double ms = seconds(begin) * 1000;
    Poco::Logger::destroy(plainMain.name());
    Poco::Logger::destroy(plainDebug.name());
    Poco::File(root).remove(true);
    return ms;
}

void loggerFigures() {
    int round = 0;
    korvane::bench::alternatedRounds(
        "logger, " + std::to_string(kLines) + " lines to both files", 5,
        [] { return loggerRoundMs(Poco::TemporaryFile::tempName()); },
        [&] { return pocoRoundMs(Poco::TemporaryFile::tempName(), round++); }, korvane::bench::noAim());
}

}  // namespace

int main() {
    startupFigures();
    loggerFigures();
    return 0;
}
