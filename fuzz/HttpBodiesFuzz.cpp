// Request bodies as any client of the HTTP API may send them, to every route that reads one,
// through the real server on loopback over a scripted sensor model.
#include "FakeSensorModel.h"
#include "FakeTurbidity.h"
#include "FuzzInput.h"

#include "VEX_HttpServer/ApiModel.h"
#include "VEX_HttpServer/WebServer.h"
#include "store/SensorDataDirectory.h"

#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/NullStream.h>
#include <Poco/StreamCopier.h>

#include <cstdlib>
#include <memory>

using namespace korvane::testing;

namespace {

// Posts the input to one of these routes over HTTP and reads the answer to its end. The first
// input starts the server with its fake sensors; later inputs use the same server, so sensor state
// can carry from one to the next. No status or answer text is checked, so a finding is a crash or
// a hang in the process that holds both client and server. What the sensors stored is cleared
// after each input.
const char* const kRoutes[] = {
    "sensors/PH/phCalibration",
    "sensors/LYR/lyrCalibration",
    "sensors/COND/condCalibration",
    "sensors/TRB/turbidityCalibration",
    "sensors/TRB/turbidity/calibration/doCalPoint",
    "sensors/BOD/kelRalvik/calibration",
    "sensors/BOD/kelRalvik/calibration/doCalPoint",
    "sensors/PH/ph/settings",
    "sensors/LYR/lyr/settings",
    "sensors/COND/conductivity/settings",
    "sensors/ORP/orp/settings",
    "sensors/TRB/turbidity/settings",
    "sensors/BOD/kelRalvik/settings",
    "sensors/LYR/lyr/runtimeSettings",
    "sensors/BOD/kelRalvik/runtimeSettings",
    "sensors/PH/autoRead",
    "wireless-sensors/doConnect",
    "wireless-sensors/doDisconnect",
    "environment/airpressure",
    "calculation/defaultValues",
};

// Returned by reference from one static, so the server's setup and the clearing after each input
// reach the same manager.
std::shared_ptr<FakeSensorManager>& sensors() {
    static std::shared_ptr<FakeSensorManager> manager = std::make_shared<FakeSensorManager>();
    return manager;
}

// The server and its sensors, made once per process.
uint16_t serverPort() {
    // The static's initialiser runs once, on the first call. Sensors, calibration and turbidity
    // fakes are in place before the server starts, so the first request already finds them.
    static const uint16_t port = [] {
        // mkdtemp writes the directory's name over the X's, so this must be a writable array, not
        // a pointer to a literal.
        char pattern[] = "/tmp/korvane-fuzz-http.XXXXXX";
        sensorstore::setSensorManagerDataDirectory(::mkdtemp(pattern));
        auto& manager = sensors();
        manager->addSensor("PH", 1, 1);
        manager->addSensor("LYR", 2, 2);
        manager->addSensor("COND", 3, 3);
        manager->addSensor("TRB", 4, 4);
        manager->addSensor("ORP", 8, 1);
        manager->addSensor("BOD", 9, 2);
        SetApiSensorManager(manager);
        setRalvixCalibration(std::make_shared<FakeRalvixCalibration>());
        installFakeTurbidity();
        // Port 0 lets the system pick a free port, so parallel runs don't collide; the number is
        // known only after the start.
        WebServerThread::StartServer(0);
        return WebServerThread::BoundPort();
    }();
    return port;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzInput input(data, size);
    static std::unique_ptr<Poco::Net::HTTPClientSession> session;
    // Made on first use and again after a failed exchange has dropped it; the server and its port
    // stay.
    if (!session) session = std::make_unique<Poco::Net::HTTPClientSession>("127.0.0.1", serverPort());
    // With 20 routes, selector 45 gives index 5, "sensors/BOD/kelRalvik/calibration". Adding or
    // moving a route changes which one a saved input reaches.
    const char* route = kRoutes[input.selector % (sizeof kRoutes / sizeof kRoutes[0])];
    Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_POST, std::string("/api/v1/") + route,
                                   Poco::Net::HTTPMessage::HTTP_1_1);
    // The length counts the bytes sent below, zero included, so the server knows where the body
    // ends.
    request.setContentLength(static_cast<std::streamsize>(input.rest.size()));
    try {
        session->sendRequest(request) << input.rest;
        Poco::Net::HTTPResponse response;
        Poco::NullOutputStream discard;
        Poco::StreamCopier::copyStream(session->receiveResponse(response), discard);
    } catch (const Poco::Exception&) {
        session.reset();  // the server closed the connection after its answer
    }
    // Nothing piles up over a long run.
    for (auto& sensor : sensors()->sensors) sensor.second->stored.clear();
    return 0;
}
