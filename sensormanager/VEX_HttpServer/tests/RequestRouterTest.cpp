/*
 * Feeds literal request targets to PathSegments and MatchRoute and compares what they return, with
 * no server or sensor involved. PathSegments turns a raw target into decoded segments; MatchRoute
 * takes the method and the raw target and yields a route together with the parts of the path its
 * handler needs. The GET table checks the id and record taken from the path, the POST table the
 * kind and action. Both tables end with targets that must give Route::None, so a loosened pattern
 * shows up here.
 */
#include "VEX_HttpServer/RequestRouter.h"

#include <gtest/gtest.h>

// The expected results fix an order of steps: query and fragment are cut off, the path is split at
// its slashes, each segment is decoded, and dot segments are resolved last. Decoding before the
// split would break the %2F row into several segments, while resolving dots before decoding would
// leave %2E%2E standing as a segment. With the right order /api/v1/sensors/%2E%2E/x drops
// "sensors" and gives api, v1, x.
TEST(RequestRouter, PathSegmentsAreNormalised) {
    struct Case {
        // The target as it stands in the request line, either a path or an absolute URL whose
        // scheme and host are dropped.
        const char* target;
        std::vector<std::string> segments;
    } cases[] = {
        {"/api/v1/sensors", {"api", "v1", "sensors"}},
        {"/api/v1/sensors/", {"api", "v1", "sensors"}},
        {"//api//v1/sensors", {"api", "v1", "sensors"}},
        {"/api/v1/sensors?x=1#top", {"api", "v1", "sensors"}},
        {"/api/v1/./sensors/a/../livedata", {"api", "v1", "sensors", "livedata"}},
        {"/api/v1/sensors/1105%2DPH1/livedata", {"api", "v1", "sensors", "1105-PH1", "livedata"}},
        {"http://localhost:8000/api/v1/sensors", {"api", "v1", "sensors"}},
        // An encoded slash belongs to its segment: no step into another sensor's path.
        {"/api/v1/sensors/1105-PH1%2F..%2F3001-C1/livedata",
         {"api", "v1", "sensors", "1105-PH1/../3001-C1", "livedata"}},
        {"/api/v1/sensors/%2E%2E/x", {"api", "v1", "x"}},
    };
    for (const auto& c : cases) EXPECT_EQ(PathSegments(c.target), c.segments) << c.target;
}

// Matching is case-sensitive and works on normalised segments: sensors/a/../livedata shrinks to
// sensors/livedata, which has no id left and so no route. Fixed words win over free names, so
// turbidityCalibration/status is the status route while turbidityCalibration/Cal_1 is a record.
// Some places accept a free name, as in S1/anything/calibration, but S1/foo/settings is refused.
TEST(RequestRouter, GetRoutes) {
    struct Case {
        const char* target;
        Route route;
        // The word "tests" under wireless-sensors shows why the whole path decides: in
        // tests/details it is an id, while in tests/connectNewOne it is a fixed word, the id stays
        // empty and the last segment becomes the record.
        const char* id;
        const char* record;
    } cases[] = {
        {"/api/v1/sensors", Route::SensorList, "", ""},
        {"/api/v1/sensors/S1/livedata", Route::LiveData, "S1", ""},
        {"/api/v1/sensors/S1/calibrationList", Route::CalibrationList, "S1", ""},
        {"/api/v1/sensors/S1/anything/calibration", Route::CalibrationList, "S1", ""},
        {"/api/v1/sensors/S1/phCalibration/initialHmkCal", Route::PhCalibrationRecord, "S1", "initialHmkCal"},
        {"/api/v1/sensors/S1/turbidityCalibration/status", Route::TurbidityCalibrationStatus, "S1", ""},
        {"/api/v1/sensors/S1/turbidityCalibration/Cal_1", Route::TurbidityCalibrationRecord, "S1", "Cal_1"},
        {"/api/v1/sensors/S1/lyr/runtimeSettings", Route::RuntimeSettings, "S1", ""},
        {"/api/v1/sensors/S1/orp/settings", Route::Settings, "S1", ""},
        {"/api/v1/sensors/04b1-12345/analog/settings", Route::AnalogSettings, "04b1-12345", ""},
        {"/api/v1/sensors/S1/kelRalvik/calibration/status", Route::BodCalibrationStatus, "S1", ""},
        {"/api/v1/sensors/S1/turbidity/calibration/Cal_2", Route::TurbidityCalibrationRecord, "S1", "Cal_2"},
        {"/api/v1/sensors/S1/analog/calibration/factoryCalibration", Route::AnalogFactoryCalibration, "S1", ""},
        {"/api/v1/sensors/S1/kelRalvik/measurement/autoreadResult", Route::BodAutoreadResult, "S1", ""},
        {"/api/v1/wireless-sensors", Route::WirelessStatus, "", ""},
        {"/api/v1/wireless-sensors/doScan", Route::WirelessScan, "", ""},
        {"/api/v1/wireless-sensors/tests/details", Route::WirelessDetails, "tests", ""},
        {"/api/v1/wireless-sensors/tests/connectNewOne", Route::WirelessTest, "", "connectNewOne"},
        {"/api/v1/wireless-sensors/W1/doDisconnect", Route::WirelessDisconnectOne, "W1", ""},
        {"/api/v1/environment/airpressure", Route::AirPressure, "", ""},
        {"/api/v1/calculation/defaultValues", Route::CalculationDefaults, "", ""},
        // Not routed.
        {"/api/v1/Sensors", Route::None, "", ""},
        {"/API/v1/sensors", Route::None, "", ""},
        {"/api/v1", Route::None, "", ""},
        {"/api/v1/sensors/S1", Route::None, "", ""},
        {"/api/v1/sensors/a/../livedata", Route::None, "", ""},
        {"/api/v1/sensors/S1/analog/calibration/other", Route::None, "", ""},
        {"/api/v1/sensors/S1/foo/settings", Route::None, "", ""},
        {"/api/v1/calculation/other", Route::None, "", ""},
        {"/api/v1/sensors/S1/livedata/extra/more/deeper", Route::None, "", ""},
    };
    // Id and record are compared for unrouted rows too, so a failed match must leave both empty:
    // /api/v1/sensors/S1 may not hand back S1.
    for (const auto& c : cases) {
        const RouteMatch match = MatchRoute("GET", c.target);
        EXPECT_EQ(match.route, c.route) << c.target;
        EXPECT_EQ(match.id, c.id) << c.target;
        EXPECT_EQ(match.record, c.record) << c.target;
    }
}

