/*
 * Lets a test run the sensor service of its own process against a simulated pair of adapters. The
 * constructor writes the scenario to a temporary directory, starts the simulator as a child
 * process, hands the two serial names it reports to the port layer and starts the service on both
 * ports. The service then registers sensors on its own, so tests poll for a result instead of
 * expecting it at once. The port numbers 0 and 1 are global to the process, so two instances must
 * not live at the same time.
 */
#pragma once

// The simulator with a scenario on real pseudo-terminals, both adapter ports opened and
// started by the port layer of this process.
#include "AdapterReplies.h"
#include "AdapterRequests.h"
#include "ChildProcess.h"
#include "VEX_Comm/SensorState.h"
#include "VEX_Comm/SerialLine.h"
#include "VEX_Comm/SimpleSerial.h"
#include "VEX_Comm/StorePortFacade.h"
#include "VEX_Comm/VEX_Comm.h"
#include "VEX_Comm/WirelessOperations.h"
#include "sensors/SensorManagerNeeds.h"
#include "store/SensorDataDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

using namespace std::chrono_literals;

namespace sensorstatetest {

// The condition is checked once more after the deadline, so a zero timeout still gives one check.
// It may run many times, so its side effects must bear repeating.
inline bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return condition();
}

// The simulator with a scenario, both adapter ports opened and started.
class SimulatedAdapters {
public:
    explicit SimulatedAdapters(const std::string& scenarioJson) {
        char pattern[] = "/tmp/korvane-sensor-state.XXXXXX";
        dir = ::mkdtemp(pattern);
        std::ofstream(dir + "/s.json") << scenarioJson;
        sim = std::make_unique<korvane::testing::ChildProcess>(
            KORVANE_SIM_PATH, std::vector<std::string>{"--scenario", dir + "/s.json", "--control", ""});
        // An early return leaves started false, which a test has to assert before it uses the
        // adapters.
        if (!sim->waitFor("ready", 5s)) return;
        SetPortName(0, sim->valueOf("uartA"));
        SetPortName(1, sim->valueOf("uartB"));
        started = serialOpen(0, 38400) && serialOpen(1, 38400);
        if (started) VEX_Init({0, 1});
    }
    ~SimulatedAdapters() {
        // The service ends before its ports close, and the simulator stays until both are closed.
        VEX_DeinitAll();
        serialClose(0);
        serialClose(1);
        sim.reset();
        std::filesystem::remove_all(dir);
    }

    // The running state registered under id, once it is there.
    std::shared_ptr<VEX_SENSOR_STATE> await(const std::string& id, std::chrono::milliseconds timeout = 15s) {
        std::shared_ptr<VEX_SENSOR_STATE> state;
        waitUntil([&] { return (state = VEX_FindSensor(id)) != nullptr; }, timeout);
        return state;
    }

    // The settings block the simulated sensor holds now.
    SettingsBlock sensorSettings(const VEX_SENSOR_STATE& state) {
        std::string reply;
        const int slot = state.slotIndex();
        SettingsBlock block;
        bool valid = false;
        // A failed exchange skips the parsing; either failure marks the test as failed and still
        // returns the block.
        if (!Send(RequestSettings(slot, 0), reply, state.portIndex(), false) ||
            !ParseSettingsReply(slot, 0, reply, state.deviceType(), block, valid))
            ADD_FAILURE() << "settings read: " << reply;
        return block;
    }

    bool started = false;
    std::unique_ptr<korvane::testing::ChildProcess> sim;

private:
    std::string dir;
};

inline SettingsBlock currentBlock(VEX_SENSOR_STATE& state) {
    SettingsBlock block;
    bool valid = false;
    EXPECT_TRUE(state.settingsBlock(block, valid));
    return block;
}

}  // namespace sensorstatetest
