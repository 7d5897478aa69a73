// The real korvane-portald in front of the real korvane-probelinkd on korvane-sim, loaded by wrk
// (a load generator that is not the bottleneck): GET /api/v1/sensors with a token through the
// gateway against the same GET straight to the sensor manager, at 1 and at 8 connections, each
// the median of alternated runs. The key pair is the device's kind (RSA 3072, made by openssl)
// and the token is one the gateway itself would issue with it. KORVANE_BENCH_PORTALD and
// KORVANE_BENCH_PROBELINKD run other builds of the two programs (an earlier one, to compare).
#include "ChildProcess.h"
#include "InstantApiAccess.h"
#include "gateway/AccessStates.h"
#include "gateway/GatewayConfig.h"
#include "jwt/JwtService.h"

#include <Poco/Net/ServerSocket.h>
#include <Poco/Pipe.h>
#include <Poco/PipeStream.h>
#include <Poco/Process.h>
#include <Poco/StreamCopier.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using korvane::testing::ChildProcess;

namespace {

uint16_t freePort() { return Poco::Net::ServerSocket(Poco::Net::SocketAddress("127.0.0.1", 0)).address().port(); }

// Runs a program to its end with its standard output; false when it could not run or failed.
bool run(const std::string& program, const std::vector<std::string>& arguments, std::string* output = nullptr) {
    Poco::Pipe out;
    Poco::ProcessHandle handle = Poco::Process::launch(program, arguments, nullptr, &out, nullptr);
    Poco::PipeInputStream stream(out);
    std::string text;
    Poco::StreamCopier::copyToString(stream, text);
    if (output) *output = text;
    return handle.wait() == 0;
}

// wrk's requests per second for 5 s at `connections`; -1 when it failed or saw errors.
double wrkRate(const std::string& url, int connections, const std::string& token) {
    std::vector<std::string> arguments{"-t", std::to_string(connections < 4 ? connections : 4), "-c",
                                       std::to_string(connections), "-d", "5s", "--latency"};
    if (!token.empty()) arguments.insert(arguments.end(), {"-H", "Authorization: Bearer " + token});
    arguments.push_back(url);
    std::string output;
    if (!run("/usr/bin/wrk", arguments, &output)) return -1;
    if (output.find("Non-2xx") != std::string::npos || output.find("Socket errors") != std::string::npos) {
        std::string answer;
        run("/usr/bin/curl", {"-si", "-H", "Authorization: Bearer " + token, url}, &answer);
        std::printf("  wrk reported errors against %s:\n%s\n  one answer:\n%s\n", url.c_str(), output.c_str(),
                    answer.c_str());
        return -1;
    }
    std::smatch rate;
    if (!std::regex_search(output, rate, std::regex("Requests/sec:\\s+([0-9.]+)"))) return -1;
    return std::stod(rate[1].str());
}

// The machine is shared: each figure is the median of alternated runs.
constexpr int ROUNDS = 3;

std::string program(const char* variable, const char* built) {
    const char* other = std::getenv(variable);
    return other && *other ? other : built;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    const std::string dir = std::filesystem::temp_directory_path() / ("portald_wrk_bench." + std::to_string(::getpid()));
    std::filesystem::create_directories(dir + "/log");
    std::filesystem::create_directories(dir + "/credentials");
    std::ofstream(dir + "/scenario.json")
        << R"({"slots": {"A1": {"kind": "ph", "serial": "PH1"}, "A2": {"kind": "cond", "serial": "C1"}}})";
    ChildProcess sim(KORVANE_SIM_PATH, {"--scenario", dir + "/scenario.json", "--control", dir + "/ctl", "--link-dir", dir});
    if (!sim.waitFor("ready", 5s)) return 1;
    const uint16_t managerPort = freePort();
    ChildProcess manager(program("KORVANE_BENCH_PROBELINKD", KORVANE_PROBELINKD_PATH),
                         {"--uartA", sim.valueOf("uartA"), "--uartB", sim.valueOf("uartB"), "--logdir", dir + "/log"},
                         {{"KORVANE_PROBELINKD_HTTP_PORT", std::to_string(managerPort)}, {"HOME", dir}});
    if (!manager.waitFor("Server started", 10s)) return 1;
    std::this_thread::sleep_for(3s);  // the sensors are found

    const std::string priv = dir + "/credentials/jwt_priv", pub = dir + "/credentials/jwt_pub";
    if (!run("/usr/bin/openssl", {"genpkey", "-quiet", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:3072", "-out", priv}) ||
        !run("/usr/bin/openssl", {"pkey", "-in", priv, "-pubout", "-out", pub}))
        return 1;
    auto config = korvane::gateway::createProductDefaultConfig();
    const uint16_t gatewayPort = freePort();
    config.rest_listen_address = "127.0.0.1:" + std::to_string(gatewayPort);
    config.upstreams["sensor-manager"].base_url = "http://127.0.0.1:" + std::to_string(managerPort);
    std::ofstream(dir + "/gateway.json") << korvane::util::json::JsonUtil::toJsonString(config);
    korvane::bench::InstantApiAccessServer apiAccess;  // the token's access is checked there
    ChildProcess portald(program("KORVANE_BENCH_PORTALD", KORVANE_PORTALD_PATH), {"--config=" + dir + "/gateway.json"},
                         {{"HOME", dir},
                          {"CREDENTIALS_DIRECTORY", dir + "/credentials"},
                          {"KORVANE_LEDGERD_GRPC_PORT", std::to_string(apiAccess.port)}});
    if (!portald.waitFor("Gateway: HTTP server started on", 30s)) {
        std::printf("korvane-portald did not start:\n%s\n", portald.output().c_str());
        return 1;
    }
    korvane::jwt::JwtOptions options;
    options.issuer = config.jwt.issuer;
    options.audience = config.jwt.audience;
    options.privateKeyPath = priv;
    options.publicKeyPath = pub;
    const std::string token =
        korvane::jwt::JwtService(options)
            .issue("dddddddd-0000-1000-a000-000000000000", {"VEX Sensor Manager API"},
                   {{korvane::gateway::ACCESS_ID_CLAIM, korvane::bench::BENCH_ACCESS_ID}})
            .token;

    const std::string direct = "http://127.0.0.1:" + std::to_string(managerPort) + "/api/v1/sensors";
    const std::string gateway = "http://127.0.0.1:" + std::to_string(gatewayPort) + "/api/v1/sensors";
    if (const char* hold = std::getenv("KORVANE_BENCH_HOLD")) {
        std::printf("portald pid %d, gateway %s, token %s, sensor manager pid %d, %s\n", portald.processId(),
                    gateway.c_str(), token.c_str(), manager.processId(), direct.c_str());
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::seconds(std::atoi(hold)));
    }
    std::printf("GET /api/v1/sensors, wrk 5 s each, median of %d alternated runs\n", ROUNDS);
    bool met = true;
    for (int connections : {1, 8}) {
        std::vector<double> straights, throughs;
        for (int round = 0; round < ROUNDS; ++round) {
            straights.push_back(wrkRate(direct, connections, ""));
            throughs.push_back(wrkRate(gateway, connections, token));
            if (straights.back() <= 0 || throughs.back() <= 0) return 1;
        }
        const double straight = median(straights), through = median(throughs);
        std::printf("  %d connection%s: gateway %9.0f req/s, sensor manager directly %9.0f req/s, ratio %5.1f %%\n",
                    connections, connections == 1 ? " " : "s", through, straight, 100.0 * through / straight);
        if (connections == 8 && through < 0.5 * straight) met = false;
    }
    std::printf("  %s (aim at 8 connections: at least 50 %% of the direct rate)\n", met ? "target met" : "TARGET MISSED");
    portald.signal(SIGTERM);
    portald.waitExit(10s);
    manager.signal(SIGTERM);
    manager.waitExit(10s);
    std::filesystem::remove_all(dir);
    return 0;
}
