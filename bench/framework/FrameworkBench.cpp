// Framework figures: a service's time from start to ready and its resident memory, and the
// logger's throughput on both files against Poco writing the same two files.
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
    std::printf("service start to ready: median %.1f ms, max %.1f ms over %d runs (aim < 200 ms)\n",
                millis[runs / 2], millis.back(), runs);
    std::printf("service resident memory when ready: median %.1f MB, max %.1f MB (aim < 20 MB)\n",
                rss[runs / 2] / 1024.0, rss.back() / 1024.0);
}

double seconds(Clock::time_point begin) { return std::chrono::duration<double>(Clock::now() - begin).count(); }

void loggerFigures() {
    const int lines = 100000;
    const std::string root = Poco::TemporaryFile::tempName();
    const std::string text = "BenchMark: a typical log line with a number ";

    auto& logger = korvane::logging::Logger::instance();
    logger.initialize("loggerbench", root + "/main", false, 8, 8, "100 M", "64", root + "/debug", "");
    auto begin = Clock::now();
    for (int i = 0; i < lines; ++i) korvane::logging::logWarning() << text << i;
    const double queued = seconds(begin);
    logger.shutdown();  // drains both asynchronous files
    const double ours = seconds(begin);

    // The same work with Poco alone: every line formatted into the same two files, synchronously.
    Poco::File(root + "/plain").createDirectories();
    auto plainLogger = [&root](const std::string& name) -> Poco::Logger& {
        Poco::AutoPtr<Poco::FileChannel> file(new Poco::FileChannel(root + "/plain/" + name + ".log"));
        Poco::AutoPtr<Poco::FormattingChannel> formatting(new Poco::FormattingChannel(
            new Poco::PatternFormatter("[%Y-%m-%d %H:%M:%S:%i %Z][%P][%I][%q]: %t"), file));
        return Poco::Logger::create(name, formatting, Poco::Message::PRIO_TRACE);
    };
    Poco::Logger& plainMain = plainLogger("plainbench");
    Poco::Logger& plainDebug = plainLogger("plainbench-debug");
    begin = Clock::now();
    for (int i = 0; i < lines; ++i) {
        const std::string line = text + std::to_string(i);
        plainMain.warning(line);
        plainDebug.warning(line);
    }
    plainMain.getChannel()->close();
    plainDebug.getChannel()->close();
    const double poco = seconds(begin);
    Poco::File(root).remove(true);

    std::printf("logger, %d lines to both files: %.0f lines/s (caller returns after %.3f s, files complete after %.3f s)\n",
                lines, lines / ours, queued, ours);
    std::printf("Poco FileChannels, %d lines to the same two files: %.0f lines/s (%.3f s); logger time %.2f x Poco\n",
                lines, lines / poco, poco, ours / poco);
}

}  // namespace

int main() {
    startupFigures();
    loggerFigures();
    return 0;
}
