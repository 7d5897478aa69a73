#include "VEX_HttpServer/RequestRouter.h"

#include <Poco/Exception.h>
#include <Poco/StringTokenizer.h>
#include <Poco/URI.h>

#include <set>

namespace {

using Segments = std::vector<std::string>;

const std::set<std::string> kSettingsKinds{"ph", "lyr", "kelRalvik", "conductivity", "orp", "turbidity"};
const std::set<std::string> kCalibrationLists{"phCalibration", "lyrCalibration", "calibrationList", "condCalibration",
                                              "turbidityCalibration"};
const std::set<std::string> kStoredCalibrations{"phCalibration", "lyrCalibration", "condCalibration",
                                                "turbidityCalibration"};
const std::set<std::string> kCalibrationKinds{"ph", "lyr", "cond", "turbidity", "kelRalvik"};

bool isStep(const std::string& action) { return action == "doCalPoint" || action == "doCancel"; }

RouteMatch make(Route route, const Segments& s, std::string record = {}, std::string action = {}) {
    RouteMatch match;
    match.route = route;
    if (s.size() > 1) match.id = s[1];
    if (s.size() > 2) match.kind = s[2];
    match.record = std::move(record);
    match.action = std::move(action);
    return match;
}

RouteMatch getSensors(const Segments& s) {
    switch (s.size()) {
    case 1:
        return make(Route::SensorList, s);
    case 3:
        if (s[2] == "livedata") return make(Route::LiveData, s);
        if (kCalibrationLists.count(s[2])) return make(Route::CalibrationList, s);
        return {};
    case 4:
        if (s[3] == "calibration") return make(Route::CalibrationList, s);
        if (s[2] == "phCalibration") return make(Route::PhCalibrationRecord, s, s[3]);
        if (s[2] == "lyrCalibration") return make(Route::LyrCalibrationRecord, s, s[3]);
        if (s[2] == "condCalibration") return make(Route::CondCalibrationRecord, s, s[3]);
        if (s[2] == "turbidityCalibration")
            return s[3] == "status" ? make(Route::TurbidityCalibrationStatus, s)
                                    : make(Route::TurbidityCalibrationRecord, s, s[3]);
        if (s[3] == "runtimeSettings" && (s[2] == "lyr" || s[2] == "kelRalvik")) return make(Route::RuntimeSettings, s);
        if (s[3] == "settings" && kSettingsKinds.count(s[2])) return make(Route::Settings, s);
        if (s[3] == "settings" && s[2] == "analog") return make(Route::AnalogSettings, s);
        return {};
    case 5:
        if (s[3] == "calibration") {
            if (s[2] == "kelRalvik")
                return s[4] == "status" ? make(Route::BodCalibrationStatus, s) : make(Route::BodCalibrationRecord, s, s[4]);
            if (s[2] == "turbidity")
                return s[4] == "status" ? make(Route::TurbidityCalibrationStatus, s)
                                        : make(Route::TurbidityCalibrationRecord, s, s[4]);
            if (s[2] == "analog" && s[4] == "factoryCalibration") return make(Route::AnalogFactoryCalibration, s);
            return {};
        }
        if (s[2] == "kelRalvik" && s[3] == "measurement") {
            if (s[4] == "status") return make(Route::BodMeasurementStatus, s);
            if (s[4] == "autoreadResult") return make(Route::BodAutoreadResult, s);
        }
        return {};
    default:
        return {};
    }
}

RouteMatch getWireless(const Segments& s) {
    RouteMatch match;
    if (s.size() == 1) match.route = Route::WirelessStatus;
    if (s.size() == 2 && s[1] == "doScan") match.route = Route::WirelessScan;
    if (s.size() != 3) return match;
    match.id = s[1];
    if (s[2] == "details")
        match.route = Route::WirelessDetails;
    else if (s[2] == "doConnect")
        match.route = Route::WirelessConnectOne;
    else if (s[2] == "doDisconnect")
        match.route = Route::WirelessDisconnectOne;
    else if (s[1] == "tests") {
        match.route = Route::WirelessTest;
        match.id.clear();
        match.record = s[2];
    }
    return match;
}

RouteMatch matchGet(const Segments& s) {
    if (s[0] == "sensors") return getSensors(s);
    if (s[0] == "wireless-sensors") return getWireless(s);
    if (s.size() == 2 && s[0] == "environment" && s[1] == "airpressure") return make(Route::AirPressure, {});
    if (s.size() == 2 && s[0] == "calculation" && s[1] == "defaultValues") return make(Route::CalculationDefaults, {});
    return {};
}

RouteMatch postSensors(const Segments& s) {
    if (s.size() == 3) {
        if (s[2] == "autoRead") return make(Route::AutoRead, s);
        if (kStoredCalibrations.count(s[2])) return make(Route::StoreCalibration, s);
        return {};
    }
    if (s.size() == 4) {
        if (s[3] == "calibration")
            return kCalibrationKinds.count(s[2]) ? make(Route::StoreCalibration, s) : RouteMatch{};
        if (s[3] == "runtimeSettings")
            return s[2] == "lyr" || s[2] == "kelRalvik" ? make(Route::RuntimeSettings, s) : RouteMatch{};
        if (s[3] == "settings") {
            if (kSettingsKinds.count(s[2])) return make(Route::Settings, s);
            return s[2] == "analog" ? make(Route::AnalogSettings, s) : RouteMatch{};
        }
        if (s[2] == "turbidityCalibration" && isStep(s[3])) return make(Route::TurbidityCalibrationStep, s, {}, s[3]);
        return {};
    }
    if (s.size() == 5) {
        if (s[2] == "kelRalvik" && s[3] == "calibration" && isStep(s[4]))
            return make(Route::BodCalibrationStep, s, {}, s[4]);
        if (s[2] == "kelRalvik" && s[3] == "measurement" && (s[4] == "doAutoread" || s[4] == "doCancel"))
            return make(Route::BodMeasurementStep, s, {}, s[4]);
        if (s[2] == "turbidity" && s[3] == "calibration" && isStep(s[4]))
            return make(Route::TurbidityCalibrationStep, s, {}, s[4]);
    }
    return {};
}

RouteMatch matchPost(const Segments& s) {
    if (s.empty()) return {};
    if (s[0] == "environment") return s.size() == 2 && s[1] == "airpressure" ? make(Route::AirPressure, {}) : RouteMatch{};
    if (s[0] == "calculation")
        return s.size() == 2 && s[1] == "defaultValues" ? make(Route::CalculationDefaults, {}) : RouteMatch{};
    if (s[0] == "wireless-sensors" && s.size() == 2) {
        if (s[1] == "doConnect") return make(Route::WirelessConnect, {});
        if (s[1] == "doDisconnect") return make(Route::WirelessDisconnect, {});
        return {};
    }
    if (s[0] == "sensors") return postSensors(s);
    return {};
}

}  // namespace

