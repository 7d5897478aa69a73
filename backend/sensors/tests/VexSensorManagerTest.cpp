#include "FakeSensorManager.h"
#include "LiveParameter.h"
#include "RawHttpStandIn.h"

#include "sensors/VexSensorManager.h"

#include "calculation/ValueCurrency.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

using namespace korvane::core::lib::measurement::vex;
using namespace std::chrono_literals;
using korvane::testing::FakeSensorManager;

namespace {

class SensorList : public ::testing::Test {
protected:
    FakeSensorManager fake;
    std::shared_ptr<VexSensorManager> manager = std::make_shared<VexSensorManager>(fake.client());

    template <typename Wrapper>
    bool listedAs(const std::string& id) {
        return std::dynamic_pointer_cast<Wrapper>(manager->GetSensor(id)) != nullptr;
    }
};

}  // namespace

TEST_F(SensorList, NewSensorsGetTheWrapperOfTheirTypeOnce) {
    const std::pair<const char*, SensorType> types[] = {
        {"pH", SensorType::kPh},           {"O2", SensorType::kLyr},         {"LYR_Oxygen", SensorType::kLyr},
        {"Cond", SensorType::kConductivity}, {"Conductivity", SensorType::kConductivity}, {"ORP", SensorType::kOrp},
        {"Turbidity", SensorType::kTurbidity}, {"Ralvix_Oxygen", SensorType::kBod},
        {"UNINITIALIZED", SensorType::kUninitialized}, {"Weird", SensorType::kUnknown}};
    for (const auto& [type, code] : types) fake.plug(std::string("S-") + type, type);
    int updates = 0;
    manager->SetSensorUpdatedCallback([&](const SensorPtr&) { ++updates; });
    ASSERT_EQ(manager->UpdateSensorList(), VexApiStatus::kSuccess);
    EXPECT_EQ(updates, 0);
    for (const auto& [type, code] : types) {
        const auto sensor = manager->GetSensor(std::string("S-") + type);
        ASSERT_TRUE(sensor) << type;
        EXPECT_EQ(sensor->GetSensorType(), code) << type;
        EXPECT_NE(sensor->GetLiveData(), nullptr) << type;
    }
    EXPECT_TRUE(listedAs<VexLyrSensor>("S-O2"));
    EXPECT_TRUE(listedAs<VexBodSensor>("S-Ralvix_Oxygen"));
    EXPECT_FALSE(listedAs<VexpHSensor>("S-UNINITIALIZED"));
    ASSERT_EQ(manager->UpdateSensorList(), VexApiStatus::kSuccess);
    EXPECT_EQ(updates, 10);

    // A type chosen once is kept while the sensor stays listed.
    fake.plug("S-UNINITIALIZED", "pH");
    manager->UpdateSensorList();
    EXPECT_EQ(manager->GetSensor("S-UNINITIALIZED")->GetSensorType(), SensorType::kUninitialized);
    fake.unplug("S-UNINITIALIZED");
    manager->UpdateSensorList();
    EXPECT_EQ(manager->GetSensor("S-UNINITIALIZED"), nullptr);
    fake.plug("S-UNINITIALIZED", "pH");
    manager->UpdateSensorList();
    EXPECT_TRUE(listedAs<VexpHSensor>("S-UNINITIALIZED"));
    EXPECT_EQ(manager->GetSensorIdList().front(), "S-Cond");
}

TEST_F(SensorList, FailuresMarkSensorsAndFiveFailedReadsClearTheListOnce) {
    fake.plug("P1", "pH");
    fake.plug("P2", "pH");
    manager->UpdateSensorList();
    fake.breakLiveData("P2", true);
    manager->UpdateSensorList();
    ASSERT_TRUE(manager->GetSensor("P2"));
    EXPECT_EQ(manager->GetSensor("P2")->GetAvailability(), kNotAvailable);
    EXPECT_EQ(manager->GetSensor("P1")->GetAvailability(), kAvailable);

    fake.setDown(true);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(manager->UpdateSensorList(), VexApiStatus::kFailed);
    fake.setDown(false);
    manager->UpdateSensorList();
    EXPECT_EQ(manager->GetSensors().size(), 2u);
    fake.setDown(true);
    for (int i = 0; i < 4; ++i) manager->UpdateSensorList();
    EXPECT_EQ(manager->GetSensors().size(), 2u);
    manager->UpdateSensorList();
    EXPECT_TRUE(manager->GetSensors().empty());
    fake.setDown(false);
    fake.breakLiveData("P2", false);
    manager->UpdateSensorList();
    EXPECT_EQ(manager->GetSensorIdList(), (std::vector<std::string>{"P1", "P2"}));
}

