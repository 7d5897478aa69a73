// Adapter link benchmark.
// 1. One request and reply ("A.6400#1" and its I.212 reply) through the sensor manager's
//    serial layer over a pseudo-terminal to korvane-sim, in ten rounds of 50 (a round's figure the
//    median of its exchanges), each against the time that round's bytes need on the wire at 38400
//    baud 8N2 (11 bits per byte), and the 99th percentile of all exchanges.
// 2. korvane-probelinkd with every adapter slot of the simulator occupied: resident memory
//    and CPU use over SERIAL_BENCH_SECONDS (default 60).
#include "AlternatedRounds.h"
#include "ChildProcess.h"
#include "VEX_Comm/AdapterReset.h"
#include "VEX_Comm/SerialLine.h"
#include "VEX_Comm/SimpleSerial.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using korvane::testing::ChildProcess;

namespace {

// Nearest rank on a sorted copy, so the caller's order is kept; values must not be empty. Adding
// 0.5 rounds to the closest index: 50 values at p 0.5 give 0.5 * 49 + 0.5 = 25, the 26th smallest,
// and 500 values at p 0.99 give index 494.
double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const std::size_t index = std::min(values.size() - 1, static_cast<std::size_t>(p * (values.size() - 1) + 0.5));
    return values[index];
}

// Reads the VmRSS line of /proc; atol skips the blanks after the colon and stops before the unit.
long residentKb(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    // Reached when the process is gone or has no such line. The peak in resourceBenchmark starts
    // at 0, so -1 never changes it.
    return -1;
}

double cpuSeconds(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The second field is the program name in parentheses and may itself hold spaces or
    // parentheses, so fields are counted from the last one.
    const auto close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    unsigned long utime = 0, stime = 0;
    // The text after ") " begins with field 3. Fields 14 and 15 are user and system time in clock
    // ticks: 150 and 50 ticks at 100 per second make 2 s.
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stoul(field);
        if (i == 15) stime = std::stoul(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

int exchangeBenchmark() {
    ChildProcess sim(KORVANE_SIM_PATH, {"--adapters", "1", "--slot", "A1=ph:0:25", "--control", ""});
    if (!sim.waitFor("ready", 5s)) return 1;
    SetPortName(0, sim.valueOf("uartA"));
    if (!serialOpen(0, 38400)) return 1;
    const std::string request = "A.6400#1\r\n";
    std::vector<double> samples;
    // Length of the latest reply, set by exchange and read by wireMs, so an exchange must have run
    // before wireMs is called.
    std::size_t replyBytes = 0;
    // One empty reply makes this false for good; the benchmark then fails after the rounds instead
    // of breaking off within them.
    bool answered = true;
    const auto exchange = [&] {
        const auto start = Clock::now();
        WriteCommand(0, request.c_str());
        const std::string reply = ReadReplyWithTimeout(0, 5000);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        answered = answered && !reply.empty();
        replyBytes = reply.size();
        return ms;
    };
    for (int i = 0; i < 20; ++i) exchange();  // the first exchanges warm up the worker
    // A start bit, eight data bits and two stop bits make 11 per byte. The request has 10 bytes;
    // with a reply of 30, that is 40 * 11 * 1000 / 38400 = 11.46 ms.
    const auto wireMs = [&] { return static_cast<double>(request.size() + replyBytes) * 11.0 * 1000.0 / 38400.0; };
    // The allowance is in ms like the figures: for a wire time of 11.46 ms the median may reach
    // 1.5 * 11.46 + 2 = 19.19 ms.
    korvane::bench::alternatedRounds(
        "exchange over pty (A.6400#1 and its reply) against its wire time at 38400 8N2", 10,
        [&] {
            std::vector<double> round;
            for (int i = 0; i < 50; ++i) round.push_back(exchange());
            // Keeps the single times for the 99th percentile, which the round medians would hide.
            samples.insert(samples.end(), round.begin(), round.end());
            return percentile(round, 0.5);
        },
        wireMs, korvane::bench::ratioAtMost(1.5, 2.0));
    serialClose(0);
    if (!answered) return 1;
    std::printf("exchange p99 %.2f ms over %zu exchanges (%zu + %zu bytes), wire %.2f ms\n", percentile(samples, 0.99),
                samples.size(), request.size(), replyBytes, wireMs());
    return 0;
}

int resourceBenchmark() {
    const char* env = std::getenv("SERIAL_BENCH_SECONDS");
    // Values below 5, and text that atoi reads as 0, become 5 seconds.
    const int seconds = env ? std::max(5, std::atoi(env)) : 60;
    // mkdtemp writes the final name into this array, so it cannot be a string literal.
    char pattern[] = "/tmp/korvane-serial-bench.XXXXXX";
    const std::string dir = ::mkdtemp(pattern);
    ChildProcess sim(KORVANE_SIM_PATH, {"--slot", "A1=ph", "--slot", "A2=cond", "--slot", "B1=oxygen", "--slot",
                                        "B2=turbidity", "--control", dir + "/ctl"});
    if (!sim.waitFor("ready", 5s)) return 1;
    ChildProcess manager(KORVANE_PROBELINKD_PATH,
                         {"--uartA", sim.valueOf("uartA"), "--uartB", sim.valueOf("uartB"), "--logdir", dir},
                         {{"KORVANE_SIM_CONTROL", dir + "/ctl"}, {"VEX_TRACE_COMM", "0"},
                          {"KORVANE_PROBELINKD_HTTP_PORT", "0"}});
    // Waits for one such line per occupied slot, so the CPU time of starting up falls before
    // cpuStart.
    if (!manager.waitForCount("lifecycle started", 4, 15s)) {
        std::printf("sensors not up:\n%s\n", manager.output().c_str());
        return 1;
    }
    const int pid = manager.processId();
    const double cpuStart = cpuSeconds(pid);
    const auto start = Clock::now();
    // Sampled once a second, so a shorter peak between two samples does not show.
    long peakKb = 0;
    while (Clock::now() - start < std::chrono::seconds(seconds)) {
        std::this_thread::sleep_for(1s);
        peakKb = std::max(peakKb, residentKb(pid));
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = cpuSeconds(pid) - cpuStart;
    // For example, 1.5 s of CPU time over 60 s is 2.5 %. Exactly 40960 kB is 40.0 MB and misses
    // the aim, as the comparison is strict.
    const double peakMb = peakKb / 1024.0, cpuPercent = 100.0 * cpu / wall;
    std::printf("korvane-probelinkd, 4 wired sensors (every slot of both adapters), %.0f s: resident %ld kB (peak %.1f MB, "
                "aim < 40 MB: %s), CPU %.2f %% of one core (aim < 5 %%: %s)\n",
                wall, residentKb(pid), peakMb, peakMb < 40 ? "met" : "TARGET MISSED", cpuPercent,
                cpuPercent < 5 ? "met" : "TARGET MISSED");
    manager.signal(SIGTERM);
    // Gives the manager up to 10 s to end before the directory it logs to is removed.
    manager.waitExit(10s);
    std::filesystem::remove_all(dir);
    return 0;
}

}  // namespace

int main() {
    // Fails on a setup error or a missing reply; a missed aim is only printed and the resource run
    // still follows.
    if (exchangeBenchmark() != 0) {
        std::printf("exchange benchmark failed\n");
        return 1;
    }
    return resourceBenchmark();
}
