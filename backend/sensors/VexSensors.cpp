/*
 * Holds each sensor's latest live data and availability behind a shared lock and passes settings,
 * calibration and AutoRead requests to the shared API client under the sensor's id. A refresh
 * fetches a record without holding the lock, moves its read time onto this host's clock and then
 * swaps it in whole, so readers keep immutable snapshots. Consumers take a record only when it is
 * current and its numbers are usable. The typed sensors add calls for their own kind and keep no
 * results here; their status comes straight from the client, except where a reply needs converting
 * or checking.
 */
#include "sensors/VexSensors.h"

#include "logging/Logger.h"

#include "calculation/ValueCurrency.h"
#include "constants/MeasuredQuantities.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

// One trace line with the operation's own signature.
#define KORVANE_TRACE_CALL() korvane::logging::logTrace() << __PRETTY_FUNCTION__

namespace korvane::core::lib::measurement::vex {

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new status that lacks a mapping. A value outside the enumerators reaches the kStatus_Error at
// the end.
vexpb::InterfaceStatusCode toInterfaceStatusCode(VexApiStatus status) {
    switch (status) {
        case VexApiStatus::kSuccess: return vexpb::kStatus_Successfull;
        case VexApiStatus::kFailed: return vexpb::kStatus_Failed;
        case VexApiStatus::kSensorNotFound: return vexpb::kStatus_Failed_Sensor_Not_Found;
        case VexApiStatus::kInvalidSensorType: return vexpb::kStatus_Failed_Invalid_Sensor_type;
        case VexApiStatus::kInvalidData: return vexpb::kStatus_Failed_Invalid_Data;
        case VexApiStatus::kNotFound: return vexpb::kStatus_Failed_Not_Found;
        case VexApiStatus::kDataTypeError: return vexpb::kStatus_Error_Data_Type;
        case VexApiStatus::kDataFormatError: return vexpb::kStatus_Error_Data_Format;
        case VexApiStatus::kTimeout: return vexpb::kStatus_Error_Communication_Timeout;
        case VexApiStatus::kCommunicationError: return vexpb::kStatus_Error_Communication;
        // Shares its code with kFailed, so a receiver of the interface code cannot tell the two
        // apart; code that must react to a changed record has to look at the VexApiStatus.
        case VexApiStatus::kChangedSinceRead: return vexpb::kStatus_Failed;
    }
    return vexpb::kStatus_Error;
}

// Not the inverse of toInterfaceStatusCode: two codes fold into kSensorNotFound, and an unlisted
// number becomes kFailed rather than an error of its own.
VexApiStatus fromInterfaceStatusCode(int code) {
    switch (code) {
        case 200: return VexApiStatus::kSuccess;
        case 3:
        case 4: return VexApiStatus::kSensorNotFound;
        case 5: return VexApiStatus::kInvalidSensorType;
        case 6: return VexApiStatus::kCommunicationError;
        case 7: return VexApiStatus::kTimeout;
        case 8: return VexApiStatus::kDataFormatError;
        case 9: return VexApiStatus::kDataTypeError;
        case 10: return VexApiStatus::kNotFound;
        case 11: return VexApiStatus::kInvalidData;
        default: return VexApiStatus::kFailed;
    }
}

// Name, mode and unit must all match exactly, and the first match wins. When a parameter of the
// right name lacks the mode, the search goes on, so a second parameter of the same name can still
// supply it.
double findModeValue(const dto::LiveDataDto& live, const std::string& parameter, const std::string& mode,
                     const std::string& unit) {
    for (const auto& p : live.parameters) {
        if (p.name != parameter) continue;
        for (const auto& m : p.modes)
            if (m.name == mode && m.unit == unit) return m.value;
    }
    // NaN stands for "not in the record". It compares unequal even to itself, so callers must test
    // with std::isnan, and they cannot tell a missing value from one that was sent as NaN.
    return std::numeric_limits<double>::quiet_NaN();
}

VexBaseSensor::VexBaseSensor(ApiClientPtr apiClient, const std::string& sensorId, SensorType sensorType)
    : client(std::move(apiClient)), id(sensorId), type(sensorType) {}

namespace {

namespace calc = korvane::calculation;

// Carries the sensor manager's read time into this host's clock by its age at the answer. The same
// reading answered again keeps the time it got first, so that it is known again as the same one. A
// later reading whose time here falls on or before the one before by no more than this exchange
// took (the estimates' own uncertainty) is put just after it: it was read at least 1 ms later.
void carryReadTime(dto::LiveDataDto& data, int64_t requestedAtMs, int64_t arrivedAtMs, const dto::LiveDataDto* previous) {
    // The sender's own time is kept before it is overwritten, because only two times from the same
    // clock can show whether two answers carry the same reading.
    data.sentMeasuredAtMs = data.measuredAtMs;
    data.measuredAtMs = calc::readTimeOnThisHost(data.sentMeasuredAtMs, data.answeredAtMs, requestedAtMs);
    // Without a usable time for this reading or the one before there is nothing to compare, and
    // the estimate stands as it is.
    if (data.measuredAtMs <= 0 || !previous || previous->measuredAtMs <= 0 || previous->sentMeasuredAtMs <= 0) return;
    if (previous->sentMeasuredAtMs == data.sentMeasuredAtMs) {
        // Estimating again would give a slightly different time with each exchange, and the same
        // reading would then look new to code that compares measuredAtMs, as the sensor manager's
        // refresh does.
        data.measuredAtMs = previous->measuredAtMs;
    } else if (data.sentMeasuredAtMs > previous->sentMeasuredAtMs && data.measuredAtMs <= previous->measuredAtMs &&
               previous->measuredAtMs - data.measuredAtMs <= arrivedAtMs - requestedAtMs &&
               previous->measuredAtMs < arrivedAtMs) {
        // Example: the previous reading stands at 10000, the newer one is estimated at 9990 and
        // the exchange took 30 ms. The step back of 10 is within 30, so the newer one becomes
        // 10001. A step back of 50 would be left alone. As the previous time must lie before the
        // arrival, the result is never later than the arrival.
        data.measuredAtMs = previous->measuredAtMs + 1;
    }
}

// The modes shown first when the record names none of its main quantity's, in their order.
const std::vector<std::string>& shownFirst() {
    // Converted from QString once, on first use. Initialisation of a local static is thread-safe,
    // which matters because refreshes and takes may run on several threads, and the returned
    // reference stays valid for later callers.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const QString& name : korvane::constants::QUANTITIES_SHOWN_FIRST) list.push_back(name.toStdString());
        return list;
    }();
    return names;
}

// An empty unit accepts any unit. The pointer returned points into the given parameter, so it is
// valid only while that record lives and must not be taken from a temporary.
const dto::ParameterModeDto* findMode(const dto::ParameterDto& parameter, const std::string& name,
                                      const std::string& unit = {}) {
    for (const auto& mode : parameter.modes)
        if (mode.name == name && (unit.empty() || mode.unit == unit)) return &mode;
    return nullptr;
}

// The mode the record shows of its main quantity (its first parameter): the one its measurement
// mode names, else the first the screen prefers, else its first.
const dto::ParameterModeDto* shownMode(const dto::LiveDataDto& live) {
    if (live.parameters.empty() || live.parameters.front().modes.empty()) return nullptr;
    const auto& main = live.parameters.front();
    if (const auto* named = findMode(main, live.measurementMode)) return named;
    for (const std::string& name : shownFirst())
        if (const auto* preferred = findMode(main, name)) return preferred;
    // The check at the top has ruled out an empty mode list, so front() is valid here and a record
    // with any main mode always shows one.
    return &main.modes.front();
}

// The temperature the record carries: the sensor's own, else the auxiliary one; null when none.
const dto::ParameterModeDto* temperatureMode(const dto::LiveDataDto& live) {
    // The names form the outer loop, so the sensor's own temperature wins even when the auxiliary
    // one comes first in the record. A temperature in a unit other than °C is passed over.
    for (const char* name : {"Temperature", "auxiliaryTemperature"})
        for (const auto& parameter : live.parameters)
            if (parameter.name == name)
                if (const auto* mode = findMode(parameter, "Temperature", "\u00b0C")) return mode;
    return nullptr;
}

// The quantity of the record a user reads; null when the record has none such.
const dto::ParameterModeDto* usedMode(const dto::LiveDataDto& live, const LiveQuantity& quantity) {
    // An empty parameter name asks for whatever the record shows as its main value; the quantity's
    // mode and unit are then ignored.
    if (quantity.parameter.empty()) return shownMode(live);
    for (const auto& parameter : live.parameters)
        if (parameter.name == quantity.parameter)
            if (const auto* mode = findMode(parameter, quantity.mode, quantity.unit)) return mode;
    return nullptr;
}

// Empty when every quantity used and the temperature are numbers; else the first that is not. A
// quantity the record lacks is its user's to miss (it says which); a record without parameters
// has nothing to judge.
std::string firstNoNumber(const dto::LiveDataDto& live, const std::vector<LiveQuantity>& used) {
    if (live.parameters.empty()) return {};
    for (const auto& quantity : used) {
        const auto* mode = usedMode(live, quantity);
        // A null mode is passed over here. If a user asks for two quantities and the record has
        // only the second, with NaN as its value, the second one's mode name is returned.
        if (mode && !calc::isMeasuredNumber(mode->value)) return mode->name;
    }
    const auto* temperature = temperatureMode(live);
    // Judged even when the caller did not list it among the quantities used, so a temperature that
    // is no number holds back the whole record. A record with no temperature passes.
    if (temperature && !calc::isMeasuredNumber(temperature->value)) return "temperature";
    return {};
}

}  // namespace