TEST_F(SensorList, ASensorWhoseReadsFailIsNeverReportedAvailable) {
    fake.plug("P1", "pH");
    fake.plug("P2", "pH");
    manager->UpdateSensorList();
    fake.breakLiveData("P2", true);
    manager->UpdateSensorList();
    const auto p1 = manager->GetSensor("P1");
    const auto p2 = manager->GetSensor("P2");
    ASSERT_TRUE(p1 && p2);
    ASSERT_EQ(p2->GetAvailability(), kNotAvailable);

    // A read that has not failed yet does not count as a success either.
    fake.breakLiveData("P2", false);
    fake.stallLiveData("P2", 3000ms);  // beyond the client's time-out
    std::thread cycle([&] { manager->UpdateSensorList(); });
    for (int i = 0; i < 100 && fake.server.received().back().target != "/api/v1/sensors/P2/livedata"; ++i)
        std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(p2->GetAvailability(), kNotAvailable);
    cycle.join();
    EXPECT_EQ(p2->GetAvailability(), kNotAvailable);
    EXPECT_EQ(p1->GetAvailability(), kAvailable);

    // A list that cannot be read leaves no sensor available; the next good cycle brings them back.
    fake.stallLiveData("P2", 0ms);
    fake.setDown(true);
    EXPECT_NE(manager->UpdateSensorList(), VexApiStatus::kSuccess);
    EXPECT_EQ(p1->GetAvailability(), kNotAvailable);
    EXPECT_EQ(p2->GetAvailability(), kNotAvailable);
    fake.setDown(false);
    manager->UpdateSensorList();
    EXPECT_EQ(p1->GetAvailability(), kAvailable);
    EXPECT_EQ(p2->GetAvailability(), kAvailable);
}

TEST_F(SensorList, UpdaterRunsOnThePoolAndSurvivesAThrowingCallback) {
    manager->StopUpdatingSensorlist();  // never started: returns at once
    fake.plug("P1", "pH");
    std::atomic<int> updates{0};
    manager->SetSensorUpdatedCallback([&](const SensorPtr&) {
        ++updates;
        throw std::runtime_error("callback failed");
    });
    manager->StartUpdatingSensorlist();
    manager->StartUpdatingSensorlist();
    for (int i = 0; i < 60 && updates < 2; ++i) std::this_thread::sleep_for(50ms);
    EXPECT_GE(updates.load(), 2);
    const auto before = std::chrono::steady_clock::now();
    manager->StopUpdatingSensorlist();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 500ms);
    const int stopped = updates;
    std::this_thread::sleep_for(1200ms);  // past an update period: no update after the stop
    EXPECT_EQ(updates.load(), stopped);
    EXPECT_TRUE(manager->GetSensor("P1"));  // a stop keeps the list
}

// A list longer than the reads a round held at once: every sensor is read, each several times a second.
TEST_F(SensorList, EverySensorOfALongListIsRead) {
    constexpr int kSensors = 25;
    const auto idOf = [](int n) { return "L" + std::to_string(100 + n); };
    for (int n = 0; n < kSensors; ++n) fake.plug(idOf(n), "pH");
    manager->StartUpdatingSensorlist();
    for (int i = 0; i < 100 && manager->GetSensors().size() < kSensors; ++i) std::this_thread::sleep_for(20ms);
    ASSERT_EQ(manager->GetSensors().size(), static_cast<size_t>(kSensors));
    const size_t before = fake.server.received().size();
    std::this_thread::sleep_for(2000ms);
    const auto received = fake.server.received();
    manager->StopUpdatingSensorlist();
    for (int n = 0; n < kSensors; ++n) {
        const std::string target = "/api/v1/sensors/" + idOf(n) + "/livedata";
        const auto reads = std::count_if(received.begin() + static_cast<std::ptrdiff_t>(before), received.end(),
                                         [&](const auto& r) { return r.target == target; });
        EXPECT_GE(reads, 3) << idOf(n);
        EXPECT_EQ(manager->GetSensor(idOf(n))->GetAvailability(), kAvailable) << idOf(n);
    }
}

