/*
 * Calibrates amperometric BOD probes, simulates a calibration, and sends each request to the
 * implementation that suits the sensor. A request takes the current calibration object from a
 * process-wide holder, whose router picks by product code. The session workers of the base class
 * then call readStabilitySample for samples and persistCalibration on accept. The amperometric
 * part has the probe object turn raw current into pressure, and judges a new slope or zero current
 * before filing it. One mutex guards the holder.
 */
#include "calibration/RalvixCalibration.h"

#include "VEX_Comm/DebugOut.h"
#include "store/CalibrationNames.h"
#include "store/CapCode.h"
#include "store/SensorLookups.h"

#include <cmath>

using namespace sensorstore;

namespace {

// Nominal slopes in nA/mbar. judge divides the measured slope by them, so 33.045 with the black
// cap gives a relative slope of 0.5.
constexpr double kBlackCapSlope = 66.09, kOtherCapSlope = 22.28;
constexpr double kZeroCurrentLimitNa = 150.0;

// False also when the settings document cannot be read, so such a probe is judged against the
// 22.28 slope and its limits.
bool blackCapFitted(IAmperometricProbe& probe) {
    std::string text;
    return probe.readStoredSettings("kelRalvikRuntimeSettings", "json", text) && runtimeSettingsNameBlackCap(text);
}

}  // namespace

RalVIKAmperometricCalibration::RalVIKAmperometricCalibration(AmperometricProbeLookup l, BodCalibrationTiming timing)
    : RalVIKCalibrationBase(std::move(timing)), lookup(std::move(l)) {}

RalVIKAmperometricCalibration::~RalVIKAmperometricCalibration() { stopAllSessions(); }

bool RalVIKAmperometricCalibration::readStabilitySample(const std::string& id, RalvixStableSample& sample) {
    std::pair<float, float> live;
    int64_t measuredAtMs = 0;
    if (!GetSensorLastMeasurement(id, live, &measuredAtMs)) return false;
    // Calling an empty std::function throws, so a missing lookup is treated like a probe that was
    // not found.
    auto probe = lookup ? lookup(id) : nullptr;
    if (!probe) return false;
    // The raw current and temperature must go in first: the pressure and the 20 °C current below
    // are derived from them.
    probe->feedRawValues(live.first, live.second);
    sample.x = static_cast<float>(probe->partialPressureMbar());
    sample.y = live.second;
    sample.z = static_cast<float>(probe->currentAt20C());
    sample.measuredAtMs = measuredAtMs;
    DebugOut("RalVIKCal::readStabilitySample uuid=%s pO2=%.2f mbar, temp=%.1f, current=%g nA (I20=%g nA)\n",
             id.c_str(), sample.x, live.second, live.first, sample.z);
    return true;
}

// Expects the present slope and zero current in the result: a saturation point needs that zero
// current, and a default or a record without points leaves both as they are. A zero calibration
// replaces the zero current only.
bool RalVIKAmperometricCalibration::judge(const RalvixAcceptRecord& r, bool blackCap, AmperometricCalResult& result) {
    const double nominal = blackCap ? kBlackCapSlope : kOtherCapSlope;
    result.zeroCal = r.zeroCal;
    if (r.bDefault || r.points.empty()) return true;
    if (r.zeroCal) {
        result.zeroCurrent = static_cast<float>(r.measuredCurrent);
        // The limit holds in both directions: -150 nA passes, 150.1 nA does not, and NaN fails the
        // comparison.
        return std::fabs(r.measuredCurrent) <= kZeroCurrentLimitNa;
    }
    // Calculated into a local, so that after a failed calculation the result still holds the slope
    // it came with.
    float slope = 0;
    if (!calcBodProbeSlope(&slope, static_cast<float>(r.measuredCurrent), result.zeroCurrent,
                           static_cast<float>(r.points.back().standardValue), r.temperature, r.airPressure))
        return false;
    result.slope = slope;
    result.relativeSlope = static_cast<float>(slope / nominal);
    // The lower limit is exclusive, the upper one inclusive. A slope of 14 nA/mbar gives 14 /
    // 22.28 = 0.63, valid without the black cap, but 14 / 66.09 = 0.21, invalid with it.
    return blackCap ? (result.relativeSlope > 0.24f && result.relativeSlope <= 2.85f)
                    : (result.relativeSlope > 0.57f && result.relativeSlope <= 1.35f);
}