VexApiStatus VexBaseSensor::refreshLiveData() {
    auto data = std::make_shared<dto::LiveDataDto>();
    // Taken before the request goes out, so that the exchange time handed to carryReadTime covers
    // the whole round trip.
    const int64_t requestedAtMs = calc::monotonicNowMs();
    const VexApiStatus status = client->FetchLiveData(id, *data);
    if (status != VexApiStatus::kSuccess) {
        // The last record is kept and only the availability changes. GetLiveData therefore still
        // returns the old reading after a failure, while TakeCurrentLiveData refuses it.
        SetAvailability(kNotAvailable);
        return status;
    }
    // The temporary shared pointer lives until the end of this full expression, so the raw pointer
    // to the previous record stays valid during the call even if another thread replaces the
    // record. The new record must be finished before it is stored, since it is read-only from then
    // on.
    carryReadTime(*data, requestedAtMs, calc::monotonicNowMs(), GetLiveData().get());
    SetLiveData(std::move(data));
    return VexApiStatus::kSuccess;
}

VexApiStatus VexBaseSensor::FetchCalibrationList(dto::CalibrationListDto& out) { return client->FetchCalibrationList(id, out); }

// The caller gets a share in the record, not a copy. A later refresh puts another record in its
// place and leaves this one unchanged. Null until a first record has been stored.
std::shared_ptr<const dto::LiveDataDto> VexBaseSensor::GetLiveData() const {
    std::shared_lock guard(lock);
    return liveData;
}

