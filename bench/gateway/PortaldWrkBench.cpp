// The real korvane-portald in front of the real korvane-probelinkd on korvane-sim, loaded by wrk
// (a load generator that is not the bottleneck): GET /api/v1/sensors with a token through the
// gateway, through nginx (Debian's package, started here as a keep-alive reverse proxy with its
// access log, the same hop to the same sensor manager) and straight to the sensor manager, at 1
// and at 8 connections, each the median of alternated runs. The aim is the gateway at 0.8 of
// nginx's rate or better; beside the rates stands each proxy's CPU time per request. The key pair
// is the device's kind (RSA 3072, made by openssl) and the token is one the gateway itself would
// issue with it. KORVANE_BENCH_PORTALD and KORVANE_BENCH_PROBELINKD run other builds of the two
// programs (an earlier one, to compare).
#include "ChildProcess.h"
#include "InstantApiAccess.h"
#include "gateway/AccessStates.h"
#include "gateway/GatewayConfig.h"
#include "jwt/JwtService.h"

#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/StreamSocket.h>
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
#include <iterator>
#include <sstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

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

// One wrk run: requests per second and requests done.
struct WrkRun {
    double rate = -1;
    long requests = 0;
};

// The machine is shared: each figure is the median of alternated runs of this many seconds.
constexpr int ROUNDS = 5;
constexpr int RUN_SECONDS = 10;

// wrk for RUN_SECONDS at `connections`; a rate of -1 when it failed or saw errors.
WrkRun wrk(const std::string& url, int connections, const std::string& token) {
    std::vector<std::string> arguments{"-t", std::to_string(connections < 4 ? connections : 4), "-c",
                                       std::to_string(connections), "-d", std::to_string(RUN_SECONDS) + "s", "--latency"};
    if (!token.empty()) arguments.insert(arguments.end(), {"-H", "Authorization: Bearer " + token});
    arguments.push_back(url);
    std::string output;
    if (!run("/usr/bin/wrk", arguments, &output)) return {};
    if (output.find("Non-2xx") != std::string::npos || output.find("Socket errors") != std::string::npos) {
        std::string answer;
        run("/usr/bin/curl", {"-si", "-H", "Authorization: Bearer " + token, url}, &answer);
        std::printf("  wrk reported errors against %s:\n%s\n  one answer:\n%s\n", url.c_str(), output.c_str(),
                    answer.c_str());
        return {};
    }
    std::smatch rate, requests;
    if (!std::regex_search(output, rate, std::regex("Requests/sec:\\s+([0-9.]+)")) ||
        !std::regex_search(output, requests, std::regex("([0-9]+) requests in")))
        return {};
    return {std::stod(rate[1].str()), std::stol(requests[1].str())};
}

// User and system CPU seconds of a process and of its running children (nginx's workers).
double cpuSeconds(int pid) {
    const double tick = static_cast<double>(::sysconf(_SC_CLK_TCK));
    double total = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream file(entry.path() / "stat");
        std::string text;
        if (!std::getline(file, text)) continue;
        const auto close = text.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(text.substr(close + 2));
        std::vector<std::string> field{std::istream_iterator<std::string>(fields), {}};
        if (field.size() < 13) continue;
        const int self = std::atoi(entry.path().filename().c_str());
        if (self != pid && std::atoi(field[1].c_str()) != pid) continue;
        total += (std::stod(field[11]) + std::stod(field[12])) / tick;
    }
    return total;
}

// A run's rate and its CPU time per request in µs (of the process tree at `pid`; 0 for none).
struct Measured {
    double rate = -1;
    double cpuMicros = 0;
};

Measured measure(const std::string& url, int connections, const std::string& token, int pid) {
    const double before = pid > 0 ? cpuSeconds(pid) : 0;
    const WrkRun result = wrk(url, connections, token);
    const double used = pid > 0 ? cpuSeconds(pid) - before : 0;
    return {result.rate, result.requests > 0 ? 1e6 * used / static_cast<double>(result.requests) : 0};
}

// nginx as a reverse proxy in front of the sensor manager, as Debian's package sets it up for
// one (its access log on), with kept-alive upstream connections as the gateway keeps them.
std::string nginxConfig(const std::string& dir, uint16_t port, uint16_t upstreamPort) {
    return "worker_processes auto;\n"
           "pid " + dir + "/nginx.pid;\n"
           "error_log " + dir + "/nginx-error.log warn;\n"
           "events { worker_connections 768; }\n"
           "http {\n"
           "  access_log " + dir + "/nginx-access.log;\n"
           "  client_body_temp_path " + dir + "/nginx-body;\n"
           "  proxy_temp_path " + dir + "/nginx-proxy;\n"
           "  fastcgi_temp_path " + dir + "/nginx-fastcgi;\n"
           "  uwsgi_temp_path " + dir + "/nginx-uwsgi;\n"
           "  scgi_temp_path " + dir + "/nginx-scgi;\n"
           "  upstream sensormanager { server 127.0.0.1:" + std::to_string(upstreamPort) + "; keepalive 16; }\n"
           "  server {\n"
           "    listen 127.0.0.1:" + std::to_string(port) + ";\n"
           "    location / {\n"
           "      proxy_pass http://sensormanager;\n"
           "      proxy_http_version 1.1;\n"
           "      proxy_set_header Connection \"\";\n"
           "    }\n"
           "  }\n"
           "}\n";
}