std::vector<std::string> PathSegments(const std::string& target) {
    std::string path;
    if (!target.empty() && target[0] == '/') {
        // Origin form: the path is everything before the query; a leading "//" is no authority.
        path = target.substr(0, target.find_first_of("?#"));
    } else {
        path = Poco::URI(target).getPath();
    }
    // Dot segments are removed on the path as sent; each segment is decoded afterwards, so an
    // encoded "/" stays inside its segment and "%2F..%2F" cannot step into another sensor.
    Segments segments;
    Poco::StringTokenizer raw(path, "/", Poco::StringTokenizer::TOK_IGNORE_EMPTY);
    for (const std::string& part : raw) {
        std::string segment;
        Poco::URI::decode(part, segment);
        if (segment == ".") continue;
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();
            continue;
        }
        segments.push_back(segment);
    }
    return segments;
}

RouteMatch MatchRoute(const std::string& method, const std::string& target) {
    Segments segments;
    try {
        segments = PathSegments(target);
    } catch (const Poco::Exception&) {
        return {};
    }
    const bool get = method == "GET";
    if (segments.size() < (get ? 3u : 2u) || segments[0] != "api" || segments[1] != "v1") return {};
    segments.erase(segments.begin(), segments.begin() + 2);
    return get ? matchGet(segments) : matchPost(segments);
}
