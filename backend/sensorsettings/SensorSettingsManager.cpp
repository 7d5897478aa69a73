/*
 * Serves requests about sensor settings from two sides: the database stores, which hold known
 * sensors and calibration results, and the connected sensors, reached through the sensor manager.
 * Store requests are passed on while the one mutex is held. Requests for a sensor's persisted
 * settings pick a row of traits by the payload's sensor type, and templates then find the sensor,
 * check its type and convert between record and message. Requests for runtime settings name their
 * sensor class directly. On the sensor side the status starts as failed and turns successful only
 * at the end.
 */
#include "SensorSettingsManager.h"

#include "SettingsRecordConversions.h"

#include "dblayer/DbCalibrationManagement.h"
#include "dblayer/DbSenorSettingManagement.h"
#include "logging/Logger.h"

#include <QUuid>

namespace korvane::sensorsettings {

namespace vex = core::lib::measurement::vex;
namespace smpb = proto::korvane::ds::sensorsmessages;

namespace {

const std::string kPrefix = "SensorSettingsManager::";

// The text is logged as given, so callers add kPrefix themselves; logTrace puts it in front.
void logError(const std::string& text) { logging::Logger::instance().error(text); }
void logTrace(const std::string& operation) { logging::Logger::instance().trace(kPrefix + operation); }

// One row per sensor type: its classes, record, message and the sensor's two operations.
struct PhKind {
    using Sensor = vex::VexpHSensor;
    using Record = dto::PhSettingsDto;
    using Message = sspb::SensorSettingsPh;
    // The type the sensor object reports, which findSensor compares. It belongs to another
    // enumeration than the payload's sensor_type that withKind switches on, so a new row needs
    // both values.
    static constexpr vex::SensorType kType = vex::SensorType::kPh;
    // Names the operation in the log when reading fails; writeSettings does not use it.
    static constexpr const char* kReader = "GetpHSensorCurrentPersistedSetting";
    // The two words only shape log texts: kTypeWord goes into "not pH sensor!" and kClassWord into
    // "pHSensor null!".
    static constexpr const char* kTypeWord = "pH";
    static constexpr const char* kClassWord = "pH";
    // read and write give the differently named sensor calls one signature, so readSettings and
    // writeSettings work for every row.
    static vex::VexApiStatus read(Sensor& s, Record& r) { return s.GetPhSettings(r); }
    static vex::VexApiStatus write(Sensor& s, const Record& r) { return s.UpdatePhSettings(r); }
};

struct LyrKind {
    using Sensor = vex::VexLyrSensor;
    using Record = dto::LyrSettingsDto;
    using Message = sspb::SensorSettingsLyr;
    static constexpr vex::SensorType kType = vex::SensorType::kLyr;
    // The log texts of this row say O2, while its classes and messages say Lyr.
    static constexpr const char* kReader = "GetO2SensorCurrentPersistedSetting";
    static constexpr const char* kTypeWord = "O2";
    static constexpr const char* kClassWord = "O2";
    static vex::VexApiStatus read(Sensor& s, Record& r) { return s.GetLyrSettings(r); }
    static vex::VexApiStatus write(Sensor& s, const Record& r) { return s.UpdateLyrSettings(r); }
};

struct CondKind {
    using Sensor = vex::VexConductivitySensor;
    using Record = dto::CondSettingsDto;
    using Message = sspb::SensorSettingsConductivity;
    static constexpr vex::SensorType kType = vex::SensorType::kConductivity;
    static constexpr const char* kReader = "GetConductivitySensorCurrentPersistedSetting";
    static constexpr const char* kTypeWord = "Conductivity";
    static constexpr const char* kClassWord = "Conductivity";
    static vex::VexApiStatus read(Sensor& s, Record& r) { return s.GetCondSettings(r); }
    static vex::VexApiStatus write(Sensor& s, const Record& r) { return s.UpdateCondSettings(r); }
};

struct OrpKind {
    using Sensor = vex::VexOrpSensor;
    using Record = dto::OrpSettingsDto;
    using Message = sspb::SensorSettingsOrp;
    static constexpr vex::SensorType kType = vex::SensorType::kOrp;
    static constexpr const char* kReader = "GetOrpSensorCurrentPersistedSetting";
    static constexpr const char* kTypeWord = "Orp";
    static constexpr const char* kClassWord = "Orp";
    static vex::VexApiStatus read(Sensor& s, Record& r) { return s.GetOrpSettings(r); }
    static vex::VexApiStatus write(Sensor& s, const Record& r) { return s.UpdateOrpSettings(r); }
};

struct TurbKind {
    using Sensor = vex::VexTurbiditySensor;
    using Record = dto::TurbSettingsDto;
    using Message = sspb::SensorSettingsTurbidity;
    static constexpr vex::SensorType kType = vex::SensorType::kTurbidity;
    static constexpr const char* kReader = "GetTurbiditySensorCurrentPersistedSetting";
    static constexpr const char* kTypeWord = "Turbidity";
    // Differs from kTypeWord: a wrong type is logged as "not Turbidity sensor!" and a failed cast
    // as "TurbSensor null!".
    static constexpr const char* kClassWord = "Turb";
    static vex::VexApiStatus read(Sensor& s, Record& r) { return s.GetTurbSettings(r); }
    static vex::VexApiStatus write(Sensor& s, const Record& r) { return s.UpdateTurbSettings(r); }
};

struct BodKind {
    using Sensor = vex::VexBodSensor;
    using Record = dto::BodSettingsDto;
    using Message = sspb::SensorSettingsBod;
    static constexpr vex::SensorType kType = vex::SensorType::kBod;
    static constexpr const char* kReader = "GetRalvikSensorCurrentPersistedSetting";
    static constexpr const char* kTypeWord = "BOD";
    // A failed cast is logged as "BodSensor null!", while a wrong type is logged with the
    // upper-case word.
    static constexpr const char* kClassWord = "Bod";
    static vex::VexApiStatus read(Sensor& s, Record& r) { return s.GetBodSettings(r); }
    static vex::VexApiStatus write(Sensor& s, const Record& r) { return s.UpdateBodSettings(r); }
};

// Calls f with the row of the payload's sensor_type; false when there is none.
template <typename F>
bool withKind(int sensorType, F&& f) {
    // The rows are empty types, passed only so that a generic f is instantiated for each of them.
    // true means that a row exists and f has run, not that f succeeded; the outcome is in the
    // response's status.
    switch (sensorType) {
        case smpb::TYPE_PH: f(PhKind{}); return true;
        case smpb::TYPE_LYR: f(LyrKind{}); return true;
        case smpb::TYPE_CONDUCTIVITY: f(CondKind{}); return true;
        case smpb::TYPE_TURBIDITY: f(TurbKind{}); return true;
        case smpb::TYPE_ORP: f(OrpKind{}); return true;
        case smpb::TYPE_RALVIX: f(BodKind{}); return true;
        default: return false;
    }
}

template <typename Message>
std::string settingsSensorId(const SensorSettingsManager::SensorSettingsPayload& payload) {
    // The id sits inside the packed message, so the message is unpacked with its concrete type
    // first. If the payload holds another message type, UnpackTo changes nothing and the id is
    // empty.
    Message message;
    payload.sensor_setting().UnpackTo(&message);
    return message.sensor_setting_info().unique_id();
}

}  // namespace

SensorSettingsManager::SensorSettingsManager(SettingsStorePtr s, CalibrationStorePtr c, SensorManagerPtr m)
    : settingsStore(std::move(s)), calibrationStore(std::move(c)), sensorManager(std::move(m)) {}

void SensorSettingsManager::AddAKnownSensor(const SensorSettingsPayload& payload, CreateUpateResponse& response) {
    logTrace("AddAKnownSensor");
    // The ids of the new item and its first version are made here, before the lock, so the mutex
    // is held only for the store call.
    const QUuid itemId = QUuid::createUuid();
    const QUuid versionId = QUuid::createUuid();
    std::lock_guard<std::mutex> guard(mutex);
    settingsStore->AddAKnownSensor(payload, &response, itemId, versionId);
}

void SensorSettingsManager::UpdateSensorSetting(const SensorSettingsPayload& payload, CreateUpateResponse& response) {
    logTrace("UpdateSensorSetting");
    // The guard lasts until the method returns and so covers the whole store call. The status in
    // the response is left to the store, as in the other calls that are passed on.
    std::lock_guard<std::mutex> guard(mutex);
    settingsStore->UpdateSensorSetting(payload, &response);
}

void SensorSettingsManager::GetSettingOfSpecificKnownSensor(const UniqueID& request, SensorSettingResponse& response) {
    logTrace("GetSettingOfSpecificKnownSensor");
    std::lock_guard<std::mutex> guard(mutex);
    settingsStore->GetSettingOfSpecificKnownSensor(request, &response);
}

void SensorSettingsManager::GetAllKnownSensors(UniqueIDListResponse& response) {
    logTrace("GetAllKnownSensors");
    std::lock_guard<std::mutex> guard(mutex);
    settingsStore->GetAllKnownSensors(&response);
}

void SensorSettingsManager::GetASpecificKnownSensor(const UniqueID& request, SensorSettingResponse& response) {
    logTrace("GetASpecificKnownSensor");
    std::lock_guard<std::mutex> guard(mutex);
    settingsStore->GetASpecificKnownSensor(request, &response);
}

void SensorSettingsManager::GetLatestCalibrationUuidFromKnownDeviceId(const UniqueID& request,
                                                                       UniqueIDResponse& response) {
    logTrace("GetLatestCalibrationUuidFromKnownDeviceId");
    std::lock_guard<std::mutex> guard(mutex);
    settingsStore->GetLatestCalibrationUuidFromKnownDeviceId(request, &response);
}

void SensorSettingsManager::UpdateCalibrationVersionUuidInDeviceSettingVersion(const CalibrationResult& request,
                                                                               RequestStatus& status) {
    logTrace("UpdateCalibrationVersionUuidInDeviceSettingVersion");
    // The result arrives in a bare status here, without a response message around it.
    std::lock_guard<std::mutex> guard(mutex);
    settingsStore->UpdateCalibrationVersionUuidInDeviceSettingVersion(request, &status);
}

void SensorSettingsManager::FilterCalibrationResult(const CalibrationResultFilters& request,
                                                    UniqueIDListResponse& response) {
    logTrace("FilterCalibrationResult");
    std::lock_guard<std::mutex> guard(mutex);
    settingsStore->FilterCalibrationResult(request, &response);
}

void SensorSettingsManager::GetASpecificCalibrationResult(const UniqueID& request, GenericResponse& response) {
    logTrace("GetASpecificCalibrationResult");
    std::lock_guard<std::mutex> guard(mutex);
    // The store fills a concrete CalibrationResult, because the generic response carries its data
    // in packed form.
    CalibrationResult result;
    calibrationStore->GetASpecificCalibrationResult(request, &result, response.mutable_status());
    // Packing happens whatever the status says, so data is also present after a failed lookup.
    // Callers have to go by the status.
    response.mutable_data()->PackFrom(result);
}

// Finds the sensor with this id and returns it as its concrete class, or null when it is missing,
// reports another type or is of another class. The status is set to failed in each case, also when
// a sensor is returned; the caller sets it to successful once its own work is done.
template <typename Sensor>
std::shared_ptr<Sensor> SensorSettingsManager::findSensor(const std::string& id, int typeCode,
                                                          const std::string& prefix, const std::string& typeWord,
                                                          const std::string& classWord, RequestStatus& status) const {
    // An empty prefix turns logging off. writeSettings uses this, so a failed lookup there shows
    // only in the status.
    const auto logIfNamed = [&](const std::string& text) {
        if (!prefix.empty()) logError(kPrefix + prefix + text);
    };
    // Set before the first check, so that each early return here and in the callers already
    // reports failure.
    status.set_successfull(false);
    const vex::SensorPtr sensor = sensorManager->GetSensor(id);
    if (!sensor) {
        logIfNamed(" GetSensors error!");
        return nullptr;
    }
    // Compares the reported type before the cast, so the log can tell a sensor of another kind
    // from one whose class does not fit its type.
    if (static_cast<int>(sensor->GetSensorType()) != typeCode) {
        logIfNamed(" not " + typeWord + " sensor!");
        return nullptr;
    }
    // The cast pointer shares ownership with the manager's pointer, so the sensor stays alive
    // while the caller works with it.
    auto typed = std::dynamic_pointer_cast<Sensor>(sensor);
    if (!typed) logIfNamed(" " + classWord + "Sensor null!");
    return typed;
}

// Reads the settings from the sensor itself, not from the store. The payload only serves to name
// the sensor; its other settings are ignored.
template <typename Kind>
void SensorSettingsManager::readSettings(const SensorSettingsPayload& payload, SensorSettingResponse& response) {
    const std::string id = settingsSensorId<typename Kind::Message>(payload);
    RequestStatus& status = *response.mutable_status();
    auto sensor = findSensor<typename Kind::Sensor>(id, static_cast<int>(Kind::kType), Kind::kReader,
                                                    Kind::kTypeWord, Kind::kClassWord, status);
    if (!sensor) return;
    typename Kind::Record record;
    // The record is converted and packed only after a successful read, so after a failure the
    // response carries no half-filled settings.
    if (Kind::read(*sensor, record) != vex::VexApiStatus::kSuccess) {
        logError(kPrefix + Kind::kReader + " error!");
        return;
    }
    response.mutable_sensor_setting_payload()->mutable_sensor_setting()->PackFrom(toMessage(record));
    status.set_successfull(true);
}

template <typename Kind>
void SensorSettingsManager::writeSettings(const SensorSettingsPayload& payload, CreateUpateResponse& response) {
    // Unpacked once and used twice: for the id of the sensor and as the source of the record to
    // write.
    typename Kind::Message message;
    payload.sensor_setting().UnpackTo(&message);
    RequestStatus& status = *response.mutable_status();
    auto sensor = findSensor<typename Kind::Sensor>(message.sensor_setting_info().unique_id(),
                                                    static_cast<int>(Kind::kType), "", "", "", status);
    if (!sensor) return;
    // The status takes the sensor's result directly. A refused write is not logged here, unlike a
    // failed read in readSettings.
    status.set_successfull(Kind::write(*sensor, toRecord(message)) == vex::VexApiStatus::kSuccess);
}

void SensorSettingsManager::GetSensorSettingsFromSensor(const SensorSettingsPayload& payload,
                                                        SensorSettingResponse& response) {
    // Held for the whole sensor read, so a slow sensor also delays the store requests that wait
    // for the same mutex.
    std::lock_guard<std::mutex> guard(mutex);
    const bool known = withKind(payload.sensor_type(), [&](auto kind) {
        // kind is taken by value, so decltype gives the plain row type that the template needs;
        // with a reference parameter, Kind::Message would not compile.
        readSettings<decltype(kind)>(payload, response);
    });
    // No row ran, so the response is still as the caller passed it in, and the log entry is the
    // only trace.
    if (!known) logError("GetSensorSettingsFromSensor::default sensor");
}

void SensorSettingsManager::UpdateSensorPersistentSetting(const SensorSettingsPayload& payload,
                                                          CreateUpateResponse& response) {
    logTrace("UpdateSensorPersistentSetting");
    // Same choice of row as for reading, but the payload's settings are now the data that goes to
    // the sensor.
    const bool known = withKind(payload.sensor_type(), [&](auto kind) {
        writeSettings<decltype(kind)>(payload, response);
    });
    if (!known) logError("UpdateSensorPersistentSetting::default sensor");
}

void SensorSettingsManager::GetLyrRuntimeSettings(const UniqueID& request, LyrRuntimeResponse& response) {
    RequestStatus& status = *response.mutable_status();
    auto sensor = findSensor<vex::VexLyrSensor>(request.uuid(), static_cast<int>(vex::SensorType::kLyr),
                                                "GetLyrRuntimeSettings", "O2", "O2", status);
    if (!sensor) return;
    // The sensor fills the response's own message, without a record in between. That part of the
    // response therefore exists even after a failed fetch, and only the status tells whether it
    // counts.
    if (sensor->FetchLyrRuntimeSettings(*response.mutable_lyr_runtime_settings()) != vex::VexApiStatus::kSuccess) {
        logError(kPrefix + "GetLyrRuntimeSettings FetchLyrRuntimeSettings error!");
        return;
    }
    status.set_successfull(true);
}

void SensorSettingsManager::SetLyrRuntimeSettings(const LyrRuntimeUpdate& request, RequestStatus& status) {
    // findSensor marks the caller's status as failed first, so the returns below need not set it.
    auto sensor = findSensor<vex::VexLyrSensor>(request.sensor_id().uuid(), static_cast<int>(vex::SensorType::kLyr),
                                                "SetLyrRuntimeSettings", "O2", "O2", status);
    if (!sensor) return;
    if (sensor->SetLyrRuntimeSettings(request.lyr_runtime_settings()) != vex::VexApiStatus::kSuccess) {
        logError(kPrefix + "SetLyrRuntimeSettings error!");
        return;
    }
    // Reached only after the sensor has accepted the settings.
    status.set_successfull(true);
}

void SensorSettingsManager::GetBodRuntimeSettings(const UniqueID& request, BodRuntimeResponse& response) {
    RequestStatus& status = *response.mutable_status();
    auto sensor = findSensor<vex::VexBodSensor>(request.uuid(), static_cast<int>(vex::SensorType::kBod),
                                                "GetBodRuntimeSettings", "BOD", "Bod", status);
    if (!sensor) return;
    // Unlike the O2 runtime settings, these pass through a record that is copied field by field,
    // so a new field has to be added here and in SetBodRuntimeSettings.
    dto::BodRuntimeSettingsDto record;
    if (sensor->FetchBodRuntimeSettings(record) != vex::VexApiStatus::kSuccess) {
        logError(kPrefix + "GetBodRuntimeSettings FetchBodRuntimeSettings error!");
        return;
    }
    auto* settings = response.mutable_bod_runtime_settings();
    settings->set_cap_name(record.capName);
    settings->set_cap_serial(record.capSerial);
    // The last three fields are optional. One without a value is not set in the message, so the
    // receiver can tell a missing value from an empty or zero one.
    if (record.capCoeffs) settings->set_cap_coeffs(*record.capCoeffs);
    if (record.salinityProvidingSensor) settings->set_salinity_providing_sensor(*record.salinityProvidingSensor);
    if (record.salinityAdjustmentState) settings->set_salinity_adjustment_state(*record.salinityAdjustmentState);
    status.set_successfull(true);
}

void SensorSettingsManager::SetBodRuntimeSettings(const BodRuntimeUpdate& request, RequestStatus& status) {
    auto sensor = findSensor<vex::VexBodSensor>(request.sensor_id().uuid(), static_cast<int>(vex::SensorType::kBod),
                                                "SetBodRuntimeSettings", "BOD", "Bod", status);
    if (!sensor) return;
    const auto& settings = request.bod_runtime_settings();
    dto::BodRuntimeSettingsDto record;
    // The cap name and serial are copied without a presence test, so a request that leaves them
    // out writes their default values into the record.
    record.capName = settings.cap_name();
    record.capSerial = settings.cap_serial();
    // The reverse of the optional fields in GetBodRuntimeSettings: a field missing in the request
    // is not assigned, so the record does not pass on a default as if it had been sent.
    if (settings.has_cap_coeffs()) record.capCoeffs = settings.cap_coeffs();
    if (settings.has_salinity_providing_sensor()) record.salinityProvidingSensor = settings.salinity_providing_sensor();
    if (settings.has_salinity_adjustment_state()) record.salinityAdjustmentState = settings.salinity_adjustment_state();
    // The record goes to the sensor in one call, after all fields are in place.
    if (sensor->SetBodRuntimeSettings(record) != vex::VexApiStatus::kSuccess) {
        logError(kPrefix + "SetBodRuntimeSettings error!");
        return;
    }
    status.set_successfull(true);
}

}  // namespace korvane::sensorsettings
