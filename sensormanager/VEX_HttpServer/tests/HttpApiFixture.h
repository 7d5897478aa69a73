#pragma once

// The HTTP server of the service on a free loopback port, in this process, over a scripted
// sensor model that each test sets up afresh.

#include "FakeSensorModel.h"
#include "FakeTurbidity.h"
#include "HttpClient.h"

#include "VEX_HttpServer/ApiModel.h"
#include "VEX_HttpServer/WebServer.h"
#include "store/SensorDataDirectory.h"

#include <Poco/Net/HTTPResponse.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace korvane::testing {

inline std::string standardReason(int status) {
    return Poco::Net::HTTPResponse::getReasonForStatus(static_cast<Poco::Net::HTTPResponse::HTTPStatus>(status));
}

class HttpApiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/korvane-http-api.XXXXXX";
        dataDir = ::mkdtemp(pattern);
        sensorstore::setSensorManagerDataDirectory(dataDir);
        ASSERT_TRUE(WebServerThread::StartServer(0));
        port = WebServerThread::BoundPort();
    }

    static void TearDownTestSuite() {
        WebServerThread::StopServer();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }

    void SetUp() override {
        manager = std::make_shared<FakeSensorManager>();
        SetApiSensorManager(manager);
        ralvix = std::make_shared<FakeRalvixCalibration>();
        setRalvixCalibration(ralvix);
        turbidity = installFakeTurbidity();
    }

    HttpReply get(const std::string& path) { return httpGet(port, "/api/v1/" + path); }
    HttpReply post(const std::string& path, const std::string& body) { return httpPost(port, "/api/v1/" + path, body); }

    static inline std::string dataDir;
    static inline uint16_t port = 0;
    std::shared_ptr<FakeSensorManager> manager;
    std::shared_ptr<FakeRalvixCalibration> ralvix;
    std::shared_ptr<FakeTurbidityScript> turbidity;
};

}  // namespace korvane::testing
