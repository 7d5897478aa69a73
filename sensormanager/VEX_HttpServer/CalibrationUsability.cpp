/*
 * Decides whether the sensor's conversion would refuse a calibration that is about to be stored,
 * and words the reason. Both tests first let through payloads that are not valid or that return to
 * the default, then narrow the numbers to float before they compare them. An empty text means no
 * objection. The pH test needs the payload alone, while the conductivity test also reads the
 * sensor's settings and throws when it cannot.
 */
#include "VEX_HttpServer/CalibrationUsability.h"

#include "sensors/SensorMath.h"

#include <Poco/Exception.h>

#include <cstdio>

using namespace sensorstore;

namespace {

bool returnsToDefault(const JsonValue& payload) {
    const JsonValue* value = jsonFind(payload, "bDefault");
    return value != nullptr && jsonBool(*value);
}

// A valid calibration that is not a return to the default; anything else the store judges.
bool inUse(const JsonValue& payload) {
    // A missing or non-boolean bValid counts as not valid, so such a payload gets no objection
    // here.
    const JsonValue* valid = jsonFind(payload, "bValid");
    return !returnsToDefault(payload) && valid != nullptr && valid->IsBool() && valid->GetBool();
}

}  // namespace

std::string PhCalibrationUnusable(const JsonValue& payload) {
    if (!inUse(payload)) return {};
    // The conversion works in single precision: so does the test.
    const auto slope = static_cast<float>(jsonNumberMember(payload, "dSlope"));
    const auto offset = static_cast<float>(jsonNumberMember(payload, "dOffset"));
    if (IsPhCalibrationAccepted(slope, offset)) return {};
    char text[200];
    std::snprintf(text, sizeof text,
                  "Calibration not usable: slope %g mV/pH and offset %g mV must lie within %g to %g mV/pH and "
                  "%g to %g mV",
                  slope, offset, kPhSlopeLowest, kPhSlopeHighest, -kPhOffsetLimit, kPhOffsetLimit);
    return text;
}

std::string ConductivityCalibrationUnusable(const ISensor& sensor, const JsonValue& payload) {
    if (!inUse(payload)) return {};
    const JsonValue* given = jsonFind(payload, "cellConstant");
    // Without a numeric cellConstant there is nothing to compare, so the payload passes.
    if (given == nullptr || !given->IsNumber()) return {};
    const auto cell = static_cast<float>(given->GetDouble());
    std::string text;
    JsonDocument settings;
    // Unreadable settings must raise an exception: an empty text would read as usable although no
    // window was compared.
    if (!sensor.ReadSettingsDocument("condSettings", "json", text) || !parseJson(text, settings) ||
        !settings.IsObject())
        throw Poco::RuntimeException("conductivity settings unreadable");
    if (jsonBoolMember(settings, "useManualSetCellConstant")) return {};
    // The conversion takes the cell constant in single precision: the window's edges too.
    const auto lowest = static_cast<float>(jsonNumberMember(settings, "minCellConstant"));
    const auto highest = static_cast<float>(jsonNumberMember(settings, "maxCellConstant"));
    // Both edges belong to the window. The float nearest 0.6 lies slightly above the double 0.6,
    // so an upper edge kept in double would refuse a cell constant equal to a maximum of 0.6.
    if (cell >= lowest && cell <= highest) return {};
    char reason[200];
    std::snprintf(reason, sizeof reason, "Calibration not usable: cell constant %g 1/cm must lie within %g to %g 1/cm",
                  static_cast<double>(cell), static_cast<double>(lowest), static_cast<double>(highest));
    return reason;
}
