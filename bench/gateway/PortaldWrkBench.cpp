// The real korvane-portald in front of the real korvane-probelinkd on korvane-sim, loaded by wrk
// (a load generator that is not the bottleneck) with a token, against nginx (Debian's package,
// started here as a keep-alive reverse proxy with its access log, the same hop to the same
// sensor manager) and against the sensor manager directly: at 1, 8, 64, 128 and 256 connections, on one
// route (GET /api/v1/sensors) and spread over several (the lists, the air pressure, each
// sensor), each figure the median of alternated rounds. Only right answers (2xx) count in a
// rate; beside it stand p50 and p99 and the share of 503. The aim is the gateway at 1.0 of
// nginx's rate or better at 8 connections on one route. The key pair is the device's kind (RSA
// 3072, made by openssl) and the token is one the gateway itself would issue with it.
// KORVANE_BENCH_PORTALD and KORVANE_BENCH_PROBELINKD run other builds of the two programs;
// KORVANE_BENCH_PORTALD_BEFORE names an earlier build of korvane-portald, measured in the same
// rounds, alternated with this one (korvane-portald runs as a single instance: each round starts
// one after the other), with the ratio of the two.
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
#include <map>
#include <optional>
#include <sstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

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

// One wrk run: right answers (2xx) per second, requests done, answers that were not 2xx, socket
// errors, and the latency at the 50th and 99th percentile in µs.
struct WrkRun {
    double rate = -1;
    long requests = 0;
    long refused = 0;
    long errors = 0;
    double p50 = 0, p99 = 0;
};

// The machine is shared: each figure is the median of alternated runs of this many seconds,
// each after a short run that warms the proxy's connections and threads.
constexpr int ROUNDS = 3;
constexpr int RUN_SECONDS = 5;
constexpr int WARM_SECONDS = 1;

double micros(const std::string& number, const std::string& unit) {
    const double value = std::stod(number);
    return unit == "us" ? value : unit == "ms" ? value * 1e3 : value * 1e6;
}