TEST_F(SensorList, PassThroughCallsConvert) {
    vexpb::AirPressure pressure;
    pressure.set_pressure_in_mbar(-1);
    EXPECT_EQ(manager->GetCurrentAirPressure(pressure), VexApiStatus::kSensorNotFound);
    EXPECT_EQ(pressure.pressure_in_mbar(), -1);
    vexpb::CalculationDefaultValues values;
    values.set_temperature_in_celsius(22);
    EXPECT_EQ(manager->SetCalculationDefaultValues(values), VexApiStatus::kSensorNotFound);
    EXPECT_EQ(fake.server.received().back().body,
              R"({"payloadType":"calculation/defaultValues","payloadVersion":"0.0.1","payload":{"temperatureInCelsius":22.0}})");
}

// Once a second the whole cycle: the list, the live data, the AutoRead feed, the cycle's callback.
// In between a sensor's live data are read again once its next reading is due, and a new reading
// calls the live-data callback at once; the same reading again calls nothing and is read again a
// quarter second later.
TEST_F(SensorList, LiveDataAreReadWhenTheirNextReadingIsDueAndNewReadingsPassedOnAtOnce) {
    fake.plug("P1", "pH");
    fake.setReadTime("P1", 5000);
    std::atomic<int> updates{0};
    std::atomic<int> cycles{0};
    std::atomic<int> liveChanges{0};
    manager->SetSensorUpdatedCallback([&](const SensorPtr&) { ++updates; });
    manager->SetCycleDoneCallback([&] { ++cycles; });
    manager->SetLiveDataChangedCallback([&] { ++liveChanges; });
    manager->StartUpdatingSensorlist();
    for (int i = 0; i < 80 && updates < 1; ++i) std::this_thread::sleep_for(25ms);
    const auto requests = [&](const std::string& target) {
        int count = 0;
        for (const auto& request : fake.server.received()) count += request.target == target;
        return count;
    };
    const auto countOver = [&](std::chrono::milliseconds span) {
        const int listBefore = requests("/api/v1/sensors"), liveBefore = requests("/api/v1/sensors/P1/livedata");
        const int updatesBefore = updates, cyclesBefore = cycles, liveBeforeChanges = liveChanges;
        std::this_thread::sleep_for(span);
        return std::array<int, 5>{requests("/api/v1/sensors") - listBefore,
                                  requests("/api/v1/sensors/P1/livedata") - liveBefore, updates - updatesBefore,
                                  cycles - cyclesBefore, liveChanges - liveBeforeChanges};
    };
    // The same reading all along: the cycles, and a read a quarter second after each.
    auto counts = countOver(2000ms);
    int lists = counts[0], lives = counts[1], fed = counts[2], passed = counts[3];
    EXPECT_GE(lists, 1);
    EXPECT_LE(lists, 3);
    EXPECT_GE(lives, 5);
    EXPECT_LE(lives, 9);
    EXPECT_EQ(fed, lists);
    EXPECT_EQ(passed, lists);
    EXPECT_EQ(counts[4], 0);
    // A new reading at every request: a sensor is read again once its next reading is due, half a
    // second after the last, and each read between the cycles passes it on; the feed and the
    // cycles stay once a second.
    fake.setReadTime("P1", std::nullopt);
    counts = countOver(2000ms);
    lists = counts[0], lives = counts[1], fed = counts[2], passed = counts[3];
    EXPECT_LE(lists, 3);
    EXPECT_GE(lives, 3);
    EXPECT_LE(lives, 6);
    EXPECT_LE(fed, 3);
    EXPECT_LE(passed, 3);
    EXPECT_GE(counts[4], 1);
    EXPECT_LE(counts[4], 4);
    manager->StopUpdatingSensorlist();
}