// POST is stricter than GET in places: S1/anything/calibration is routed for GET, but
// S1/unknown/calibration is not for POST. An action must also suit its path, so doAutoread is
// routed under kelRalvik/measurement but not under turbidityCalibration.
TEST(RequestRouter, PostRoutes) {
    struct Case {
        const char* target;
        Route route;
        // Holds the segment after the sensor id just as the path spells it. Two spellings can
        // share a route and still differ here: turbidityCalibration/doCalPoint gives
        // turbidityCalibration, turbidity/calibration/doCalPoint gives turbidity. Code that reads
        // the kind has to accept both.
        const char* kind;
        // Filled only on the step routes; the wireless doConnect and doDisconnect have routes of
        // their own and leave it empty.
        const char* action;
    } cases[] = {
        {"/api/v1/sensors/S1/autoRead", Route::AutoRead, "autoRead", ""},
        {"/api/v1/sensors/S1/phCalibration", Route::StoreCalibration, "phCalibration", ""},
        {"/api/v1/sensors/S1/kelRalvik/calibration", Route::StoreCalibration, "kelRalvik", ""},
        {"/api/v1/sensors/S1/kelRalvik/runtimeSettings", Route::RuntimeSettings, "kelRalvik", ""},
        {"/api/v1/sensors/S1/turbidity/settings", Route::Settings, "turbidity", ""},
        {"/api/v1/sensors/S1/analog/settings", Route::AnalogSettings, "analog", ""},
        {"/api/v1/sensors/S1/turbidityCalibration/doCalPoint", Route::TurbidityCalibrationStep, "turbidityCalibration",
         "doCalPoint"},
        {"/api/v1/sensors/S1/kelRalvik/calibration/doCancel", Route::BodCalibrationStep, "kelRalvik", "doCancel"},
        {"/api/v1/sensors/S1/kelRalvik/measurement/doAutoread", Route::BodMeasurementStep, "kelRalvik", "doAutoread"},
        {"/api/v1/sensors/S1/turbidity/calibration/doCalPoint", Route::TurbidityCalibrationStep, "turbidity",
         "doCalPoint"},
        {"/api/v1/wireless-sensors/doConnect", Route::WirelessConnect, "", ""},
        {"/api/v1/wireless-sensors/doDisconnect", Route::WirelessDisconnect, "", ""},
        {"/api/v1/environment/airpressure", Route::AirPressure, "", ""},
        {"/api/v1/calculation/defaultValues", Route::CalculationDefaults, "", ""},
        // Not routed.
        {"/api/v1/sensors", Route::None, "", ""},
        {"/api/v1", Route::None, "", ""},
        {"/api/v1/sensors/S1/unknown/calibration", Route::None, "", ""},
        {"/api/v1/sensors/S1/cond/runtimeSettings", Route::None, "", ""},
        {"/api/v1/sensors/S1/livedata", Route::None, "", ""},
        {"/api/v1/sensors/S1/turbidityCalibration/doAutoread", Route::None, "", ""},
    };
    for (const auto& c : cases) {
        const RouteMatch match = MatchRoute("POST", c.target);
        EXPECT_EQ(match.route, c.route) << c.target;
        // For an unrouted target only the route is fixed; kind and action are left open.
        if (c.route == Route::None) continue;
        EXPECT_EQ(match.kind, c.kind) << c.target;
        EXPECT_EQ(match.action, c.action) << c.target;
    }
}