// The caller owns lastTakenAtMs and passes the same variable each time, so several consumers can
// follow one sensor independently. It moves only when a record is returned; after a refusal it is
// unchanged. The shared lock is held throughout, so the record judged is the record returned.
std::shared_ptr<const dto::LiveDataDto> VexBaseSensor::TakeCurrentLiveData(int64_t& lastTakenAtMs, std::string* why,
                                                                           const std::vector<LiveQuantity>& used) const {
    std::shared_lock guard(lock);
    if (!liveData || availability.load() != kAvailable) {
        if (why) *why = "sensor not connected";
        return nullptr;
    }
    auto currency = calc::ValueCurrency::Current;
    // A read time that could not be placed on this host's clock, though the sender gave one, is
    // first judged within the sender's own clock, by comparing read time and answer time.
    if (liveData->measuredAtMs <= 0 && liveData->sentMeasuredAtMs > 0)
        currency = calc::judgeAnswer(liveData->sentMeasuredAtMs, liveData->answeredAtMs);
    // Runs only while nothing has been found against the value, so the first verdict is the one
    // reported in why.
    if (currency == calc::ValueCurrency::Current)
        currency = calc::judgeValue(liveData->measuredAtMs, lastTakenAtMs, calc::monotonicNowMs());
    if (currency != calc::ValueCurrency::Current) {
        if (why) *why = calc::describe(currency);
        return nullptr;
    }
    // Checked last, so a record that is both outdated and without a number is reported as
    // outdated. The reason names the quantity after a colon, for instance the NoNumber text
    // followed by ": temperature".
    if (const std::string none = firstNoNumber(*liveData, used); !none.empty()) {
        if (why) *why = std::string(calc::describe(calc::ValueCurrency::NoNumber)) + ": " + none;
        return nullptr;
    }
    lastTakenAtMs = liveData->measuredAtMs;
    return liveData;
}