// wrk for `seconds` at `connections`, over the paths of script when one is given; a rate of -1
// when it failed.
WrkRun wrk(const std::string& url, int connections, const std::string& token, const std::string& script, int seconds) {
    std::vector<std::string> arguments{"-t", std::to_string(connections < 4 ? connections : 4), "-c",
                                       std::to_string(connections), "-d", std::to_string(seconds) + "s", "--latency"};
    if (!token.empty()) arguments.insert(arguments.end(), {"-H", "Authorization: Bearer " + token});
    if (!script.empty()) arguments.insert(arguments.end(), {"-s", script});
    arguments.push_back(url);
    std::string output;
    if (!run("/usr/bin/wrk", arguments, &output)) return {};
    std::smatch rate, requests, found;
    if (!std::regex_search(output, rate, std::regex("Requests/sec:\\s+([0-9.]+)")) ||
        !std::regex_search(output, requests, std::regex("([0-9]+) requests in")))
        return {};
    WrkRun result;
    result.requests = std::stol(requests[1].str());
    if (std::regex_search(output, found, std::regex("Non-2xx or 3xx responses: ([0-9]+)")))
        result.refused = std::stol(found[1].str());
    if (std::regex_search(output, found,
                          std::regex("Socket errors: connect ([0-9]+), read ([0-9]+), write ([0-9]+), timeout ([0-9]+)")))
        for (int i = 1; i <= 4; ++i) result.errors += std::stol(found[i].str());
    if (std::regex_search(output, found, std::regex("\\s50%\\s+([0-9.]+)(us|ms|s)\\b")))
        result.p50 = micros(found[1].str(), found[2].str());
    if (std::regex_search(output, found, std::regex("\\s99%\\s+([0-9.]+)(us|ms|s)\\b")))
        result.p99 = micros(found[1].str(), found[2].str());
    const double total = static_cast<double>(result.requests);
    result.rate = std::stod(rate[1].str()) * (total > 0 ? (total - static_cast<double>(result.refused)) / total : 0);
    return result;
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

// A run and its CPU time per request in µs (of the process tree at `pid`; 0 for none).
struct Measured {
    WrkRun run;
    double cpuMicros = 0;
};

Measured measure(const std::string& url, int connections, const std::string& token, const std::string& script, int pid) {
    wrk(url, connections, token, script, WARM_SECONDS);
    const double before = pid > 0 ? cpuSeconds(pid) : 0;
    const WrkRun result = wrk(url, connections, token, script, RUN_SECONDS);
    const double used = pid > 0 ? cpuSeconds(pid) - before : 0;
    return {result, result.requests > 0 ? 1e6 * used / static_cast<double>(result.requests) : 0};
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

// A korvane-portald of its own, its console thrown away (an earlier build writes lines for
// every request, which a pipe read here would hold), stopped when it goes.
class Portald {
public:
    Portald(const std::string& path, const std::vector<std::string>& arguments,
            const std::map<std::string, std::string>& overrides) {
        std::map<std::string, std::string> variables;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            const auto equals = text.find('=');
            if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
        }
        for (const auto& [name, value] : overrides) variables[name] = value;
        std::vector<std::string> texts{path};
        texts.insert(texts.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv, envp;
        for (auto& text : texts) argv.push_back(text.data());
        argv.push_back(nullptr);
        std::vector<std::string> pairs;
        for (const auto& [name, value] : variables) pairs.push_back(name + "=" + value);
        for (auto& pair : pairs) envp.push_back(pair.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Portald() {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        for (int i = 0; i < 100; ++i) {
            if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
            std::this_thread::sleep_for(100ms);
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    Portald(const Portald&) = delete;
    Portald& operator=(const Portald&) = delete;

    // Whether it answers its status on the port before the deadline, and runs still (false at
    // once once it has ended: another instance held its lock, or another program its port).
    bool serving(uint16_t port, std::chrono::seconds within) {
        const auto deadline = std::chrono::steady_clock::now() + within;
        while (running() && std::chrono::steady_clock::now() < deadline) {
            std::string status;
            run("/usr/bin/curl", {"-s", "-o", "/dev/null", "-w", "%{http_code}", "http://127.0.0.1:" + std::to_string(port) + "/api/status"},
                &status);
            if (status == "200") {
                std::this_thread::sleep_for(200ms);
                return running();
            }
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    bool running() {
        if (pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == pid) pid = -1;
        return pid > 0;
    }
    int processId() const { return pid; }

private:
    pid_t pid = -1;
};

// The figures of one proxy at one load, over the rounds.
struct Series {
    std::vector<double> rates, p50s, p99s, cpus;
    long requests = 0, refused = 0, errors = 0;
    void add(const Measured& measured) {
        rates.push_back(measured.run.rate);
        p50s.push_back(measured.run.p50);
        p99s.push_back(measured.run.p99);
        cpus.push_back(measured.cpuMicros);
        requests += measured.run.requests;
        refused += measured.run.refused;
        errors += measured.run.errors;
    }
    void print(const char* name) const {
        std::printf("    %-24s %9.0f req/s (%s)  p50 %7.0f us  p99 %7.0f us  not 2xx %6.2f %%  socket errors %ld",
                    name, median(rates), range(rates, "%.0f-%.0f").c_str(), median(p50s), median(p99s),
                    requests > 0 ? 100.0 * static_cast<double>(refused) / static_cast<double>(requests) : 0.0, errors);
        if (median(cpus) > 0) std::printf("  %4.0f us CPU/request", median(cpus));
        std::printf("\n");
    }
};

// The median of the rounds' ratios of a's rate to b's.
double ratioValue(const Series& a, const Series& b) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < a.rates.size() && i < b.rates.size(); ++i) ratios.push_back(a.rates[i] / b.rates[i]);
    return median(ratios);
}

// That ratio with the range of the rounds' ratios.
std::string ratio(const Series& a, const Series& b) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < a.rates.size() && i < b.rates.size(); ++i) ratios.push_back(a.rates[i] / b.rates[i]);
    char text[96];
    std::snprintf(text, sizeof text, "%.2f (rounds %s)", ratioValue(a, b), range(ratios, "%.2f-%.2f").c_str());
    return text;
}

// A wrk script that spreads the requests over the paths, in turn.
std::string spreadScript(const std::string& dir, const std::vector<std::string>& paths) {
    const std::string path = dir + "/spread.lua";
    std::ofstream script(path);
    script << "local paths = {";
    for (const auto& entry : paths) script << "\"" << entry << "\",";
    script << "}\nlocal i = 0\nrequest = function()\n  i = i + 1\n  return wrk.format(nil, paths[(i % #paths) + 1])\nend\n";
    return path;
}

// The load: one route or several, at a number of connections.
struct Load {
    const char* routes;
    std::string script;  // empty: GET /api/v1/sensors only
    int connections;
};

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
    const std::map<std::string, std::string> portaldEnvironment{
        {"HOME", dir},
        {"CREDENTIALS_DIRECTORY", dir + "/credentials"},
        {"KORVANE_LEDGERD_GRPC_PORT", std::to_string(apiAccess.port)}};
    struct Program {
        const char* name;
        std::string path;
    };
    std::vector<Program> programs;
    const char* before = std::getenv("KORVANE_BENCH_PORTALD_BEFORE");
    if (before && *before) programs.push_back({"gateway before", before});
    programs.push_back({"gateway", program("KORVANE_BENCH_PORTALD", KORVANE_PORTALD_PATH)});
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

    const std::string direct = "http://127.0.0.1:" + std::to_string(managerPort);
    const std::string gateway = "http://127.0.0.1:" + std::to_string(gatewayPort);
    const std::string viaNginx = "http://127.0.0.1:" + std::to_string(nginxPort);
    // The several routes: the lists, the air pressure and each sensor's live data, those the sensor
    // manager answers with 200.
    std::vector<std::string> spread;
    for (const char* path : {"/api/v1/sensors", "/api/v1/environment/airpressure", "/api/v1/wireless-sensors",
                             "/api/v1/sensors/1105-PH1/livedata", "/api/v1/sensors/3001-C1/livedata"}) {
        std::string status;
        run("/usr/bin/curl", {"-s", "-o", "/dev/null", "-w", "%{http_code}", direct + path}, &status);
        if (status == "200") spread.push_back(path);
    }
    const std::string script = spreadScript(dir, spread);
    if (const char* hold = std::getenv("KORVANE_BENCH_HOLD")) {
        Portald portald(programs.back().path, {"--config=" + dir + "/gateway.json"}, portaldEnvironment);
        portald.serving(gatewayPort, 30s);
        std::printf("portald pid %d, gateway %s, token %s, sensor manager pid %d, %s, nginx pid %d, %s\n",
                    portald.processId(), gateway.c_str(), token.c_str(), manager.processId(), direct.c_str(),
                    nginx.processId(), viaNginx.c_str());
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::seconds(std::atoi(hold)));
    }
    std::string joined;
    for (const auto& path : spread) joined += (joined.empty() ? "" : ", ") + path;
    std::printf("wrk %d s each after %d s of warming, median of %d alternated rounds (min-max); one route: GET "
                "/api/v1/sensors; several: %s in turn\n",
                RUN_SECONDS, WARM_SECONDS, ROUNDS, joined.c_str());
    std::fflush(stdout);

    const std::string sensors = "/api/v1/sensors";
    std::vector<Load> loads;
    for (const auto& [routes, loadScript] : {std::pair<const char*, std::string>{"one route", ""}, {"several routes", script}})
        for (int connections : {1, 8, 64, 128, 256}) loads.push_back({routes, loadScript, connections});
    std::vector<std::map<std::string, Series>> figures(loads.size());
    for (int round = 0; round < ROUNDS; ++round) {
        for (std::size_t l = 0; l < loads.size(); ++l) {
            const Load& load = loads[l];
            auto& series = figures[l];
            series["sensor manager directly"].add(measure(direct + sensors, load.connections, "", load.script, 0));
            series["nginx"].add(measure(viaNginx + sensors, load.connections, token, load.script, nginx.processId()));
            // The programs in turn, each started afresh, the order alternated from round to round. The
            // machine is shared: a start that another instance's lock stopped, or a run after which
            // the program no longer runs, is done again.
            for (std::size_t p = 0; p < programs.size(); ++p) {
                const Program& next = programs[round % 2 == 0 ? p : programs.size() - 1 - p];
                std::optional<Measured> measured;
                for (int attempt = 0; attempt < 30 && !measured; ++attempt) {
                    Portald portald(next.path, {"--config=" + dir + "/gateway.json"}, portaldEnvironment);
                    if (!portald.serving(gatewayPort, 30s)) {
                        std::this_thread::sleep_for(1s);
                        continue;
                    }
                    Measured done = measure(gateway + sensors, load.connections, token, load.script, portald.processId());
                    if (!portald.running()) continue;
                    measured = done;
                    if (done.run.refused > 0 && round == 0) {
                        std::printf("  %s, %s, %d connections: %ld answers not 2xx; one of each path now:\n", next.name,
                                    load.routes, load.connections, done.run.refused);
                        for (const auto& path : load.script.empty() ? std::vector<std::string>{sensors} : spread) {
                            std::string answer;
                            run("/usr/bin/curl", {"-s", "-w", " %{http_code}", "-H", "Authorization: Bearer " + token, gateway + path},
                                &answer);
                            std::printf("    %s: %s\n", path.c_str(), answer.substr(answer.size() > 160 ? answer.size() - 160 : 0).c_str());
                        }
                        std::fflush(stdout);
                    }
                }
                if (!measured) {
                    std::printf("%s (%s) did not start\n", next.name, next.path.c_str());
                    return 1;
                }
                series[next.name].add(*measured);
            }
        }
    }
    for (std::size_t l = 0; l < loads.size(); ++l) {
        const Load& load = loads[l];
        auto& series = figures[l];
        std::printf("  %s, %d connection%s:\n", load.routes, load.connections, load.connections == 1 ? "" : "s");
        for (const char* name : {"sensor manager directly", "nginx", "gateway before", "gateway"})
            if (series.count(name)) series[name].print(name);
        const Series& after = series["gateway"];
        std::printf("    gateway: %s of nginx", ratio(after, series["nginx"]).c_str());
        if (series.count("gateway before")) std::printf(", %s of before", ratio(after, series["gateway before"]).c_str());
        if (load.script.empty() && load.connections == 8)
            std::printf(" (aim: at least 1.00 of nginx) %s",
                        ratioValue(after, series["nginx"]) >= 1.0 ? "target met" : "TARGET MISSED");
        std::printf("\n");
    }
    nginx.signal(SIGQUIT);
    nginx.waitExit(10s);
    manager.signal(SIGTERM);
    manager.waitExit(10s);
    std::filesystem::remove_all(dir);
    return 0;
}
