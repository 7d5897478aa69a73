// Requests per second and median latency of the sensor manager's two most frequent GETs, at 1
// and 8 keep-alive connections, against the same Poco HTTP server answering a fixed document, in
// alternated rounds.

#include "AlternatedRounds.h"
#include "ChildProcess.h"

#include "VEX_HttpServer/ApiJson.h"

#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPRequestHandlerFactory.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/HTTPServer.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/StreamCopier.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using korvane::testing::ChildProcess;

namespace {

// Both the length of a run and the divisor of its request rate.
constexpr auto kRunTime = 1200ms;
constexpr int kRounds = 5;

// Three wired sensors and a central with three wireless sensors.
const char* kScenario =
    R"({"slots": {"A1": {"kind": "ph", "serial": "PH1"}, "A2": {"kind": "cond", "serial": "C1"},
                  "B1": {"kind": "oxygen", "serial": "O1"},
                  "B2": {"kind": "central", "serial": "W9",
                         "wirelessSensors": ["WPH-SIM,W1,1105", "WPH-SIM,W2,1105", "WPH-SIM,W3,1105"]}}})";

// Opens a new connection per call, which is fine for preparing the bench; the timed requests go
// through run() instead. The status is written only if the caller passes a pointer.
std::string get(uint16_t port, const std::string& target, int* status = nullptr) {
    Poco::Net::HTTPClientSession session("127.0.0.1", port);
    Poco::Net::HTTPRequest request("GET", target, Poco::Net::HTTPMessage::HTTP_1_1);
    session.sendRequest(request);
    Poco::Net::HTTPResponse response;
    std::string body;
    Poco::StreamCopier::copyToString(session.receiveResponse(response), body);
    if (status) *status = response.getStatus();
    return body;
}

void post(uint16_t port, const std::string& target, const std::string& body) {
    Poco::Net::HTTPClientSession session("127.0.0.1", port);
    Poco::Net::HTTPRequest request("POST", target, Poco::Net::HTTPMessage::HTTP_1_1);
    // The length belongs to the header, which sendRequest writes, so it is set first; the body
    // then goes into the stream that sendRequest returns.
    request.setContentLength(static_cast<std::streamsize>(body.size()));
    session.sendRequest(request) << body;
    Poco::Net::HTTPResponse response;
    std::string ignored;
    // Reading the answer to its end makes the call wait until the server has replied. Neither the
    // status nor the text is used; the caller sees the effect by polling the sensor list.
    Poco::StreamCopier::copyToString(session.receiveResponse(response), ignored);
}

// Accepts two forms of list: {"sensors":["a"]} and {"sensors":[{"uniqueId":"a"}]} both give "a". A
// root that is no object, or lacks the member, gives an empty list, which the polling loops take
// as "not there yet".
std::vector<std::string> stringArray(const std::string& document, const char* member) {
    RequestDocument doc(document);
    std::vector<std::string> ids;
    if (!doc.Root().IsObject() || !doc.Root().HasMember(member)) return ids;
    for (const auto& item : doc.Root()[member].GetArray())
        ids.push_back(item.IsString() ? item.GetString() : item["uniqueId"].GetString());
    return ids;
}

class FixedDocumentHandler : public Poco::Net::HTTPRequestHandler {
public:
    explicit FixedDocumentHandler(const std::string& text) : text(text) {}
    void handleRequest(Poco::Net::HTTPServerRequest&, Poco::Net::HTTPServerResponse& response) override {
        // Sent in chunks, so no length is set; the client finds the end of the body by the closing
        // chunk.
        response.setChunkedTransferEncoding(true);
        response.setContentType("application/json; charset=UTF-8");
        response.send() << text;
    }

private:
    // A reference to the factory's string, not a copy, so the factory must outlive its handlers.
    // It does, because the server holds it.
    const std::string& text;
};

class FixedDocumentFactory : public Poco::Net::HTTPRequestHandlerFactory {
public:
    explicit FixedDocumentFactory(std::string text) : text(std::move(text)) {}
    Poco::Net::HTTPRequestHandler* createRequestHandler(const Poco::Net::HTTPServerRequest&) override {
        return new FixedDocumentHandler(text);
    }

private:
    const std::string text;
};

