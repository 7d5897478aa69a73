/*
 * Feeds made-up series of voltage and temperature to the pH auto-read executor and checks when it
 * calls them stable. The executor has to be started with its unit, then takes one reading per
 * Update() and is asked for its verdict after each. The factory that picks an executor by sensor
 * type is checked as well.
 */
#include "measurement/MeasurementExecutorFactory.h"
#include "measurement/PhMeasurementExecutorAutoRead_impl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace korvane::measurement;

namespace {

// Stability after each reading of a started pH executor.
std::vector<bool> feed(const std::vector<MeasValue>& readings) {
    // A new executor for each series, so no window carries over.
    PhMeasurementExecutorAutoRead_impl executor;
    EXPECT_TRUE(executor.Start("mV"));
    std::vector<bool> stable;
    for (const auto& r : readings) {
        executor.Update(r, 0);
        stable.push_back(executor.IsStable());
    }
    return stable;
}

// Reading i is 1.0 + voltageStep * i. A NAN temperature stays NAN throughout.
std::vector<MeasValue> series(int n, double voltageStep, double temperatureStep, double temperature = 25) {
    std::vector<MeasValue> readings;
    for (int i = 0; i < n; ++i) readings.push_back({1.0 + voltageStep * i, temperature + temperatureStep * i});
    return readings;
}

}  // namespace

TEST(PhExecutor, StartTakesExactlyMillivolts) {
    for (const char* unit : {"mv", "mV ", "", "V"}) {
        PhMeasurementExecutorAutoRead_impl executor;
        EXPECT_FALSE(executor.Start(unit)) << unit;
    }
    PhMeasurementExecutorAutoRead_impl executor;
    executor.Update({1, 25}, 0);  // never started: no window, never stable
    EXPECT_FALSE(executor.IsStable());
    EXPECT_TRUE(executor.Start("mV"));
    MeasValue value{};
    EXPECT_FALSE(executor.GetValue(value));
    EXPECT_TRUE(std::isnan(value.dValue) && std::isnan(value.dTemperatureInDegC));
    // A missing temperature is judged as 25 °C but handed back as received.
    executor.Update({3.5, NAN}, 0);
    executor.GetValue(value);
    EXPECT_EQ(value.dValue, 3.5);
    EXPECT_TRUE(std::isnan(value.dTemperatureInDegC));
}

TEST(PhExecutor, SettlesOnTheFifteenthSteadyReading) {
    const auto steady = feed(series(16, 0, 0));
    for (int i = 0; i < 14; ++i) EXPECT_FALSE(steady[i]) << i;
    EXPECT_TRUE(steady[14]);
    // Over 15 readings a step of 0.01 adds up to 0.14 and still passes, while 0.03 adds up to 0.42
    // and fails. The temperature step of 0.05 adds up to 0.7 and fails too.
    EXPECT_TRUE(feed(series(15, 0.01, 0)).back());
    EXPECT_FALSE(feed(series(15, 0.03, 0)).back());
    EXPECT_FALSE(feed(series(15, 0, 0.05)).back());
    EXPECT_TRUE(feed(series(15, 0, 0, NAN)).back());  // a missing temperature counts as 25 °C

    auto jump = series(15, 0, 0);
    // Stability is not latched: a jump in the 16th reading takes it away again.
    jump.push_back({2.0, 25});
    EXPECT_FALSE(feed(jump).back());
}

TEST(PhExecutor, FactoryHasAnExecutorForTypesOneToSix) {
    const auto executorOf = [](int type) {
        return MeasurementExecutorFactory::GetAutoReadExecutor(
            static_cast<korvane::core::lib::measurement::vex::SensorType>(type));
    };
    for (int type : {1, 2, 3, 4, 5, 6}) EXPECT_NE(executorOf(type), nullptr) << type;
    for (int type : {0, 7, -1}) EXPECT_EQ(executorOf(type), nullptr) << type;
}