// A sensor whose answer does not come within the client's time-out (2 s), in whatever way, holds
// up no other: the other sensor's readings keep their half-second rhythm and its feed once a
// second; only the sensor whose reads fail is shown not available, and it has one read under way
// at a time.
TEST(SensorListStalls, ASensorWhoseAnswerHangsHoldsUpNoOther) {
    using korvane::testing::RawHttpStandIn;
    using Stall = std::function<bool(RawHttpStandIn&, Poco::Net::StreamSocket&)>;
    const struct Case {
        const char* what;
        Stall answer;
    } cases[] = {
        {"no answer", [](RawHttpStandIn& s, Poco::Net::StreamSocket&) { return s.pause(5s); }},
        {"an answer trickled",
         [](RawHttpStandIn& s, Poco::Net::StreamSocket& socket) {
             return s.trickle(socket, RawHttpStandIn::answerText(200, korvane::testing::halfSecondLiveData("P2")), 50ms);
         }},
        {"a body shorter than its length",
         [](RawHttpStandIn& s, Poco::Net::StreamSocket& socket) {
             const std::string body = korvane::testing::halfSecondLiveData("P2");
             RawHttpStandIn::send(socket, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size() + 100) +
                                              "\r\n\r\n" + body);
             return s.pause(5s);
         }},
    };
    for (const auto& c : cases) {
        std::atomic<bool> stalling{false};
        std::unique_ptr<RawHttpStandIn> server;
        server = std::make_unique<RawHttpStandIn>([&](Poco::Net::StreamSocket& socket, const RawHttpStandIn::Request& request) {
            if (request.target == "/api/v1/sensors") {
                RawHttpStandIn::send(socket, RawHttpStandIn::answerText(200, R"({"sensors":["P1","P2"]})"));
                return true;
            }
            const bool p2 = request.target == "/api/v1/sensors/P2/livedata";
            if (p2 && stalling) return c.answer(*server, socket);
            RawHttpStandIn::send(socket, RawHttpStandIn::answerText(200, korvane::testing::halfSecondLiveData(p2 ? "P2" : "P1")));
            return true;
        });
        auto manager = std::make_shared<VexSensorManager>(
            std::make_shared<korvane::tessaro::vex::VexSensorManagerApiClient>(server->baseUrl(), 2000));
        ASSERT_EQ(manager->UpdateSensorList(), VexApiStatus::kSuccess) << c.what;
        const auto p1 = manager->GetSensor("P1");
        const auto p2 = manager->GetSensor("P2");
        ASSERT_TRUE(p1 && p2) << c.what;
        std::atomic<int> fedP1{0};
        manager->SetSensorUpdatedCallback([&](const SensorPtr& sensor) { fedP1 += sensor == p1; });
        stalling = true;
        manager->StartUpdatingSensorlist();
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        auto lastReading = p1->GetLiveData();
        auto lastChange = start;
        Clock::duration longestGap{};
        int readings = 0;
        bool p1AlwaysAvailable = true;
        while (Clock::now() - start < 3500ms) {
            std::this_thread::sleep_for(10ms);
            p1AlwaysAvailable = p1AlwaysAvailable && p1->GetAvailability() == kAvailable;
            const auto reading = p1->GetLiveData();
            if (reading == lastReading) continue;
            longestGap = std::max(longestGap, Clock::now() - lastChange);
            lastChange = Clock::now();
            lastReading = reading;
            ++readings;
        }
        longestGap = std::max(longestGap, Clock::now() - lastChange);
        const bool p2Failed = p2->GetAvailability() == kNotAvailable;
        int p2Reads = 0;
        for (const auto& request : server->received()) p2Reads += request.target == "/api/v1/sensors/P2/livedata";
        manager->StopUpdatingSensorlist();
        EXPECT_GE(readings, 6) << c.what;  // one each half second
        EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(longestGap).count(), 700) << c.what;
        EXPECT_GE(fedP1.load(), 3) << c.what;
        EXPECT_TRUE(p1AlwaysAvailable) << c.what;
        EXPECT_TRUE(p2Failed) << c.what;
        EXPECT_LE(p2Reads, 4) << c.what;  // the probe and the wrapper's first, then one every 2 s
    }
}