struct Result {
    double perSecond = 0;
    double medianMs = 0;
};

// `connections` clients, each on its own keep-alive connection, for kRunTime.
Result run(uint16_t port, const std::string& target, int connections) {
    // One vector per connection, sized before the threads start, so each client appends to its own
    // without a lock.
    std::vector<std::vector<double>> latencies(connections);
    // One deadline for all clients, taken before the threads start. Starting a thread and opening
    // its connection therefore count as part of the run time.
    const auto deadline = Clock::now() + kRunTime;
    std::vector<std::thread> clients;
    for (int i = 0; i < connections; ++i) {
        clients.emplace_back([&, i] {
            Poco::Net::HTTPClientSession session("127.0.0.1", port);
            session.setKeepAlive(true);
            // The deadline is checked between requests only: one that began just before it is
            // still finished and counted.
            while (Clock::now() < deadline) {
                Poco::Net::HTTPRequest request("GET", target, Poco::Net::HTTPMessage::HTTP_1_1);
                request.setKeepAlive(true);
                const auto start = Clock::now();
                session.sendRequest(request);
                Poco::Net::HTTPResponse response;
                std::istream& body = session.receiveResponse(response);
                // Discards the body but reads it to the end, so the latency covers the whole
                // answer and the connection can take the next request.
                body.ignore(std::numeric_limits<std::streamsize>::max());
                latencies[i].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            }
        });
    }
    for (auto& client : clients) client.join();
    std::vector<double> all;
    for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    Result result;
    // The rate uses the nominal run time: 6000 answers in 1200 ms give 5000 per second.
    result.perSecond = all.size() / std::chrono::duration<double>(kRunTime).count();
    // For an even count this is the upper of the two middle values; a run without any answer
    // reports 0.
    result.medianMs = all.empty() ? 0 : all[all.size() / 2];
    return result;
}

uint16_t freePort() {
    // The system picks a free port, and the socket closes on return so that the service can bind
    // that number. It has to be known beforehand because the service is told its port through the
    // environment.
    Poco::Net::ServerSocket socket(Poco::Net::SocketAddress("127.0.0.1", 0));
    return socket.address().port();
}

}  // namespace

