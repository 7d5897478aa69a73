// korvane-ledgerd on a migrated database with the whole stack below it (korvane-sim with pH,
// conductivity, oxygen and turbidity sensors and the analog board, korvane-probelinkd on port
// 8000): start to ready with the sensor manager running against it stopped, and against psql's
// `select 1`, in alternated rounds; then the first read of each service after readiness against the same read once warm.
#include "AlternatedRounds.h"
#include "BackendProcess.h"
#include "ChildProcess.h"
#include "EmptyRequestCall.h"
#include "LedgerdServiceReads.h"
#include "serviceinit/NamedMutex.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using korvane::testing::ChildProcess;
constexpr int kStarts = 5;
// An odd number, so the median is one real reading: index 10 of the 21 sorted values.
constexpr int kWarmCalls = 21;

// Takes a copy, so the caller's order stays as it was. An even count gives the upper middle value,
// 3 for 1, 2, 3, 4, and an empty list gives 0.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}
double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// psql's `select 1` on the same cluster, start to exit: the floor of any process that opens a
// database connection and answers.
double psqlSelectOne() {
    const char* bin = std::getenv("PG_BIN");
    const std::string psql = std::string(bin ? bin : "/usr/lib/postgresql/15/bin") + "/psql";
    const char* host = std::getenv("KORVANE_PG_HOST");
    const char* port = std::getenv("KORVANE_PG_PORT");
    // The clock starts before the process is created, so launch, login, query and exit are all in
    // the figure.
    const auto start = Clock::now();
    ChildProcess process(psql, {"-q", "-h", host ? host : "127.0.0.1", "-p", port ? port : "5443", "-U", "dbuser",
                                "-d", "postgres", "-c", "select 1"});
    if (process.waitExit(std::chrono::seconds(10)) != 0) return -1;
    return millisecondsSince(start);
}

// The simulator with the sensors of scripts/run.sh and the sensor manager on its port.
struct SensorStack {
    // The process id in the name keeps two runs at the same time out of each other's directory.
    std::string dir = std::filesystem::temp_directory_path() / ("ledgerdstart." + std::to_string(::getpid()));
    std::optional<ChildProcess> sim;
    std::optional<ChildProcess> manager;

    bool startSimulator() {
        // The directory has to exist before the simulator is told to put its links there.
        std::filesystem::create_directories(dir);
        sim.emplace(KORVANE_SIM_PATH, std::vector<std::string>{"--link-dir", dir, "--slot", "A1=ph", "--slot", "A2=cond",
                                                               "--slot", "B1=oxygen", "--slot", "B2=turbidity",
                                                               "--analog-board"});
        return sim->waitFor("ready", std::chrono::seconds(5));
    }
    bool startManager() {
        // The device paths lie in the directory the simulator was given for its links, so the
        // simulator has to be started first.
        manager.emplace(KORVANE_PROBELINKD_PATH,
                        std::vector<std::string>{"--uartA", dir + "/uartA", "--uartB", dir + "/uartB", "-a",
                                                 dir + "/analog", "--logdir", dir + "/log"},
                        std::map<std::string, std::string>{{"KORVANE_PROBELINKD_HTTP_PORT", "8000"}, {"HOME", dir}});
        return manager->waitFor("Server started", std::chrono::seconds(10));
    }
    void stopManager() {
        // An empty optional means that no manager runs. That makes a second stop harmless and
        // tells the callers when a start is needed.
        if (!manager) return;
        manager->signal(SIGTERM);
        // The wait gives the old process time to exit before another manager is started on the
        // same port 8000.
        manager->waitExit(std::chrono::seconds(10));
        manager.reset();
    }
    ~SensorStack() {
        // The manager goes first because it uses the simulator's devices, and the directory goes
        // last because both processes use it.
        stopManager();
        if (sim) sim->signal(SIGTERM);
        sim.reset();
        std::filesystem::remove_all(dir);
    }
};