// Before the first record an empty message is returned, without even the sensor kind or
// availability. Otherwise data and availability are read under one lock and belong together.
vexpb::SensorLiveData VexBaseSensor::GetSensorLiveData() const {
    std::shared_lock guard(lock);
    return liveData ? toSensorLiveData(*liveData, sensorKindCode(type), availability.load()) : vexpb::SensorLiveData{};
}

// The exclusive lock keeps the code from changing while a reader holding the shared lock, such as
// TakeCurrentLiveData, is between its availability check and its return.
void VexBaseSensor::SetAvailability(int code) {
    std::unique_lock guard(lock);
    availability = code;
}

// Storing a record also marks the sensor available, in the same locked step, so no reader under
// the lock sees new data with the old state.
void VexBaseSensor::SetLiveData(std::shared_ptr<const dto::LiveDataDto> data) {
    std::unique_lock guard(lock);
    liveData = std::move(data);
    availability = kAvailable;
}

// In this class and the other typed sensors, writing calibration details is the one kind of
// request that carries a caller's deadline; settings writes pass none.
VexApiStatus VexpHSensor::SetpHCalibrationDetails(const dto::PhCalibrationDetailsDto& details,
                                        tessaro::vex::Deadline deadline) {
    KORVANE_TRACE_CALL();
    return client->PostPhCalibrationDetails(GetId(), details, deadline);
}
VexApiStatus VexpHSensor::GetPhSettings(dto::PhSettingsDto& settings) {
    KORVANE_TRACE_CALL();
    return client->FetchPhSettings(GetId(), settings);
}
VexApiStatus VexpHSensor::UpdatePhSettings(const dto::PhSettingsDto& settings) {
    KORVANE_TRACE_CALL();
    return client->PostPhSettings(GetId(), settings);
}
VexApiStatus VexpHSensor::FetchPhCalibrationDetails(const std::string& calId, dto::PhCalibrationDetailsDto& details) {
    return client->FetchPhCalibrationDetails(GetId(), calId, details);
}
VexApiStatus VexpHSensor::FetchInitialHmkCalibration(std::string& body) {
    return client->FetchPhInitialHmkCalibration(GetId(), body);
}

