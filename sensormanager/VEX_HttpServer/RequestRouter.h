#pragma once

#include <string>
#include <vector>

// The route table of the HTTP API under /api/v1/. Matching is exact and case-sensitive on the
// normalised path segments; the depth must equal the route's.
enum class Route {
    None,
    // GET
    SensorList,                  // sensors
    LiveData,                    // sensors/{id}/livedata
    CalibrationList,             // sensors/{id}/{phCalibration|...|calibrationList}, sensors/{id}/{X}/calibration
    PhCalibrationRecord,         // sensors/{id}/phCalibration/{calId}
    LyrCalibrationRecord,        // sensors/{id}/lyrCalibration/{calId}
    CondCalibrationRecord,       // sensors/{id}/condCalibration/{calId}
    TurbidityCalibrationStatus,  // sensors/{id}/turbidityCalibration/status, sensors/{id}/turbidity/calibration/status
    TurbidityCalibrationRecord,  // sensors/{id}/turbidityCalibration/{calId}, sensors/{id}/turbidity/calibration/{calId}
    RuntimeSettings,             // sensors/{id}/{lyr|kelRalvik}/runtimeSettings (GET and POST)
    Settings,                    // sensors/{id}/{T}/settings (GET and POST)
    AnalogSettings,              // sensors/{id}/analog/settings (GET and POST)
    BodCalibrationStatus,        // sensors/{id}/kelRalvik/calibration/status
    BodCalibrationRecord,        // sensors/{id}/kelRalvik/calibration/{calId}
    AnalogFactoryCalibration,    // sensors/{id}/analog/calibration/factoryCalibration
    BodMeasurementStatus,        // sensors/{id}/kelRalvik/measurement/status
    BodAutoreadResult,           // sensors/{id}/kelRalvik/measurement/autoreadResult
    WirelessStatus,              // wireless-sensors
    WirelessTest,                // wireless-sensors/tests/{name}
    WirelessScan,                // wireless-sensors/doScan
    WirelessDetails,             // wireless-sensors/{id}/details
    WirelessConnectOne,          // wireless-sensors/{id}/doConnect
    WirelessDisconnectOne,       // wireless-sensors/{id}/doDisconnect
    AirPressure,                 // environment/airpressure (GET and POST)
    CalculationDefaults,         // calculation/defaultValues (GET and POST)
    // POST only
    AutoRead,                    // sensors/{id}/autoRead
    StoreCalibration,            // sensors/{id}/{phCalibration|...}, sensors/{id}/{ph|lyr|cond|turbidity|kelRalvik}/calibration
    TurbidityCalibrationStep,    // sensors/{id}/turbidityCalibration/{action}, sensors/{id}/turbidity/calibration/{action}
    BodCalibrationStep,          // sensors/{id}/kelRalvik/calibration/{doCalPoint|doCancel}
    BodMeasurementStep,          // sensors/{id}/kelRalvik/measurement/{doAutoread|doCancel}
    WirelessConnect,             // wireless-sensors/doConnect
    WirelessDisconnect,          // wireless-sensors/doDisconnect
};

struct RouteMatch {
    Route route = Route::None;
    std::string id;      // sensor identifier
    std::string kind;    // the kind segment: "ph", "lyr", "phCalibration", ...
    std::string record;  // calibration record id or wireless test name
    std::string action;  // doCalPoint, doCancel, doAutoread
};

// The path segments of a request target: percent escapes decoded, query and fragment dropped,
// empty and "." segments dropped, ".." removing the one before.
std::vector<std::string> PathSegments(const std::string& target);

// Matches a method ("GET" or "POST") and request target against the route table.
RouteMatch MatchRoute(const std::string& method, const std::string& target);