// Milliseconds from launch until the ready lock is held; negative when it never was.
double startToReady(korvane::testsupport::BackendProcess& backend) {
    const auto start = Clock::now();
    if (!backend.start()) return -1;
    // Readiness is seen by polling about once a millisecond, so the figure is no finer than that.
    // A lock still held from an earlier run would count as ready at once, so the backend has to be
    // stopped before this is called again.
    while (!korvane::serviceinit::isNamedLockHeld("korvane-ledgerd-ready")) {
        // Gives up after one minute, so a backend that does not become ready cannot hang the
        // bench.
        if (millisecondsSince(start) > 60000) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return millisecondsSince(start);
}

double timedRead(const std::shared_ptr<grpc::Channel>& channel, const std::string& method) {
    const auto start = Clock::now();
    const grpc::Status status = korvane::testsupport::emptyRequestCall(channel, method);
    // Taken before the status is looked at, so printing a failure does not add to the time. A
    // failed read is reported and its time returned all the same.
    const double elapsed = millisecondsSince(start);
    if (!status.ok()) std::printf("  %s failed: %s\n", method.c_str(), status.error_message().c_str());
    return elapsed;
}

}  // namespace

int main() {
    SensorStack stack;
    if (!stack.startSimulator() || !stack.startManager()) {
        std::printf("the simulator or the sensor manager did not start\n");
        return 1;
    }
    korvane::testsupport::BackendProcess backend(KORVANE_LEDGERD_PATH, "ledgerdstart");
    if (startToReady(backend) < 0) {  // creates and migrates the database
        std::printf("korvane-ledgerd did not become ready\n");
        return 1;
    }
    // The timed rounds have to begin with no backend running.
    backend.stop();

    bool managerUp = true;
    const auto withManager = [&] {
        // The manager is started before startToReady begins its clock, so its own start is not in
        // the figure. The start stands first in the condition, so it is still tried after an
        // earlier failure, while managerUp stays false once a start has failed.
        if (!stack.manager) managerUp = stack.startManager() && managerUp;
        // The time is read before the stop, which keeps the shutdown out of it.
        const double ms = startToReady(backend);
        backend.stop();
        return ms;
    };
    const auto withoutManager = [&] {
        stack.stopManager();
        const double ms = startToReady(backend);
        backend.stop();
        return ms;
    };
    using korvane::bench::alternatedRounds;
    alternatedRounds("start to ready on a migrated database, sensor manager running against stopped", kStarts,
                     withManager, withoutManager, korvane::bench::ratioAtMost(1.2));
    alternatedRounds("start to ready against psql -c 'select 1'", kStarts, withManager, psqlSelectOne,
                     korvane::bench::noAim());
    // The reads below want the manager running, so it is started here if the rounds left it
    // stopped.
    if (!managerUp || (!stack.manager && !stack.startManager())) return 1;

    // A fresh process, so that the first read of each service below really is its first.
    if (startToReady(backend) < 0) return 1;
    auto channel = grpc::CreateChannel(backend.target(), grpc::InsecureChannelCredentials());
    // gRPC channels connect lazily. Without this wait the first service in the list would also pay
    // for the connection.
    channel->WaitForConnected(std::chrono::system_clock::now() + std::chrono::seconds(5));  // not timed
    std::vector<double> firsts, warms;
    for (const auto& [service, read] : korvane::testsupport::LEDGERD_SERVICE_READS) {
        // Entries without a read are left out, so the count printed at the end covers only the
        // services that were read.
        if (read.empty()) continue;
        const std::string method = "/" + service + "/" + read;
        // This has to come before the warm loop, as the same call repeated is what warms the
        // service.
        const double first = timedRead(channel, method);
        std::vector<double> again;
        for (int i = 0; i < kWarmCalls; ++i) again.push_back(timedRead(channel, method));
        const double warm = median(again);
        firsts.push_back(first);
        warms.push_back(warm);
        std::printf("  %-90s first %7.2f ms, warm %7.2f ms\n", method.c_str(), first, warm);
    }
    // The ratio of the two medians, not the median of the ratios: firsts of 2, 4, 9 ms and warms
    // of 1, 2, 3 ms give 4 / 2 = 2, which still meets the aim.
    const double ratio = median(firsts) / median(warms);
    // A missed aim is only printed and leaves the exit code at 0.
    std::printf("first read after readiness against warm, median over the %zu services: %.2f ms against %.2f ms, "
                "ratio %.2f, aim <= 2: %s\n",
                firsts.size(), median(firsts), median(warms), ratio, ratio <= 2 ? "met" : "TARGET MISSED");
    backend.stop();
    return 0;
}
