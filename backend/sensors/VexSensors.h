#pragma once

#include "sensors/SensorConversions.h"

#include "sensorclient/IVexSensorManagerApiClient.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <shared_mutex>
#include <string>
#include <vector>

// The backend's handle on one sensor the sensor manager lists: its live data and availability,
// and one operation per route of its type. Operations return the client's status unchanged.
namespace korvane::core::lib::measurement::vex {

using ApiClientPtr = std::shared_ptr<korvane::tessaro::vex::IVexSensorManagerApiClient>;

// A quantity its user reads from a live record: parameter, mode and unit (an empty unit: any).
// The empty quantity stands for the one the record shows: the mode its measurement mode names.
struct LiveQuantity {
    std::string parameter, mode, unit;
};
inline const LiveQuantity kShownQuantity{};

// VexApiStatus as the messages' InterfaceStatusCode, and back.
vexpb::InterfaceStatusCode toInterfaceStatusCode(VexApiStatus status);
VexApiStatus fromInterfaceStatusCode(int code);

// Threads. The sensor-list poll thread refreshes the live data; gRPC handlers, the event thread
// and the calibration tasks read it and call the routes from any thread. The live record is
// shared out as an immutable copy, so a reader keeps it as long as it likes; the lock guards
// only the pointer's swap (shared for reads), and no other lock is taken under it. The API
// client is shared with the sensor manager object and every sensor of its list.
class VexBaseSensor {
public:
    VexBaseSensor(ApiClientPtr client, const std::string& id, SensorType type);
    virtual ~VexBaseSensor() = default;

    // Reads the live data; a failure keeps the previous record and marks the sensor not available.
    // The record's read time is then on this host's clock (0 where the answer gives none it can
    // carry over: no read time, no answer time, a read time after the answer).
    virtual VexApiStatus refreshLiveData();
    virtual VexApiStatus FetchCalibrationList(dto::CalibrationListDto& out);