// Only a probe that is not found sets an error; a calibration judged invalid still ends with error
// 0.
void RalVIKAmperometricCalibration::persistCalibration(const RalvixAcceptRecord& r, int& error) {
    DebugOut("RalVIKCal::persistCalibration (amperometric) uuid=%s\n", r.sensorId.c_str());
    auto probe = lookup ? lookup(r.sensorId) : nullptr;
    if (!probe) {
        DebugOut("RalVIKCal::persistCalibration uuid=%s ERROR: No SensorManager instance\n", r.sensorId.c_str());
        error = kBodErrorSensorTimeout;
        return;
    }
    const bool blackCap = blackCapFitted(*probe);
    AmperometricCalResult result;
    // The nominal slope and a zero current of 0 stand in for a probe that reports no calibration.
    // Both values must be settled before judge runs.
    result.slope = static_cast<float>(blackCap ? kBlackCapSlope : kOtherCapSlope);
    if (const auto present = probe->slopeAndZeroCurrent()) {
        result.slope = static_cast<float>(present->first);
        result.zeroCurrent = static_cast<float>(present->second);
    }
    // An invalid calibration is filed too, marked as such; the client reads the outcome there.
    const bool valid = judge(r, blackCap, result);
    if (!valid) DebugOut("RalVIKCal::persistCalibration uuid=%s INVALID (quality=0)\n", r.sensorId.c_str());
    storeBodCalibrationDocument(r, true, valid, valid ? 4 : 0, result);
    error = 0;
}

RalvixCalibrationMock::RalvixCalibrationMock(BodCalibrationTiming timing) : RalVIKCalibrationBase(std::move(timing)) {}

RalvixCalibrationMock::~RalvixCalibrationMock() { stopAllSessions(); }

// Takes the live value unconverted, both as the pressure and as z.
bool RalvixCalibrationMock::readStabilitySample(const std::string& id, RalvixStableSample& sample) {
    std::pair<float, float> live;
    int64_t measuredAtMs = 0;
    if (!GetSensorLastMeasurement(id, live, &measuredAtMs)) return false;
    sample = {live.first, live.second, live.first, measuredAtMs};
    return true;
}

// Nothing is judged: an accept is filed as valid with quality 4 and carries no result.
void RalvixCalibrationMock::persistCalibration(const RalvixAcceptRecord& r, int& error) {
    storeBodCalibrationDocument(r, false, true, 4, std::nullopt);
    error = 0;
}

RalvixCalibrationRouter::RalvixCalibrationRouter(std::shared_ptr<IRalvixCalibration> o,
                                                 std::shared_ptr<IRalvixCalibration> a)
    : optical(std::move(o)), amperometric(std::move(a)) {}

// Looks up the product code on each call and remembers nothing. Without an amperometric part
// everything goes to the optical one, which therefore must not be null.
IRalvixCalibration& RalvixCalibrationRouter::route(const std::string& id) {
    if (amperometric && isRalvikProductCode(GetSensorProductCode(id))) return *amperometric;
    return *optical;
}

bool RalvixCalibrationRouter::GetCalibStatus(const std::string& id, RalvixCalibrationStatus& status) {
    return route(id).GetCalibStatus(id, status);
}
int RalvixCalibrationRouter::DoCalPoint(const std::string& id, int p, double v) { return route(id).DoCalPoint(id, p, v); }
int RalvixCalibrationRouter::DoAutoread(const std::string& id) { return route(id).DoAutoread(id); }
bool RalvixCalibrationRouter::GetAutoreadResult(const std::string& id, AutoReadResult& result) {
    return route(id).GetAutoreadResult(id, result);
}
int RalvixCalibrationRouter::DoAutoreadCancel(const std::string& id) { return route(id).DoAutoreadCancel(id); }
int RalvixCalibrationRouter::DoCancel(const std::string& id) { return route(id).DoCancel(id); }
int RalvixCalibrationRouter::AcceptCalibration(const std::string& id, const std::string& completedAt,
                                               const std::string& userName, bool bDefault) {
    return route(id).AcceptCalibration(id, completedAt, userName, bDefault);
}

namespace {

std::mutex& ralvixHolderMutex() {
    static std::mutex mutex;
    return mutex;
}

// Created on first use. The reference leads to shared state, so hold ralvixHolderMutex for as long
// as it is used.
std::shared_ptr<IRalvixCalibration>& ralvixHolder() {
    static std::shared_ptr<IRalvixCalibration> current;
    return current;
}

}  // namespace

// The amperometric part gets no lookup here, so its samples fail and its accept reports
// kBodErrorSensorTimeout; other sensors get the simulation.
std::shared_ptr<IRalvixCalibration> makeDefaultRalvixCalibration() {
    return std::make_shared<RalvixCalibrationRouter>(std::make_shared<RalvixCalibrationMock>(),
                                                     std::make_shared<RalVIKAmperometricCalibration>());
}

// Null brings back the default instead of emptying the holder.
void setRalvixCalibration(std::shared_ptr<IRalvixCalibration> calibration) {
    std::lock_guard<std::mutex> lock(ralvixHolderMutex());
    ralvixHolder() = calibration ? std::move(calibration) : makeDefaultRalvixCalibration();
}

// Returns a counted copy, so a request in progress keeps its implementation alive while another is
// installed.
std::shared_ptr<IRalvixCalibration> getRalvixCalibration() {
    std::lock_guard<std::mutex> lock(ralvixHolderMutex());
    if (!ralvixHolder()) ralvixHolder() = makeDefaultRalvixCalibration();
    return ralvixHolder();
}
