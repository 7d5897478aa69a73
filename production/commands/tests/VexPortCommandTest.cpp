#include <Poco/Net/ServerSocket.h>

#include <cstdlib>
#include <memory>

#include "ChildProcess.h"
#include "CommandsFixture.h"

namespace {

using Outcome = std::pair<std::string, std::string>;
using korvane::testing::ChildProcess;
const Outcome kPassed{"SUCCESSFUL", "PASSED"};

// The simulated adapters with a pH sensor on adapter A and a conductivity sensor on adapter B,
// and korvane-probelinkd serving its API on a free loopback port.
class VexPortCommand : public CommandsFixture {
protected:
    void SetUp() override {
        CommandsFixture::SetUp();
        const std::string scenario = root() + "/scenario.json";
        std::ofstream(scenario) << R"({"slots": {"A1": {"kind": "ph", "serial": "PH1"},
                                                 "B1": {"kind": "cond", "serial": "C1"}}})";
        sim = std::make_unique<ChildProcess>(
            KORVANE_SIM_PATH, std::vector<std::string>{"--scenario", scenario, "--control", root() + "/ctl",
                                                       "--link-dir", root()});
        ASSERT_TRUE(sim->waitFor("ready", std::chrono::seconds(5))) << sim->output();
        const std::string port = std::to_string(freeLoopbackPort());
        setenv("KORVANE_PROBELINKD_HTTP_PORT", port.c_str(), 1);
        probelinkd = std::make_unique<ChildProcess>(
            KORVANE_PROBELINKD_PATH,
            std::vector<std::string>{"--uartA", sim->valueOf("uartA"), "--uartB", sim->valueOf("uartB"), "--logdir",
                                     root() + "/sm-log"},
            std::map<std::string, std::string>{{"KORVANE_SIM_CONTROL", root() + "/ctl"},
                                               {"KORVANE_SERIAL_BY_PATH", root() + "/by-path"},
                                               {"KORVANE_PROBELINKD_HTTP_PORT", port},
                                               {"HOME", root()}});
        ASSERT_TRUE(probelinkd->waitFor("Server started", std::chrono::seconds(10))) << probelinkd->output();
        unitState("active");
    }
    void TearDown() override {
        if (probelinkd) probelinkd->signal(SIGKILL);
        probelinkd.reset();
        if (sim) sim->signal(SIGTERM);
        sim.reset();
        unsetenv("KORVANE_PROBELINKD_HTTP_PORT");
        CommandsFixture::TearDown();
    }
    void unitState(const std::string& state) const {
        std::filesystem::create_directories(this->state() + "/units");
        std::ofstream(this->state() + "/units/korvane-probelinkd.state") << state << "\n";
    }
    // (result, report) of a channel without a sensor once both sensors are listed.
    Outcome testUntilBothListed(const QString& channel) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        Outcome result;
        do {
            const QJsonObject status = reply({"VEX_PORT_TEST", channel});
            result = {text(status, "cmd_result"), text(status, "debug_info")};
            if (result.second.find("sensor_count: 2;") != std::string::npos) return result;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        } while (std::chrono::steady_clock::now() < deadline);
        return result;
    }
    static uint16_t freeLoopbackPort() {
        Poco::Net::ServerSocket socket(Poco::Net::SocketAddress("127.0.0.1", 0));
        return socket.address().port();
    }

    std::unique_ptr<ChildProcess> sim, probelinkd;
};

}  // namespace

TEST_F(VexPortCommand, FindsTheSensorOnItsChannelThroughTheSensorManager) {
    // The sensor manager reports the adapters' first slots as channels B and D.
    const std::string others = "sensor_count: 2; sensor_ID (VALID_live_data): 1105-PH1 slot: B; "
                               "sensor_ID (VALID_live_data): 3001-C1 slot: D; ";
    EXPECT_EQ(testUntilBothListed("A"), (Outcome{"FAILED", "sensor not found on port A; " + others}))
        << probelinkd->output();
    const QJsonObject byNumber = reply({"VEX_PORT_TEST", "1", "ignored"});
    EXPECT_EQ(text(byNumber, "cmd_result"), "FAILED");
    EXPECT_EQ(text(byNumber, "debug_info"), "sensor not found on port A; " + others);
    for (const QString channel : {"B", "2", "D", "4"}) {
        EXPECT_EQ(outcome({"VEX_PORT_TEST", channel}), kPassed) << channel.toStdString();
    }
    for (const std::string& call : calls("systemctl")) {
        EXPECT_EQ(call, "is-active\tkorvane-probelinkd.service") << "a running unit is not started";
    }
}

TEST_F(VexPortCommand, ArgumentAndConnectionErrors) {
    for (const QString bad : {"a", "E", "5", "AB", ""}) {
        EXPECT_EQ(outcome({"VEX_PORT_TEST", bad}),
                  (Outcome{"ERROR", "Invalid Port Name/Number '" + bad.toStdString() + "' (Supported A-D/1-4)."}));
    }
    EXPECT_EQ(outcome({"VEX_PORT_TEST"}), (Outcome{"ERROR", "No Port (e.g. A-D, 1-4) given as command argument."}));
    probelinkd->signal(SIGKILL);
    probelinkd->waitExit(std::chrono::seconds(5));
    EXPECT_EQ(outcome({"VEX_PORT_TEST", "A"}), (Outcome{"ERROR", "Communication Error: Sensor Manager"}));
    unitState("inactive");
    answer("systemctl", "exit", "1");
    EXPECT_EQ(outcome({"VEX_PORT_TEST", "A"}),
              (Outcome{"ERROR", "Communication Error: failed to start korvane-probelinkd.service"}));
}
