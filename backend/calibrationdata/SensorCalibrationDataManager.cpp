/*
 * Answers calibration requests for five sensor types by combining what a sensor lists and holds
 * with what the calibration store has on record. Sensor-based requests first resolve the id to an
 * object of the expected class, and templates then run the same steps for each type, with the
 * differences supplied by one small row struct per type. For a single record the store's version
 * wins, and the sensor's own copy is read when the store answers that it has none. Other paths
 * write default records into a sensor, or store O2 results after a permission check. Methods that
 * take the mutex hold it until they return and it is not recursive, so none of them may call
 * another.
 */
#include "SensorCalibrationDataManager.h"

#include "sensors/CalibrationDetailsConversions.h"

#include "calibration/CalibrationManagerBase.h"
#include "constants/ExportNames.h"
#include "constants/UserManagementDefaults.h"
#include "dblayer/DbCalibrationManagement.h"
#include "dblayer/PayloadReaders.h"
#include "logging/Logger.h"
#include "sensors/SensorConversions.h"

#include <stdexcept>

namespace korvane::sensor {

namespace vex = core::lib::measurement::vex;
namespace vexpb = proto::korvane::ds::measurement::vex;
namespace sspb = proto::korvane::ds::sensorsetting;
namespace smpb = proto::korvane::ds::sensorsmessages;
namespace o2pb = proto::korvane::ds::o2cal;
using logging::logError;
using Any = google::protobuf::Any;

namespace {

const std::string kPrefix = "SensorCalibrationDataManager::";

// Wraps a message in an Any, which records the message's type beside its bytes. This lets one
// response field carry a different message for each sensor type, and the receiver must unpack it
// as that same type.
template <typename Message>
Any packed(const Message& message) {
    Any any;
    any.PackFrom(message);
    return any;
}

// One row per sensor type with calibration data: classes, texts and the record conversions.
struct PhCal {
    using Sensor = vex::VexpHSensor;
    using Record = dto::PhCalibrationDetailsDto;
    using Settings = sspb::SensorSettingsPh;
    // Matched in wrongClassText, isOfClass and readerFor, and separate from the message enum that
    // withSensorType switches on. A new row needs a case in wrongClassText and isOfClass, or its
    // sensors are refused there.
    static constexpr int kCode = 1;
    static constexpr const char* kHistory = "GetpHSensorCalibrationFilterData";
    static constexpr const char* kStoredWord = "pH";
    static constexpr const char* kDetails = "FetchpHCalibrationDetails";
    // Read by history alone: true makes it hold the manager's mutex for the whole listing.
    // GetSensorCalibrationData locks for every type, whatever this says.
    static constexpr bool kLocked = true;
    static vex::VexApiStatus fetch(Sensor& s, const std::string& id, Record& r) {
        return s.FetchPhCalibrationDetails(id, r);
    }
    // current serves the calibration in force and entry one line of the history; for pH they
    // differ just in the flag given to the conversion. The id goes unused but keeps the signature
    // equal across the rows, so that calibrationRecord can call any of them.
    static Any current(const Record& r, const std::string&) { return packed(toPhResultInfo(r, false)); }
    static Any entry(const Record& r, const std::string&) { return packed(toPhResultInfo(r, true)); }
    static Any stored(const proto::korvane::ds::calibration::CalibrationResult& result) {
        proto::korvane::ds::phcal::PhCalibrationResultInfo info;
        result.calib_data().UnpackTo(&info);
        return packed(info);
    }
};

struct LyrCal {
    using Sensor = vex::VexLyrSensor;
    using Record = dto::LyrCalibrationDetailsDto;
    using Settings = sspb::SensorSettingsLyr;
    static constexpr int kCode = 2;
    static constexpr const char* kHistory = "GetO2SensorCalibrationFilterData";
    static constexpr const char* kStoredWord = "O2";
    static constexpr const char* kDetails = "FetchLyrCalibrationDetails";
    static constexpr bool kLocked = false;
    static vex::VexApiStatus fetch(Sensor& s, const std::string& id, Record& r) {
        return s.FetchLyrCalibrationDetails(id, r);
    }
    static Any current(const Record& r, const std::string&) { return packed(toLyrDetails(r, true)); }
    static Any entry(const Record& r, const std::string&) { return packed(toLyrDetails(r, false)); }
    // Sends on the details nested in the stored LyrCalibrationResult, not the whole message as the
    // other rows do. A caller therefore unpacks LyrCalibrationDetails here, and packing lyr itself
    // would change the type it receives.
    static Any stored(const proto::korvane::ds::calibration::CalibrationResult& result) {
        o2pb::LyrCalibrationResult lyr;
        result.calib_data().UnpackTo(&lyr);
        return packed(lyr.lyr_calibration_details());
    }
};

struct CondCal {
    using Sensor = vex::VexConductivitySensor;
    using Record = dto::CondCalibrationDetailsDto;
    using Settings = sspb::SensorSettingsConductivity;
    static constexpr int kCode = 3;
    static constexpr const char* kHistory = "GetCondSensorCalibrationFilterData";
    static constexpr const char* kStoredWord = "Cond";
    static constexpr const char* kDetails = "FetchCondCalibrationDetails";
    static constexpr bool kLocked = true;
    static vex::VexApiStatus fetch(Sensor& s, const std::string& id, Record& r) {
        return s.FetchCondSensorCalibrationDetails(id, r);
    }
    static Any current(const Record& r, const std::string&) { return packed(toCondResultInfo(r)); }
    static Any entry(const Record& r, const std::string&) { return packed(toCondResultInfo(r)); }
    static Any stored(const proto::korvane::ds::calibration::CalibrationResult& result) {
        proto::korvane::ds::condcal::CondCalibrationResultInfo info;
        result.calib_data().UnpackTo(&info);
        return packed(info);
    }
};

struct TurbCal {
    using Sensor = vex::VexTurbiditySensor;
    using Record = dto::TurbCalibrationDetailsDto;
    using Settings = sspb::SensorSettingsTurbidity;
    static constexpr int kCode = 5;
    static constexpr const char* kHistory = "GetTurbSensorCalibrationFilterData";
    static constexpr const char* kStoredWord = "Turb";
    static constexpr const char* kDetails = "FetchTurbCalibrationDetails";
    static constexpr bool kLocked = true;
    static vex::VexApiStatus fetch(Sensor& s, const std::string& id, Record& r) {
        return s.FetchTurbiditySensorCalibrationDetails(id, r);
    }
    // The one row whose conversion takes the calibration id besides the record, which is why
    // current and entry have an id parameter in every row.
    static Any current(const Record& r, const std::string& id) { return packed(toTurbidityCalibrationResultInfo(r, id)); }
    static Any entry(const Record& r, const std::string& id) { return packed(toTurbidityCalibrationResultInfo(r, id)); }
    static Any stored(const proto::korvane::ds::calibration::CalibrationResult& result) {
        vexpb::TurbidityCalibrationResultInfo info;
        result.calib_data().UnpackTo(&info);
        return packed(info);
    }
};

// Chosen by TYPE_RALVIX in withSensorType, and its stored results come through o2Results, the
// reader it shares with LyrCal.
struct BodCal {
    using Sensor = vex::VexBodSensor;
    using Record = dto::BodCalibrationDetailsDto;
    using Settings = sspb::SensorSettingsBod;
    static constexpr int kCode = 6;
    static constexpr const char* kHistory = "GetBODSensorCalibrationFilterData";
    static constexpr const char* kStoredWord = "BOD";
    static constexpr const char* kDetails = "FetchBodCalibrationDetails";
    static constexpr bool kLocked = false;
    static vex::VexApiStatus fetch(Sensor& s, const std::string& id, Record& r) {
        return s.FetchBodCalibrationDetails(id, r);
    }
    static Any current(const Record& r, const std::string&) { return packed(toBodResultInfo(r)); }
    static Any entry(const Record& r, const std::string&) { return packed(toBodResultInfo(r)); }
    static Any stored(const proto::korvane::ds::calibration::CalibrationResult& result) {
        proto::korvane::ds::bodcal::BodCalibrationResultInfo info;
        result.calib_data().UnpackTo(&info);
        return packed(info);
    }
};

// Gives the log text for a sensor of the wrong class and doubles as the test for a known code:
// nullptr means that no row has this code, and CheckSensorAvailabilityFactoryInterface then
// refuses before it looks at the class.
const char* wrongClassText(int typeCode) {
    switch (typeCode) {
        case PhCal::kCode: return "CheckSensorAvailabilityFactoryInterface: not a pH sensor!";
        case LyrCal::kCode: return "CheckSensorAvailabilityFactoryInterface: not an LYR sensor!";
        case CondCal::kCode: return "CheckSensorAvailabilityFactoryInterface: not a Conductivity sensor!";
        case TurbCal::kCode: return "CheckSensorAvailabilityFactoryInterface: not a Turbidity sensor!";
        case BodCal::kCode: return "CheckSensorAvailabilityFactoryInterface: not a BOD sensor!";
        default: return nullptr;
    }
}

// Tests the object's real class at run time. findSensor relies on this answer for its unchecked
// cast, so each code must be tested against the Sensor type of its own row.
bool isOfClass(const vex::SensorPtr& sensor, int typeCode) {
    switch (typeCode) {
        case PhCal::kCode: return std::dynamic_pointer_cast<PhCal::Sensor>(sensor) != nullptr;
        case LyrCal::kCode: return std::dynamic_pointer_cast<LyrCal::Sensor>(sensor) != nullptr;
        case CondCal::kCode: return std::dynamic_pointer_cast<CondCal::Sensor>(sensor) != nullptr;
        case TurbCal::kCode: return std::dynamic_pointer_cast<TurbCal::Sensor>(sensor) != nullptr;
        case BodCal::kCode: return std::dynamic_pointer_cast<BodCal::Sensor>(sensor) != nullptr;
        default: return false;
    }
}

// Calls f with the row of the message's sensor type; false when it has no calibration data.
template <typename F>
bool withSensorType(int sensorType, F&& f) {
    // The row is passed as an empty object purely to carry its type: a generic callable recovers
    // it with decltype and picks its template from it. For an unlisted type f is not called, so
    // whatever the response held before stays.
    switch (sensorType) {
        case smpb::TYPE_PH: f(PhCal{}); return true;
        case smpb::TYPE_LYR: f(LyrCal{}); return true;
        case smpb::TYPE_CONDUCTIVITY: f(CondCal{}); return true;
        case smpb::TYPE_TURBIDITY: f(TurbCal{}); return true;
        case smpb::TYPE_RALVIX: f(BodCal{}); return true;
        default: return false;
    }
}

// The user a result write acts for: the editor, else the creator (or the other way round).
std::string actingUserOf(const proto::korvane::ds::common::VersionHeader& header, bool editorFirst) {
    // With editorFirst, an empty editor and creator "u1" give "u1"; with editor "u2" and creator
    // "u1" the result is "u2". If both are empty the result is empty, and the permission check is
    // asked about an empty user id.
    const std::string& first = editorFirst ? header.editedbyuseruuid() : header.createdbyuseruuid();
    const std::string& second = editorFirst ? header.createdbyuseruuid() : header.editedbyuseruuid();
    return first.empty() ? second : first;
}

}  // namespace

SensorCalibrationDataManager::SensorCalibrationDataManager(SensorManagerPtr m, CalibrationStorePtr c,
                                                           StoredResultReader ph, StoredResultReader cond,
                                                           StoredResultReader o2, ActingUserPtr a)
    : sensorManager(std::move(m)),
      calibrationStore(std::move(c)),
      phResults(std::move(ph)),
      condResults(std::move(cond)),
      o2Results(std::move(o2)),
      actingUser(std::move(a)) {}

// Captures its own copy of the store pointer, since the reader is called long after this function
// has returned. The result is packed into the data whatever the status says, so a caller must
// check the status before it uses the data, as calibrationRecord does.
SensorCalibrationDataManager::StoredResultReader SensorCalibrationDataManager::storeReader(CalibrationStorePtr store) {
    return [store](const UniqueID& request, GenericResponse& response) {
        CalibrationResult result;
        store->GetASpecificCalibrationResult(request, &result, response.mutable_status());
        response.mutable_data()->PackFrom(result);
    };
}

// Checks in order that the sensor exists, that the code is known and that the class fits. Each
// failure logs its own text, and all of them return nullptr, so callers can tell no reason apart
// and simply report failure.
vex::SensorPtr SensorCalibrationDataManager::CheckSensorAvailabilityFactoryInterface(const std::string& id,
                                                                                     int typeCode) const {
    vex::SensorPtr sensor = sensorManager->GetSensor(id);
    if (!sensor) {
        logError() << "CheckSensorAvailabilityFactoryInterface: GetSensors error for uuid: " << id;
        return nullptr;
    }
    const char* wrongClass = wrongClassText(typeCode);
    if (!wrongClass) {
        logError() << "CheckSensorAvailabilityFactoryInterface: unknown sensor type!";
        return nullptr;
    }
    if (!isOfClass(sensor, typeCode)) {
        logError() << wrongClass;
        return nullptr;
    }
    return sensor;
}

// The static cast is valid because the call inside it has already proved the class with a dynamic
// cast for the same kCode. A null result passes through as null, so callers need just one test.
template <typename Kind>
std::shared_ptr<typename Kind::Sensor> SensorCalibrationDataManager::findSensor(const std::string& id) const {
    return std::static_pointer_cast<typename Kind::Sensor>(CheckSensorAvailabilityFactoryInterface(id, Kind::kCode));
}

// Codes without a line here fall through to phResults, which is how turbidity results are read as
// well as pH. A new row whose results are kept elsewhere needs its own line, or it would be read
// through the pH reader without an error.
const SensorCalibrationDataManager::StoredResultReader& SensorCalibrationDataManager::readerFor(int typeCode) const {
    if (typeCode == CondCal::kCode) return condResults;
    if (typeCode == LyrCal::kCode || typeCode == BodCal::kCode) return o2Results;
    return phResults;
}

// The status starts as false, so every early return already reports failure. A sensor that answers
// with an empty list is a success with no ids. The ids keep the sensor's order, whose first
// element currentCalibration takes as the calibration in force.
template <typename Kind>
void SensorCalibrationDataManager::fetchList(const std::string& operation, const UniqueID& request,
                                             UniqueIDListResponse& response) {
    auto& status = *response.mutable_status();
    status.set_successfull(false);
    auto sensor = findSensor<Kind>(request.uuid());
    if (!sensor) return;
    dto::CalibrationListDto list;
    if (sensor->FetchCalibrationList(list) != vex::VexApiStatus::kSuccess) {
        logError() << kPrefix << operation << " FetchCalibrationList error!";
        return;
    }
    for (const auto& id : list.payload) response.add_uuids(id);
    status.set_successfull(true);
}

void SensorCalibrationDataManager::FetchpHCalibrationList(const UniqueID& r, UniqueIDListResponse& out) {
    fetchList<PhCal>("FetchpHCalibrationList", r, out);
}
void SensorCalibrationDataManager::FetchO2CalibrationList(const UniqueID& r, UniqueIDListResponse& out) {
    fetchList<LyrCal>("FetchO2CalibrationList", r, out);
}
void SensorCalibrationDataManager::FetchCondCalibrationList(const UniqueID& r, UniqueIDListResponse& out) {
    fetchList<CondCal>("FetchCondCalibrationList", r, out);
}
void SensorCalibrationDataManager::FetchTurbCalibrationList(const UniqueID& r, UniqueIDListResponse& out) {
    fetchList<TurbCal>("FetchTurbCalibrationList", r, out);
}
void SensorCalibrationDataManager::FetchBODCalibrationList(const UniqueID& r, UniqueIDListResponse& out) {
    fetchList<BodCal>("FetchBODCalibrationList", r, out);
}

// Asks the store alone: no sensor is looked up, so this path does not depend on the sensor
// manager. The status is whatever the store puts into the response.
void SensorCalibrationDataManager::GetCalibrationUUIDFromSensorInternalId(const UniqueID& request,
                                                                          UniqueIDResponse& response) {
    calibrationStore->GetLatestCalibrationUuidFromKnownDeviceId(request, &response);
}

void SensorCalibrationDataManager::GetInitialHMKCalibrationData(const UniqueID& request, GenericResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    auto& status = *response.mutable_status();
    status.set_successfull(false);
    auto sensor = findSensor<PhCal>(request.uuid());
    if (!sensor) return;
    std::string body;
    // An empty body is treated like a failed read, so the converter is not handed an empty text
    // and the caller does not get a blank calibration marked as successful.
    if (sensor->FetchInitialHmkCalibration(body) != vex::VexApiStatus::kSuccess || body.empty()) return;
    proto::korvane::ds::phcal::PhCalibrationResultInfo info;
    dblayer::DbPhCalibrationManagementUtils::convert_phCalibrationResult_json_to_proto(body, &info);
    response.mutable_data()->PackFrom(info);
    status.set_successfull(true);
}

// Expects the caller to hold the mutex and to have set the status to false, as
// GetSensorCalibrationData does. The early returns rely on that: an empty id, a sensor not found,
// a failed read and an empty list all leave the failure standing.
template <typename Kind>
void SensorCalibrationDataManager::currentCalibration(const std::string& sensorId, GenericResponse& response) {
    if (sensorId.empty()) return;
    auto sensor = findSensor<Kind>(sensorId);
    if (!sensor) return;
    dto::CalibrationListDto list;
    if (sensor->FetchCalibrationList(list) != vex::VexApiStatus::kSuccess || list.payload.empty()) return;
    if (!calibrationRecord<Kind>(*sensor, list.payload.front(), false, "GetSensorCalibrationData",
                                 *response.mutable_data())) {
        // Passing mutable_data() above has already created the field, so it is cleared again here.
        // Otherwise the failed response would still report that it has data, holding an empty Any.
        response.clear_data();
        return;
    }
    response.mutable_status()->set_successfull(true);
}

// Turns an id from the sensor's list into a packed record. The look-up has three outcomes: an
// error fails the call, a hit loads the stored result through readerFor, and a plain miss reads
// the sensor's own copy. The caller's record is assigned just before returning true, so a failure
// leaves it untouched.
template <typename Kind>
bool SensorCalibrationDataManager::calibrationRecord(typename Kind::Sensor& sensor, const std::string& calId,
                                                     bool listEntry, const char* operation, Any& record) {
    UniqueID internalId;
    internalId.set_uuid(calId);
    UniqueIDResponse storedId;
    // The sensor's id goes along with the calibration id because calId is the device's own id for
    // the record. The uuid that comes back is the store's id, and that one, not calId, must go to
    // the reader.
    calibrationStore->GetCalibrationUuidOfDeviceRecord(sensor.GetId(), internalId, &storedId);
    // A failed look-up is no answer that none is stored: the sensor's own copy is taken only then.
    if (storedId.status().has_error()) {
        logError() << kPrefix << Kind::kStoredWord << " GetCalibrationUuidOfDeviceRecord error";
        return false;
    }
    if (storedId.status().successfull()) {
        UniqueID resultId;
        resultId.set_uuid(storedId.uuid());
        GenericResponse stored;
        readerFor(Kind::kCode)(resultId, stored);
        // A result the store knows but cannot deliver is a failure too. Falling back to the
        // sensor's copy here would hide the read error behind data that may differ from the stored
        // result.
        if (!stored.status().successfull()) {
            logError() << kPrefix << Kind::kStoredWord << " GetASpecificCalibrationResult error";
            return false;
        }
        CalibrationResult result;
        stored.data().UnpackTo(&result);
        record = Kind::stored(result);
        return true;
    }
    typename Kind::Record kept;
    if (Kind::fetch(sensor, calId, kept) != vex::VexApiStatus::kSuccess) {
        logError() << kPrefix << operation << " " << Kind::kDetails << " error!";
        return false;
    }
    record = listEntry ? Kind::entry(kept, calId) : Kind::current(kept, calId);
    return true;
}

void SensorCalibrationDataManager::GetSensorCalibrationData(const SensorSettingsPayload& payload,
                                                            GenericResponse& response) {
    std::lock_guard<std::mutex> guard(mutex);
    response.mutable_status()->set_successfull(false);
    // kind must be taken by value: with a reference parameter decltype would name a reference
    // type, and Kind::Settings would not compile. Each type has its own settings message, so the
    // sensor id can be read only after the row is known.
    const bool known = withSensorType(payload.sensor_type(), [&](auto kind) {
        using Kind = decltype(kind);
        typename Kind::Settings settings;
        payload.sensor_setting().UnpackTo(&settings);
        currentCalibration<Kind>(settings.sensor_setting_info().unique_id(), response);
    });
    if (!known) logError() << "GetSensorCalibrationData: unknown sensor type";
}

// Lists the sensor's calibrations in its own order, each resolved by calibrationRecord and so
// taken from the store where it is known there. The first record that fails ends the listing.
template <typename Kind>
void SensorCalibrationDataManager::history(const CalibrationResultFilters& request, GenericResponses& response) {
    // Built unlocked so that one object serves both cases: it takes the mutex only for rows with
    // kLocked, and its destructor releases it on every return if it was taken.
    std::unique_lock<std::mutex> guard(mutex, std::defer_lock);
    if (Kind::kLocked) guard.lock();
    const auto setSuccess = [&](bool success) { response.mutable_status()->set_successfull(success); };
    auto sensor = findSensor<Kind>(request.sensoruuid());
    if (!sensor) return setSuccess(false);
    dto::CalibrationListDto list;
    if (sensor->FetchCalibrationList(list) != vex::VexApiStatus::kSuccess) {
        logError() << kPrefix << Kind::kHistory << " FetchCalibrationList error!";
        return setSuccess(false);
    }
    for (std::size_t i = 0; i < list.payload.size(); ++i) {
        // Caps the number of entries. With five ids and a limit of 3, entries 0 to 2 are added; at
        // i = 3 the limit is logged and the method returns with the status still true from the
        // third entry.
        if (static_cast<int64_t>(i) >= request.number_of_records()) {
            logError() << Kind::kHistory << ": number of records exceeded!";
            return;
        }
        Any entry;
        // The record is built in a local and added afterwards, so a failed one leaves no blank
        // entry. Entries added earlier stay in the response although the status turns false, so a
        // caller must read the status first.
        if (!calibrationRecord<Kind>(*sensor, list.payload[i], true, Kind::kHistory, entry)) return setSuccess(false);
        *response.add_data() = std::move(entry);
        setSuccess(true);
    }
}

void SensorCalibrationDataManager::GetpHSensorCalibrationFilterData(const CalibrationResultFilters& r,
                                                                    GenericResponses& out) {
    history<PhCal>(r, out);
}
void SensorCalibrationDataManager::GetO2SensorCalibrationFilterData(const CalibrationResultFilters& r,
                                                                    GenericResponses& out) {
    history<LyrCal>(r, out);
}
void SensorCalibrationDataManager::GetCondSensorCalibrationFilterData(const CalibrationResultFilters& r,
                                                                      GenericResponses& out) {
    history<CondCal>(r, out);
}
void SensorCalibrationDataManager::GetTurbSensorCalibrationFilterData(const CalibrationResultFilters& r,
                                                                      GenericResponses& out) {
    history<TurbCal>(r, out);
}
void SensorCalibrationDataManager::GetBODSensorCalibrationFilterData(const CalibrationResultFilters& r,
                                                                     GenericResponses& out) {
    history<BodCal>(r, out);
}

// Writes a record that carries just the time, the user and the default and valid flags, then waits
// for the sensor to finish. errorText is handed to the wait alone, so a false from an earlier step
// leaves it as the caller passed it.
bool SensorCalibrationDataManager::ResetToDefaultTurbCalibration(const std::string& sensorId,
                                                                 const std::string& userName, std::string& errorText) {
    auto sensor = findSensor<TurbCal>(sensorId);
    if (!sensor) return false;
    dto::TurbCalibrationDetailsDto record;
    record.completedAt = calib::currentTimeText();
    record.userName = userName;
    record.bDefault = true;
    record.bValid = true;
    if (sensor->SetTurbiditySensorCalibrationDetails(record) != vex::VexApiStatus::kSuccess) {
        logError() << "ResetToDefaultTurbCalibration: factory calibration request failed for " << sensorId;
        return false;
    }
    const TurbResetTiming timing = turbResetTiming;
    // An accepted write does not yet mean that the sensor is done, so true is returned only once
    // this wait gives 0. Without it a caller could go on while the sensor is still busy with the
    // calibration.
    if (sensor->WaitForCalibrationIdle(timing.timeoutMs, timing.pollMs, nullptr, errorText, nullptr) != 0) {
        logError() << "ResetToDefaultTurbCalibration: sensor " << sensorId
                   << " did not return to idle after the factory calibration: " << errorText;
        return false;
    }
    return true;
}

// Does more than read: it fetches the runtime settings and then writes a default calibration
// record into the sensor. The cap's serial and name must come first, because they go into that
// record; if they cannot be read, nothing is written.
void SensorCalibrationDataManager::FetchLyrRuntimeSettings(const CalibrationResult& request,
                                                           O2CalibrationResultResponse& response) {
    auto& status = *response.mutable_status();
    status.set_successfull(false);
    auto sensor = findSensor<LyrCal>(request.device_id());
    if (!sensor) return;
    dto::LyrRuntimeSettingsDto runtime;
    if (sensor->FetchLyrRuntimeSettings(runtime) != vex::VexApiStatus::kSuccess) {
        logError() << kPrefix << "FetchLyrRuntimeSettings error!";
        return;
    }
    vexpb::LyrCalibrationDetails details;
    // Here calib_data holds the details directly, not wrapped in a LyrCalibrationResult as in
    // LyrCal::stored. Just the user name is taken from it; the rest of the record comes from the
    // sensor, the clock and fixed flags.
    request.calib_data().UnpackTo(&details);
    dto::LyrCalibrationDetailsDto record;
    record.completedAt = calib::currentTimeText();
    record.userName = details.user_name();
    record.capSerial = runtime.capSerial;
    record.capName = runtime.capName;
    record.bDefault = true;
    record.bValid = true;
    status.set_successfull(sensor->SetLyrCalibrationDetails(record) == vex::VexApiStatus::kSuccess);
}

// Works like the turbidity reset but does not wait for idle: success means that the sensor's write
// call returned kSuccess, not that the sensor has finished. The user name comes from the payload
// inside the request's calibration data.
void SensorCalibrationDataManager::ResetToDefaultBODCalibrationResult(const CalibrationResult& request,
                                                                      BodCalibrationResultResponse& response) {
    auto& status = *response.mutable_status();
    status.set_successfull(false);
    auto sensor = findSensor<BodCal>(request.device_id());
    if (!sensor) return;
    proto::korvane::ds::bodcal::BodCalibrationResultInfo info;
    request.calib_data().UnpackTo(&info);
    dto::BodCalibrationDetailsDto record;
    record.completedAt = calib::currentTimeText();
    record.userName = info.payload().username();
    record.bDefault = true;
    record.bValid = true;
    status.set_successfull(sensor->SetBodSensorCalibrationDetails(record) == vex::VexApiStatus::kSuccess);
}

void SensorCalibrationDataManager::storeResult(const CalibrationResult& request, bool newItem,
                                               O2CalibrationResultResponse& response) {
    const char* operation = newItem ? "AddNewO2CalibrationResult" : "UpdateO2CalibrationResult";
    std::lock_guard<std::mutex> guard(mutex);
    proto::korvane::ds::status::RequestStatus refusal;
    // The permission is checked before anything is stamped or stored, and a refusal goes back as
    // the status. A new result is judged by its creator first and an update by its editor first,
    // hence the negated newItem.
    if (!calib::actingUserMay(*actingUser, actingUserOf(request.header(), !newItem),
                              constants::PERMISSION_START_CAL_NAME, refusal)) {
        *response.mutable_status() = refusal;
        return;
    }
    CalibrationResult copy = request;
    auto* header = copy.mutable_header();
    // Read once, so that a new result gets exactly the same creation and edit time.
    const std::string now = calib::currentTimeText();
    proto::korvane::ds::status::RequestStatus stored;
    try {
        // The item id must be set before the version is generated, because the version is worked
        // out from it. An update keeps the item id and creation time of the request, while every
        // write, new or not, gets a fresh version id.
        if (newItem) header->set_itemuuid(calib::newUuidText());
        header->set_itemversionuuid(calib::newUuidText());
        header->set_version(calib::GenerateNewVersionOfAnExistingCalibration(header->itemuuid(), *calibrationStore, "O2"));
        if (newItem) header->set_createdatts(now);
        header->set_editedatts(now);
        if (newItem && copy.calib_setting_version_id().empty())
            copy.set_calib_setting_version_id(constants::DEFAULT_CALIBRATION_SETTING_VERSION_ID);
        if (newItem) calibrationStore->AddNewCalibrationResult(copy, &stored);
        else calibrationStore->UpdateCalibrationResult(copy, &stored);
    } catch (const std::runtime_error& e) {
        logging::logWarning() << operation << " Caught runtime_error: " << e.what();
        return;
    }
    *response.mutable_status() = stored;
    auto* result = response.mutable_result();
    result->set_sensor_id(request.device_id());
    // header points into the stamped copy, so the caller receives the version id generated here
    // and not the one it sent.
    result->mutable_header()->set_itemversionuuid(header->itemversionuuid());
    // Runs just for a new result that the store accepted, and with the mutex still held. The
    // callback must not call, on this thread, a method of this object that takes the mutex, or it
    // would deadlock.
    if (newItem && stored.successfull() && onCalibrationStored) onCalibrationStored(request.device_id());
}

void SensorCalibrationDataManager::AddNewO2CalibrationResult(const CalibrationResult& request,
                                                             O2CalibrationResultResponse& response) {
    storeResult(request, true, response);
}

void SensorCalibrationDataManager::UpdateO2CalibrationResult(const CalibrationResult& request,
                                                             O2CalibrationResultResponse& response) {
    // With false the result keeps the setting version it came with, even an empty one, and
    // onCalibrationStored is not called.
    storeResult(request, false, response);
}

}  // namespace korvane::sensor
