// A permitted read-only command through kvn_factoryrest (one client, then four at once) against
// the same sudo line run directly (one, then four at once), in alternated rounds.
#include <Poco/Pipe.h>
#include <Poco/PipeStream.h>
#include <Poco/Process.h>
#include <Poco/StreamCopier.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <vector>

#include "AlternatedRounds.h"
#include "FactoryRestServer.h"

namespace {

constexpr int kRounds = 10;
const std::string kCommand = "GET_CLI_VERSION";

// The median of the times of four calls started at once, in milliseconds.
template <class Call>
double fourAtOnceMs(Call call) {
    std::vector<std::future<double>> clients;
    for (int c = 0; c < 4; ++c) {
        clients.push_back(std::async(std::launch::async, [&] {
            const auto start = std::chrono::steady_clock::now();
            call();
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }));
    }
    std::vector<double> times;
    for (auto& client : clients) times.push_back(client.get());
    std::sort(times.begin(), times.end());
    return (times[1] + times[2]) / 2;
}

// The sudo line the server runs, started directly and read to its end.
void runDirect(const FactoryRestServer& server) {
    Poco::Pipe out;
    Poco::Process::Env env{{"KORVANE_ROOT", server.root()},
                           {"KORVANE_PROGRAM_DIR", server.root() + "/bin"},
                           {"KORVANE_PLATFORM_STATE", server.root() + "/state"},
                           {"KVN_FACTORYLOG_VIA", "rest"}};
    auto handle = Poco::Process::launch(server.root() + "/bin/sudo",
                                        {"-n", "/usr/bin/kvn_factoryprobe", kCommand}, server.root(), nullptr, &out,
                                        nullptr, env);
    Poco::PipeInputStream stream(out);
    std::string reply;
    Poco::StreamCopier::copyToString(stream, reply);
    handle.wait();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    FactoryRestServer server(kCommand + "\n", KVN_FACTORYPROBE);
    if (!server.waitListening()) {
        std::fprintf(stderr, "kvn_factoryrest did not start\n%s", server.process->text().c_str());
        return 1;
    }
    const std::string path = "/api/v1/endtest/commands/" + kCommand;
    // The aim: the server's share at most a quarter of the line's time and 20 ms.
    const auto aim = korvane::bench::ratioAtMost(1.25, 20.0);
    const auto viaServer = [&] { server.request("GET", path); };
    const auto direct = [&] { runDirect(server); };
    // A round's figure is the median of four calls one after the other, then of four at once.
    korvane::bench::alternatedRounds("GET through kvn_factoryrest, one client", kRounds,
                                     korvane::bench::medianOfCallsUs(4, viaServer),
                                     korvane::bench::medianOfCallsUs(4, direct), korvane::bench::ratioAtMost(1.25, 20000.0),
                                     "us");
    korvane::bench::alternatedRounds("GET through kvn_factoryrest, four at once", kRounds,
                                     [&] { return fourAtOnceMs(viaServer); }, [&] { return fourAtOnceMs(direct); }, aim);
    return 0;
}