VexApiStatus VexLyrSensor::FetchLyrRuntimeSettings(dto::LyrRuntimeSettingsDto& settings) {
    return client->FetchLyrRuntimeSettings(GetId(), settings);
}
// The message is filled only on success; after a failed fetch it still holds what the caller put
// in, so the status has to be checked before it is used.
VexApiStatus VexLyrSensor::FetchLyrRuntimeSettings(vexpb::LyrSensorRuntimeSettings& settings) {
    dto::LyrRuntimeSettingsDto record;
    const VexApiStatus status = client->FetchLyrRuntimeSettings(GetId(), record);
    if (status == VexApiStatus::kSuccess) settings = toLyrSensorRuntimeSettings(record);
    return status;
}
VexApiStatus VexLyrSensor::SetLyrRuntimeSettings(const dto::LyrRuntimeSettingsDto& settings) {
    KORVANE_TRACE_CALL();
    return client->PostLyrRuntimeSettings(GetId(), settings);
}
// Converts the message to the record type first, so both overloads send the same kind of request.
VexApiStatus VexLyrSensor::SetLyrRuntimeSettings(const vexpb::LyrSensorRuntimeSettings& settings) {
    KORVANE_TRACE_CALL();
    return client->PostLyrRuntimeSettings(GetId(), toLyrRuntimeSettingsDto(settings));
}
VexApiStatus VexLyrSensor::FetchLyrCalibrationDetails(const std::string& calId, dto::LyrCalibrationDetailsDto& details) {
    KORVANE_TRACE_CALL();
    return client->FetchLyrCalibrationDetails(GetId(), calId, details);
}
VexApiStatus VexLyrSensor::SetLyrCalibrationDetails(const dto::LyrCalibrationDetailsDto& details,
                                        tessaro::vex::Deadline deadline) {
    KORVANE_TRACE_CALL();
    return client->PostLyrCalibrationDetails(GetId(), details, deadline);
}
VexApiStatus VexLyrSensor::GetLyrSettings(dto::LyrSettingsDto& settings) {
    KORVANE_TRACE_CALL();
    return client->FetchLyrSettings(GetId(), settings);
}
VexApiStatus VexLyrSensor::UpdateLyrSettings(const dto::LyrSettingsDto& settings) {
    KORVANE_TRACE_CALL();
    return client->PostLyrSettings(GetId(), settings);
}

VexApiStatus VexConductivitySensor::FetchCondSensorCalibrationDetails(const std::string& calId,
                                                                      dto::CondCalibrationDetailsDto& details) {
    KORVANE_TRACE_CALL();
    return client->FetchCondCalibrationDetails(GetId(), calId, details);
}
VexApiStatus VexConductivitySensor::SetCondSensorCalibrationDetails(const dto::CondCalibrationDetailsDto& details,
                                        tessaro::vex::Deadline deadline) {
    KORVANE_TRACE_CALL();
    return client->PostCondCalibrationDetails(GetId(), details, deadline);
}
VexApiStatus VexConductivitySensor::GetCondSettings(dto::CondSettingsDto& settings) {
    KORVANE_TRACE_CALL();
    return client->FetchCondSettings(GetId(), settings);
}
VexApiStatus VexConductivitySensor::UpdateCondSettings(const dto::CondSettingsDto& settings) {
    KORVANE_TRACE_CALL();
    return client->PostCondSettings(GetId(), settings);
}

VexApiStatus VexOrpSensor::GetOrpSettings(dto::OrpSettingsDto& settings) {
    KORVANE_TRACE_CALL();
    return client->FetchOrpSettings(GetId(), settings);
}
VexApiStatus VexOrpSensor::UpdateOrpSettings(const dto::OrpSettingsDto& settings) {
    KORVANE_TRACE_CALL();
    return client->PostOrpSettings(GetId(), settings);
}

