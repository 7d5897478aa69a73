// A permitted read-only command through kvn_factoryrest (one client, then four at once) against
// the same sudo line run directly, in the same run.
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

#include "FactoryRestServer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 40;
const std::string kCommand = "GET_CLI_VERSION";

double medianMs(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <class Call>
double timedMs(Call call) {
    const auto start = Clock::now();
    call();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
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
    std::vector<double> direct, one, four;
    for (int i = 0; i < kRounds; ++i) {
        direct.push_back(timedMs([&] { runDirect(server); }));
        one.push_back(timedMs([&] { server.request("GET", path); }));
    }
    for (int i = 0; i < kRounds / 4; ++i) {
        std::vector<std::future<double>> clients;
        for (int c = 0; c < 4; ++c)
            clients.push_back(std::async(std::launch::async, [&] { return timedMs([&] { server.request("GET", path); }); }));
        for (auto& client : clients) four.push_back(client.get());
    }
    const double directMs = medianMs(direct);
    const double limit = 1.25 * directMs + 20.0;
    std::printf("direct sudo line        median %.1f ms\n", directMs);
    std::printf("through kvn_factoryrest median %.1f ms (one client), %.1f ms (four at once); aim <= %.1f ms\n",
                medianMs(one), medianMs(four), limit);
    return 0;
}
