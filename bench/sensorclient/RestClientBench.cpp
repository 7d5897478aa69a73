// Median time of one GET of a sensor's live data through the backend's REST client (with the
// logger initialised and its debug log on, as in the backend), against the same GET on a bare
// keep-alive Poco session to the same loopback server answering a fixed document, in alternated
// rounds; at one caller, and at four callers at once (each through its own connection).

#include "AlternatedRounds.h"
#include "logging/Logger.h"
#include "sensorclient/RestClient.h"

#include <Poco/Message.h>
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPRequestHandlerFactory.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/HTTPServer.h>
#include <Poco/Net/HTTPServerParams.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/TemporaryFile.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using Clock = std::chrono::steady_clock;
using korvane::tessaro::vex::RestClient;

namespace {

constexpr int kRounds = 7;
constexpr int kExchanges = 4000;  // per caller and round
// The fixed server does not look at the path, so this only has to be the same string on both sides
// of the comparison.
const std::string kPath = "/api/v1/sensors/PH1/livedata";

// A pH sensor's live data as the sensor manager answers them.
const std::string kDocument =
    R"({"MeasureInfo":{"slot":"A1","sensor":{"type":"pH","uniqueId":"PH1","model":"M","serialNo":"S"},)"
    R"("measuredAtMs":1000,"answeredAtMs":1000},"parameters":[{"name":"pH","modes":[{"name":"pH","units":["pH"],)"
    R"("values":[7.0]},{"name":"Voltage","units":["mV"],"values":[0.5]}]},{"name":"Temperature","modes":)"
    R"([{"name":"Temperature","units":["°C"],"values":[25.0]}]}]})";

class FixedDocumentHandler : public Poco::Net::HTTPRequestHandler {
public:
    // The length has to be set before send(), which writes the header. With a known length and no
    // chunking, a client can tell where the body ends and keep the connection open for its next
    // GET.
    void handleRequest(Poco::Net::HTTPServerRequest&, Poco::Net::HTTPServerResponse& response) override {
        response.setContentType("application/json; charset=UTF-8");
        response.setContentLength(static_cast<std::streamsize>(kDocument.size()));
        response.send() << kDocument;
    }
};

class FixedDocumentFactory : public Poco::Net::HTTPRequestHandlerFactory {
public:
    Poco::Net::HTTPRequestHandler* createRequestHandler(const Poco::Net::HTTPServerRequest&) override {
        // The server takes ownership of the handler and deletes it after the request, so a fresh
        // one is made for each GET, also on a kept-alive connection.
        return new FixedDocumentHandler;
    }
};

// `callers` threads, each making kExchanges calls of `exchange(caller)`; the median call in
// microseconds over all of them.
template <class Exchange>
double medianCallUs(int callers, Exchange exchange) {
    // One inner vector per caller, all created before the first thread starts. Each thread appends
    // to its own element and the outer vector keeps its size, so no lock is needed.
    std::vector<std::vector<double>> times(callers);
    std::vector<std::thread> threads;
    for (int caller = 0; caller < callers; ++caller) {
        // The caller index is captured by value because the loop variable moves on while the
        // thread runs; the rest is captured by reference and stays alive until the joins below.
        threads.emplace_back([&, caller] {
            // Reserving for all calls keeps reallocation out of the loop, where it would disturb
            // the pace of the calls.
            times[caller].reserve(kExchanges);
            for (int i = 0; i < kExchanges; ++i) {
                const auto start = Clock::now();
                // An exchange that throws leaves before the push_back, so a failed call adds no
                // time to the samples.
                exchange(caller);
                times[caller].push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            }
        });
    }
    for (auto& thread : threads) thread.join();
    std::vector<double> all;
    for (const auto& t : times) all.insert(all.end(), t.begin(), t.end());
    // A full sort is not needed: nth_element puts the middle value in place. One caller gives 4000
    // samples and index 2000, four give 16000 and index 8000, so for these even counts it is the
    // upper of the two middle values.
    std::nth_element(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(all.size() / 2), all.end());
    return all[all.size() / 2];
}

}  // namespace

int main() {
    try {
        Poco::TemporaryFile logDirectory;
        // TemporaryFile only picks a path, so the directory has to be created before the logger
        // writes there. The object removes it again when the try block is left.
        logDirectory.createDirectories();
        korvane::logging::Logger::instance().initialize("restclientbench", logDirectory.path(), false,
                                                        Poco::Message::PRIO_DEBUG, Poco::Message::PRIO_WARNING,
                                                        "10 M", "2", logDirectory.path(), "");
        // Port 0 lets the system pick a free port; the chosen number is read back from the bound
        // socket below.
        Poco::Net::ServerSocket socket(Poco::Net::SocketAddress("127.0.0.1", 0));
        // The server shares ownership of the parameters and takes over the factory, so neither is
        // deleted here.
        auto* params = new Poco::Net::HTTPServerParams;
        // A kept-alive connection holds a server thread for as long as it is open. The four bare
        // sessions stay open beside the client's connections, so there must be threads for both
        // sides together.
        params->setMaxThreads(16);
        params->setKeepAlive(true);
        // Zero means no limit on requests per connection. With a limit the server would close
        // connections during a round, and the reconnects would enter the times.
        params->setMaxKeepAliveRequests(0);
        Poco::Net::HTTPServer server(new FixedDocumentFactory, socket, params);
        server.start();
        const uint16_t port = socket.address().port();

        korvane::tessaro::vex::RestClientConfig config;
        config.timeoutMs = 5000;
        RestClient client("http://127.0.0.1:" + std::to_string(port), config);
        // The caller index is ignored: all threads share this one client, whereas the bare side
        // picks a session by index.
        const auto throughClient = [&](int) {
            const auto response = client.get(kPath);
            if (response.status != 200 || response.body.size() != kDocument.size())
                throw std::runtime_error("the client's exchange failed: " + response.error);
        };
        // A session carries one exchange at a time, so each caller needs its own. The count of
        // four must cover the largest number of callers in the loop below, since the index is not
        // checked.
        std::vector<std::unique_ptr<Poco::Net::HTTPClientSession>> sessions;
        for (int i = 0; i < 4; ++i) {
            sessions.push_back(std::make_unique<Poco::Net::HTTPClientSession>("127.0.0.1", port));
            sessions.back()->setKeepAlive(true);
        }
        const auto bare = [&](int caller) {
            Poco::Net::HTTPClientSession& session = *sessions[caller];
            Poco::Net::HTTPRequest request("GET", kPath, Poco::Net::HTTPMessage::HTTP_1_1);
            request.setKeepAlive(true);
            session.sendRequest(request);
            Poco::Net::HTTPResponse response;
            std::string body;
            std::istream& in = session.receiveResponse(response);
            // The body is read to its end so that the connection is ready for the next request,
            // and into a string, so that this side also pays for building one.
            body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (response.getStatus() != 200 || body.size() != kDocument.size())
                throw std::runtime_error("the bare exchange failed");
        };
        std::printf("restclient_bench: %d GETs of %zu bytes per caller and round\n", kExchanges, kDocument.size());
        for (int callers : {1, 4}) {
            korvane::bench::alternatedRounds(
                "live data through the REST client, " + std::to_string(callers) + " caller(s), against a bare session",
                kRounds, [&] { return medianCallUs(callers, throughClient); },
                [&] { return medianCallUs(callers, bare); }, korvane::bench::noAim(), "us", 1);
        }
        server.stop();
        // The logger is shut down here, while its directory still exists.
        korvane::logging::Logger::instance().shutdown();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "restclient_bench failed: %s\n", e.what());
        return 1;
    }
}