VexApiStatus VexTurbiditySensor::GetTurbSettings(dto::TurbSettingsDto& settings) {
    KORVANE_TRACE_CALL();
    return client->FetchTurbSettings(GetId(), settings);
}
VexApiStatus VexTurbiditySensor::UpdateTurbSettings(const dto::TurbSettingsDto& settings) {
    KORVANE_TRACE_CALL();
    return client->PostTurbSettings(GetId(), settings);
}
VexApiStatus VexTurbiditySensor::FetchTurbiditySensorCalibrationStatus(dto::TurbCalibStatusDto& status) const {
    KORVANE_TRACE_CALL();
    return client->FetchTurbCalibrationStatus(GetId(), status);
}
// The point is passed on by mutable reference, so callers should not count on it being unchanged
// afterwards.
VexApiStatus VexTurbiditySensor::TurbiditySensorDoCalibrationPoint(dto::TurbCalibPointDto& point) const {
    KORVANE_TRACE_CALL();
    return client->PostTurbCalibrationPoint(GetId(), point);
}
// Const like the other calibration calls of this class: they act on the device, not on this
// object's fields. The status is that of the request; WaitForCalibrationIdle is the way to see the
// device reach IDLE.
VexApiStatus VexTurbiditySensor::CancelTurbiditySensorCalibration() const {
    KORVANE_TRACE_CALL();
    return client->PostTurbCalibrationCancel(GetId());
}
VexApiStatus VexTurbiditySensor::FetchTurbiditySensorCalibrationDetails(const std::string& calId,
                                                                        dto::TurbCalibrationDetailsDto& details) {
    return client->FetchTurbCalibrationDetails(GetId(), calId, details);
}
VexApiStatus VexTurbiditySensor::SetTurbiditySensorCalibrationDetails(const dto::TurbCalibrationDetailsDto& details,
                                        tessaro::vex::Deadline deadline) const {
    KORVANE_TRACE_CALL();
    return client->PostTurbCalibrationDetails(GetId(), details, deadline);
}

// Polls the calibration state and returns 0 when idle, 1 when the sensor reports CAL_ERROR, 2 when
// a status read fails, 3 on timeout and 4 when cancelled. errorText is written only with 1.
// apiStatus, if given, holds the last read's status and stays untouched when the wait is cancelled
// before the first read.
int VexTurbiditySensor::WaitForCalibrationIdle(int64_t timeoutMs, int64_t pollMs, const std::function<bool()>& cancel,
                                               std::string& errorText, VexApiStatus* apiStatus) const {
    using Clock = std::chrono::steady_clock;
    // A steady clock keeps the wait independent of changes to the system time.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const auto poll = std::chrono::milliseconds(pollMs);
    for (;;) {
        // Asked once per round, before the read, so a cancel that comes during the sleep is
        // noticed only after the pause ends, up to pollMs later.
        if (cancel && cancel()) return 4;
        dto::TurbCalibStatusDto status;
        const VexApiStatus read = FetchTurbiditySensorCalibrationStatus(status);
        if (apiStatus) *apiStatus = read;
        // A single failed read ends the wait; retrying is left to the caller.
        if (read != VexApiStatus::kSuccess) return 2;
        if (status.state == "IDLE") return 0;
        if (status.state == "CAL_ERROR") {
            errorText = status.error;
            return 1;
        }
        // Gives up when the next poll would fall after the deadline, instead of sleeping past it.
        // With a timeout of 1000 ms, a poll of 300 ms and instant answers, reads happen at 0, 300,
        // 600 and 900, and the wait ends at 900 because 1200 is too late. The state is thus read
        // at least once even with a timeout of 0, unless cancelled.
        if (deadline < Clock::now() + poll) return 3;
        if (pollMs > 0) std::this_thread::sleep_for(poll);
    }
}