    std::shared_ptr<const dto::LiveDataDto> GetLiveData() const;
    // The backend's one check of a sensor value before it is used as measured (by a stability
    // read, a calibration step): the live record when the sensor is available and the sensor
    // manager read the record after lastTakenAtMs (the read time of the record this user took
    // last, 0 for none) and no longer ago than the limit, and every quantity its user reads
    // (used) and the temperature the record carries are numbers; lastTakenAtMs then becomes its
    // read time. Otherwise null, and *why (when given) says why not.
    std::shared_ptr<const dto::LiveDataDto> TakeCurrentLiveData(int64_t& lastTakenAtMs, std::string* why = nullptr,
                                                                const std::vector<LiveQuantity>& used = {
                                                                    kShownQuantity}) const;
    vexpb::SensorLiveData GetSensorLiveData() const;
    const std::string& GetId() const { return id; }
    SensorType GetSensorType() const { return type; }
    int GetAvailability() const { return availability.load(); }
    void SetAvailability(int code);
    void SetLiveData(std::shared_ptr<const dto::LiveDataDto> data);

protected:
    const ApiClientPtr client;

private:
    const std::string id;
    const SensorType type;
    mutable std::shared_mutex lock;
    std::atomic<int> availability{kNotAvailable};
    std::shared_ptr<const dto::LiveDataDto> liveData;
};

using SensorPtr = std::shared_ptr<VexBaseSensor>;

class VexpHSensor : public VexBaseSensor {
public:
    VexpHSensor(ApiClientPtr client, const std::string& id) : VexBaseSensor(std::move(client), id, SensorType::kPh) {}
    VexApiStatus SetpHCalibrationDetails(const dto::PhCalibrationDetailsDto& details,
                            tessaro::vex::Deadline deadline = std::nullopt);
    VexApiStatus GetPhSettings(dto::PhSettingsDto& settings);
    VexApiStatus UpdatePhSettings(const dto::PhSettingsDto& settings);
    VexApiStatus FetchPhCalibrationDetails(const std::string& calId, dto::PhCalibrationDetailsDto& details);
    VexApiStatus FetchInitialHmkCalibration(std::string& body);
};

class VexLyrSensor : public VexBaseSensor {
public:
    VexLyrSensor(ApiClientPtr client, const std::string& id) : VexBaseSensor(std::move(client), id, SensorType::kLyr) {}
    VexApiStatus FetchLyrRuntimeSettings(dto::LyrRuntimeSettingsDto& settings);
    VexApiStatus FetchLyrRuntimeSettings(vexpb::LyrSensorRuntimeSettings& settings);
    VexApiStatus SetLyrRuntimeSettings(const dto::LyrRuntimeSettingsDto& settings);
    VexApiStatus SetLyrRuntimeSettings(const vexpb::LyrSensorRuntimeSettings& settings);
    VexApiStatus FetchLyrCalibrationDetails(const std::string& calId, dto::LyrCalibrationDetailsDto& details);
    VexApiStatus SetLyrCalibrationDetails(const dto::LyrCalibrationDetailsDto& details,
                            tessaro::vex::Deadline deadline = std::nullopt);
    VexApiStatus GetLyrSettings(dto::LyrSettingsDto& settings);
    VexApiStatus UpdateLyrSettings(const dto::LyrSettingsDto& settings);
};

class VexConductivitySensor : public VexBaseSensor {
public:
    VexConductivitySensor(ApiClientPtr client, const std::string& id)
        : VexBaseSensor(std::move(client), id, SensorType::kConductivity) {}
    VexApiStatus FetchCondSensorCalibrationDetails(const std::string& calId, dto::CondCalibrationDetailsDto& details);
    VexApiStatus SetCondSensorCalibrationDetails(const dto::CondCalibrationDetailsDto& details,
                            tessaro::vex::Deadline deadline = std::nullopt);
    VexApiStatus GetCondSettings(dto::CondSettingsDto& settings);
    VexApiStatus UpdateCondSettings(const dto::CondSettingsDto& settings);
};

class VexOrpSensor : public VexBaseSensor {
public:
    VexOrpSensor(ApiClientPtr client, const std::string& id) : VexBaseSensor(std::move(client), id, SensorType::kOrp) {}
    VexApiStatus GetOrpSettings(dto::OrpSettingsDto& settings);
    VexApiStatus UpdateOrpSettings(const dto::OrpSettingsDto& settings);
};

class VexTurbiditySensor : public VexBaseSensor {
public:
    VexTurbiditySensor(ApiClientPtr client, const std::string& id)
        : VexBaseSensor(std::move(client), id, SensorType::kTurbidity) {}
    VexApiStatus GetTurbSettings(dto::TurbSettingsDto& settings);
    VexApiStatus UpdateTurbSettings(const dto::TurbSettingsDto& settings);
    VexApiStatus FetchTurbiditySensorCalibrationStatus(dto::TurbCalibStatusDto& status) const;
    VexApiStatus TurbiditySensorDoCalibrationPoint(dto::TurbCalibPointDto& point) const;
    VexApiStatus CancelTurbiditySensorCalibration() const;
    VexApiStatus FetchTurbiditySensorCalibrationDetails(const std::string& calId, dto::TurbCalibrationDetailsDto& details);
    VexApiStatus SetTurbiditySensorCalibrationDetails(const dto::TurbCalibrationDetailsDto& details,
                            tessaro::vex::Deadline deadline = std::nullopt) const;
    // 0 idle, 1 calibration error (errorText filled), 2 status read failed (*apiStatus), 3 time-out, 4 cancelled.
    int WaitForCalibrationIdle(int64_t timeoutMs, int64_t pollMs, const std::function<bool()>& cancel,
                               std::string& errorText, VexApiStatus* apiStatus) const;
};

class VexBodSensor : public VexBaseSensor {
public:
    VexBodSensor(ApiClientPtr client, const std::string& id) : VexBaseSensor(std::move(client), id, SensorType::kBod) {}
    VexApiStatus FetchBodRuntimeSettings(dto::BodRuntimeSettingsDto& settings) const;
    VexApiStatus SetBodRuntimeSettings(const dto::BodRuntimeSettingsDto& settings) const;
    VexApiStatus FetchBodCalibrationDetails(const std::string& calId, dto::BodCalibrationDetailsDto& details) const;
    VexApiStatus SetBodSensorCalibrationDetails(const dto::BodCalibrationDetailsDto& details,
                            tessaro::vex::Deadline deadline = std::nullopt) const;
    VexApiStatus GetBodSettings(dto::BodSettingsDto& settings) const;
    VexApiStatus UpdateBodSettings(const dto::BodSettingsDto& settings) const;
    VexApiStatus GetBodCalibrationStatus(dto::BodCalibStatusDto& status) const;
    VexApiStatus BodDoCalPoint(int calPoint, double standardValue) const;
    VexApiStatus BodDoCancel() const;
    VexApiStatus StartBodAutoRead() const;
    VexApiStatus GetBodAutoReadState(bool& done) const;
    // Partial pressure in mbar and temperature in °C of the finished AutoRead.
    VexApiStatus GetBodAutoReadResult(double& oxygenPartialPressure, double& temperature) const;
    VexApiStatus CancelBodAutoRead() const;
};

// The value of the first mode with this name and unit of the first parameters so named; NaN when none.
double findModeValue(const dto::LiveDataDto& live, const std::string& parameter, const std::string& mode,
                     const std::string& unit);

}  // namespace korvane::core::lib::measurement::vex