// Whether something accepts connections on the loopback port before the deadline.
bool listening(uint16_t port, std::chrono::seconds within) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < deadline) {
        try {
            Poco::Net::StreamSocket socket;
            socket.connect(Poco::Net::SocketAddress("127.0.0.1", port), Poco::Timespan(1, 0));
            return true;
        } catch (const Poco::Exception&) {
            std::this_thread::sleep_for(50ms);
        }
    }
    return false;
}

std::string program(const char* variable, const char* built) {
    const char* other = std::getenv(variable);
    return other && *other ? other : built;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The lowest and highest of the runs, as "low-high".
std::string range(const std::vector<double>& values, const char* format) {
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    char text[64];
    std::snprintf(text, sizeof text, format, *low, *high);
    return text;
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

    const uint16_t nginxPort = freePort();
    std::ofstream(dir + "/nginx.conf") << nginxConfig(dir, nginxPort, managerPort);
    ChildProcess nginx("/usr/sbin/nginx", {"-p", dir + "/", "-e", dir + "/nginx-error.log", "-c", dir + "/nginx.conf",
                                           "-g", "daemon off;"});
    if (!listening(nginxPort, 10s)) {
        std::printf("nginx did not start:\n%s\n", nginx.output().c_str());
        return 1;
    }

    const std::string direct = "http://127.0.0.1:" + std::to_string(managerPort) + "/api/v1/sensors";
    const std::string gateway = "http://127.0.0.1:" + std::to_string(gatewayPort) + "/api/v1/sensors";
    const std::string viaNginx = "http://127.0.0.1:" + std::to_string(nginxPort) + "/api/v1/sensors";
    if (const char* hold = std::getenv("KORVANE_BENCH_HOLD")) {
        std::printf("portald pid %d, gateway %s, token %s, sensor manager pid %d, %s, nginx pid %d, %s\n",
                    portald.processId(), gateway.c_str(), token.c_str(), manager.processId(), direct.c_str(),
                    nginx.processId(), viaNginx.c_str());
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::seconds(std::atoi(hold)));
    }
    std::printf("GET /api/v1/sensors, wrk %d s each, median of %d alternated runs (min-max); CPU per request of each "
                "proxy\n",
                RUN_SECONDS, ROUNDS);
    for (int connections : {1, 8}) {
        std::vector<double> straights, throughs, nginxes, throughCpu, nginxCpu;
        for (int round = 0; round < ROUNDS; ++round) {
            const Measured straight = measure(direct, connections, "", 0);
            const Measured through = measure(gateway, connections, token, portald.processId());
            const Measured proxied = measure(viaNginx, connections, token, nginx.processId());
            if (straight.rate <= 0 || through.rate <= 0 || proxied.rate <= 0) return 1;
            straights.push_back(straight.rate);
            throughs.push_back(through.rate);
            nginxes.push_back(proxied.rate);
            throughCpu.push_back(through.cpuMicros);
            nginxCpu.push_back(proxied.cpuMicros);
        }
        const double straight = median(straights), through = median(throughs), proxied = median(nginxes);
        const char* plural = connections == 1 ? " " : "s";
        std::vector<double> ratios;
        for (int round = 0; round < ROUNDS; ++round) ratios.push_back(throughs[round] / nginxes[round]);
        std::printf("  %d connection%s: sensor manager directly %9.0f req/s (%s)\n", connections, plural, straight,
                    range(straights, "%.0f-%.0f").c_str());
        std::printf("  %d connection%s: nginx                   %9.0f req/s (%s), %5.2f of direct, %4.0f us CPU/request "
                    "(%s)\n",
                    connections, plural, proxied, range(nginxes, "%.0f-%.0f").c_str(), proxied / straight,
                    median(nginxCpu), range(nginxCpu, "%.0f-%.0f").c_str());
        std::printf("  %d connection%s: gateway                 %9.0f req/s (%s), %5.2f of direct, %4.0f us CPU/request "
                    "(%s), %5.2f of nginx (runs %s; aim: at least 0.80 of nginx) %s\n",
                    connections, plural, through, range(throughs, "%.0f-%.0f").c_str(), through / straight,
                    median(throughCpu), range(throughCpu, "%.0f-%.0f").c_str(), through / proxied,
                    range(ratios, "%.2f-%.2f").c_str(), through >= 0.8 * proxied ? "target met" : "TARGET MISSED");
    }
    nginx.signal(SIGQUIT);
    nginx.waitExit(10s);
    portald.signal(SIGTERM);
    portald.waitExit(10s);
    manager.signal(SIGTERM);
    manager.waitExit(10s);
    std::filesystem::remove_all(dir);
    return 0;
}