VexApiStatus VexBodSensor::FetchBodRuntimeSettings(dto::BodRuntimeSettingsDto& settings) const {
    KORVANE_TRACE_CALL();
    return client->FetchBodRuntimeSettings(GetId(), settings);
}
VexApiStatus VexBodSensor::SetBodRuntimeSettings(const dto::BodRuntimeSettingsDto& settings) const {
    KORVANE_TRACE_CALL();
    return client->PostBodRuntimeSettings(GetId(), settings);
}
VexApiStatus VexBodSensor::FetchBodCalibrationDetails(const std::string& calId, dto::BodCalibrationDetailsDto& details) const {
    KORVANE_TRACE_CALL();
    return client->FetchBodCalibrationDetails(GetId(), calId, details);
}
VexApiStatus VexBodSensor::SetBodSensorCalibrationDetails(const dto::BodCalibrationDetailsDto& details,
                                        tessaro::vex::Deadline deadline) const {
    KORVANE_TRACE_CALL();
    return client->PostBodCalibrationDetails(GetId(), details, deadline);
}
VexApiStatus VexBodSensor::GetBodSettings(dto::BodSettingsDto& settings) const {
    KORVANE_TRACE_CALL();
    return client->FetchBodSettings(GetId(), settings);
}
VexApiStatus VexBodSensor::UpdateBodSettings(const dto::BodSettingsDto& settings) const {
    KORVANE_TRACE_CALL();
    return client->PostBodSettings(GetId(), settings);
}
VexApiStatus VexBodSensor::GetBodCalibrationStatus(dto::BodCalibStatusDto& status) const {
    KORVANE_TRACE_CALL();
    return client->FetchBodCalibrationStatus(GetId(), status);
}
// The record is local to this call, so the caller learns nothing but the status.
VexApiStatus VexBodSensor::BodDoCalPoint(int calPoint, double standardValue) const {
    KORVANE_TRACE_CALL();
    dto::BodCalibPointDto point;
    point.calPoint = calPoint;
    point.standardValue = standardValue;
    return client->PostBodCalibrationPoint(GetId(), point);
}
VexApiStatus VexBodSensor::BodDoCancel() const {
    KORVANE_TRACE_CALL();
    return client->PostBodCalibrationCancel(GetId());
}
// Reports only how the start request went. Progress is then polled with GetBodAutoReadState, and
// the values are fetched with GetBodAutoReadResult once done is true.
VexApiStatus VexBodSensor::StartBodAutoRead() const {
    KORVANE_TRACE_CALL();
    return client->PostBodAutoReadStart(GetId());
}

// Success with done false means the AutoRead has not finished and may be polled again; a status
// other than success means the read failed or the sensor reported an error or timeout.
VexApiStatus VexBodSensor::GetBodAutoReadState(bool& done) const {
    KORVANE_TRACE_CALL();
    // Cleared first, so that no early return leaves a true from an earlier poll.
    done = false;
    dto::BodAutoReadStatusDto status;
    const VexApiStatus read = client->FetchBodAutoReadStatus(GetId(), status);
    if (read != VexApiStatus::kSuccess) return read;
    // Tested before the state, so an error text counts as a failure even if the state says
    // AR_DONE.
    if (!status.error.empty()) {
        logging::logError() << "GetBodAutoReadState: sensor reported error: " << status.error;
        return VexApiStatus::kFailed;
    }
    if (status.state == "AR_TIMEOUT") {
        logging::logError() << "GetBodAutoReadState: AutoRead timed out";
        return VexApiStatus::kFailed;
    }
    done = status.state == "AR_DONE";
    return VexApiStatus::kSuccess;
}

// Both outputs are written together or not at all: a result with a pressure but no temperature in
// °C returns kFailed and leaves the caller's variables as they were.
VexApiStatus VexBodSensor::GetBodAutoReadResult(double& oxygenPartialPressure, double& temperature) const {
    KORVANE_TRACE_CALL();
    dto::LiveDataDto result;
    const VexApiStatus read = client->FetchBodAutoReadResult(GetId(), result);
    if (read != VexApiStatus::kSuccess) return read;
    const double pressure = findModeValue(result, "DissolvedOxygen", "PartialPressure", "mbar");
    const double celsius = findModeValue(result, "Temperature", "Temperature", "\u00b0C");
    // Catches a missing quantity, one in another unit and a value sent as NaN alike, since
    // findModeValue gives NaN for each.
    if (std::isnan(pressure) || std::isnan(celsius)) {
        logging::logError() << "GetBodAutoReadResult: required values missing in payload";
        return VexApiStatus::kFailed;
    }
    oxygenPartialPressure = pressure;
    temperature = celsius;
    return VexApiStatus::kSuccess;
}

VexApiStatus VexBodSensor::CancelBodAutoRead() const {
    KORVANE_TRACE_CALL();
    return client->PostBodAutoReadCancel(GetId());
}

}  // namespace korvane::core::lib::measurement::vex