int main() {
    // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/korvane-sensorhttp-bench.XXXXXX";
    const std::string dir = ::mkdtemp(pattern);
    // The temporary stream is flushed and closed at the end of this statement, so the scenario is
    // complete on disk before the simulator is started.
    std::ofstream(dir + "/scenario.json") << kScenario;
    ChildProcess sim(KORVANE_SIM_PATH, {"--scenario", dir + "/scenario.json", "--control", dir + "/ctl", "--link-dir", dir});
    if (!sim.waitFor("ready", 5s)) {
        std::cerr << "simulator did not start\n" << sim.output();
        return 1;
    }
    const uint16_t port = freePort();
    // Started after the simulator reports ready, because its two serial line names are read from
    // the simulator's output. The log, home and control paths all lie in the temporary directory,
    // which is removed at the end.
    ChildProcess service(KORVANE_PROBELINKD_PATH,
                         {"--uartA", sim.valueOf("uartA"), "--uartB", sim.valueOf("uartB"), "--logdir", dir + "/log"},
                         {{"KORVANE_PROBELINKD_HTTP_PORT", std::to_string(port)},
                          {"HOME", dir},
                          {"KORVANE_SIM_CONTROL", dir + "/ctl"},
                          {"KORVANE_SERIAL_BY_PATH", dir + "/by-path"}});
    int status = 0;
    if (!service.waitFor("Server started", 10s)) {
        std::cerr << "korvane-probelinkd did not start\n" << service.output();
        return 1;
    }
    // Bring the wireless sensors in: scan, then connect what the scan found.
    std::vector<std::string> sensors;
    // At most 100 tries with 100 ms between them, so about 10 s plus the time of the requests.
    // Running out of tries is no error here; the bench goes on with what is listed.
    for (int i = 0; i < 100 && sensors.size() < 3; ++i, std::this_thread::sleep_for(100ms))
        sensors = stringArray(get(port, "/api/v1/sensors"), "sensors");
    get(port, "/api/v1/wireless-sensors/doScan");
    std::vector<std::string> wireless;
    for (int i = 0; i < 100 && wireless.size() < 3; ++i, std::this_thread::sleep_for(100ms))
        wireless = stringArray(get(port, "/api/v1/wireless-sensors"), "sensors");
    std::string connect = R"({"payloadType":"doConnect","payloadVersion":"0.7.0","payload":{"sensors":[)";
    // A comma goes before each id except the first: ids a and b give "a","b" between the brackets.
    // If the scan found nothing, the array stays empty and the request is still sent.
    for (size_t i = 0; i < wireless.size(); ++i) connect += (i ? ",\"" : "\"") + wireless[i] + "\"";
    post(port, "/api/v1/wireless-sensors/doConnect", connect + "]}}");
    // The scan list has to stay unchanged for 6 s before the central takes a selection.
    for (int i = 0; i < 300 && sensors.size() < 6; ++i, std::this_thread::sleep_for(100ms))
        sensors = stringArray(get(port, "/api/v1/sensors"), "sensors");
    // One sensor is enough to go on, since the live data target uses the first in the list. A
    // shorter list than six shows in the line printed below.
    if (sensors.empty()) {
        std::cerr << "no sensors listed\n";
        return 1;
    }
    const std::string liveData = "/api/v1/sensors/" + sensors.front() + "/livedata";
    // Fetched once and then served unchanged by the fixed server, so that side has an answer of
    // realistic size but no work to produce it.
    const std::string document = get(port, liveData, &status);
    std::printf("sensors listed: %zu of 6 (three wired, three wireless asked to connect), live data of %s: status %d, %zu bytes\n", sensors.size(),
                sensors.front().c_str(), status, document.size());

    Poco::Net::ServerSocket fixedSocket(Poco::Net::SocketAddress("127.0.0.1", 0));
    // The server takes over the factory and the parameters. The factory holds its own copy of the
    // document.
    Poco::Net::HTTPServer fixed(new FixedDocumentFactory(document), fixedSocket, new Poco::Net::HTTPServerParams);
    fixed.start();
    const uint16_t fixedPort = fixedSocket.address().port();

    // At 8 connections the aim is 70 % of the fixed document's rate; one connection is reported.
    for (const auto& [name, target] : {std::pair<const char*, std::string>{"sensor list", "/api/v1/sensors"},
                                       std::pair<const char*, std::string>{"live data", liveData}}) {
        for (int connections : {1, 8}) {
            // Set by reference inside the two lambdas and overwritten in each round, so after
            // alternatedRounds returns they hold the last round's values.
            double apiMedianMs = 0, baseMedianMs = 0;
            korvane::bench::alternatedRounds(
                std::string(name) + ", " + std::to_string(connections) + " connection(s), against a fixed document",
                kRounds,
                [&] {
                    const Result r = run(port, target, connections);
                    apiMedianMs = r.medianMs;
                    return r.perSecond;
                },
                [&] {
                    // The path does not matter to the fixed server. It sends the live data
                    // document in both comparisons, so the sensor list too is measured against
                    // that body.
                    const Result r = run(fixedPort, "/", connections);
                    baseMedianMs = r.medianMs;
                    return r.perSecond;
                },
                connections == 8 ? korvane::bench::ratioAtLeast(0.70) : korvane::bench::noAim(), "req/s");
            std::printf("  last round's median latency %.3f ms, fixed document %.3f ms\n", apiMedianMs, baseMedianMs);
        }
    }
    fixed.stop();
    // The service is stopped before the simulator, because its serial lines are the simulator's.
    service.signal(SIGTERM);
    service.waitExit(8s);
    sim.signal(SIGTERM);
    sim.waitExit(5s);
    std::error_code ignored;
    // With an error code passed in, a failed removal does not throw and leaves the exit status at
    // 0.
    std::filesystem::remove_all(dir, ignored);
    return 0;
}
