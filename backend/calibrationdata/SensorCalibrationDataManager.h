#pragma once

#include "sensors/VexSensorManager.h"

#include "korvane_datastructures_bodcalibration.pb.h"
#include "korvane_datastructures_calibration.pb.h"
#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_measurement.pb.h"
#include "korvane_datastructures_o2calibration.pb.h"
#include "korvane_datastructures_sensorsettings.pb.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace korvane::dblayer {
class DbCalibrationManagement;
}
namespace korvane::usermanagement {
class ActingUserCheck;
}

namespace korvane::sensor {

// The calibrations of digital sensors: what each sensor keeps (read over the sensor manager)
// merged with the stored calibration results, and the writes: default calibrations put into
// turbidity, oxygen and BOD sensors, oxygen (also turbidity and BOD) results stored as new
// items or versions. Every operation reports through its reply and throws nothing of its own.
// Threads. The measurement results service calls it from the gRPC pool. Ownership: the sensor
// manager, the store and the acting-user check are shared; the result readers are copied in.
// Locks: mutex serialises the current-calibration reads, the histories of pH, conductivity and
// turbidity and the stored result writes; the lists, the oxygen and BOD histories and the resets
// run without it. No other lock of this object is taken under it.
class SensorCalibrationDataManager {
public:
    using SensorManagerPtr = std::shared_ptr<core::lib::measurement::vex::VexSensorManager>;
    using CalibrationStorePtr = std::shared_ptr<dblayer::DbCalibrationManagement>;
    using ActingUserPtr = std::shared_ptr<const usermanagement::ActingUserCheck>;
    using UniqueID = proto::korvane::ds::common::UniqueID;
    using UniqueIDResponse = proto::korvane::ds::common::UniqueIDResponse;
    using UniqueIDListResponse = proto::korvane::ds::common::UniqueIDListResponse;
    using GenericResponse = proto::korvane::ds::common::GenericResponse;
    using GenericResponses = proto::korvane::ds::common::GenericResponses;
    using SensorSettingsPayload = proto::korvane::ds::sensorsetting::SensorSettingsPayload;
    using CalibrationResultFilters = proto::korvane::ds::measurement::CalibrationResultFilters;
    using CalibrationResult = proto::korvane::ds::calibration::CalibrationResult;
    using O2CalibrationResultResponse = proto::korvane::ds::o2cal::O2CalibrationResultResponse;
    using BodCalibrationResultResponse = proto::korvane::ds::bodcal::BodCalibrationResultResponse;
    // One stored calibration result by its id: data holds the CalibrationResult, the status
    // tells whether it was read. The pH, conductivity and oxygen calibration managers each
    // offer one (GetASpecificCalibrationResult, GetASpecificO2CalibrationResult).
    using StoredResultReader = std::function<void(const UniqueID&, GenericResponse&)>;

    // How a turbidity factory reset waits for its sensor.
    struct TurbResetTiming {
        int64_t timeoutMs = 70000;
        int64_t pollMs = 1000;
    };

    SensorCalibrationDataManager(SensorManagerPtr sensorManager, CalibrationStorePtr calibrationStore,
                                 StoredResultReader phResults, StoredResultReader condResults,
                                 StoredResultReader o2Results, ActingUserPtr actingUser);

    // A reader straight from the calibration results store, for a manager that is not there.
    static StoredResultReader storeReader(CalibrationStorePtr store);

    // Called with the sensor id after AddNewO2CalibrationResult stored a result.
    std::function<void(const std::string&)> onCalibrationStored;

    // The listed sensor when it is of the class of the type code (1, 2, 3, 5, 6); else empty.
    core::lib::measurement::vex::SensorPtr CheckSensorAvailabilityFactoryInterface(const std::string& id,
                                                                                   int typeCode) const;

    // The calibration ids the sensor keeps, its current one first.
    void FetchpHCalibrationList(const UniqueID& request, UniqueIDListResponse& response);
    void FetchO2CalibrationList(const UniqueID& request, UniqueIDListResponse& response);
    void FetchCondCalibrationList(const UniqueID& request, UniqueIDListResponse& response);
    void FetchTurbCalibrationList(const UniqueID& request, UniqueIDListResponse& response);
    void FetchBODCalibrationList(const UniqueID& request, UniqueIDListResponse& response);

    void GetCalibrationUUIDFromSensorInternalId(const UniqueID& request, UniqueIDResponse& response);
    void GetInitialHMKCalibrationData(const UniqueID& request, GenericResponse& response);
    // The sensor's current calibration as its type's result message: the stored result that
    // carries its id, else what the sensor keeps of it.
    void GetSensorCalibrationData(const SensorSettingsPayload& payload, GenericResponse& response);

    // The first number_of_records calibrations of the sensor's list, each from the store when a
    // stored result carries its id, else from the sensor; a failing entry ends the list.
    void GetpHSensorCalibrationFilterData(const CalibrationResultFilters& request, GenericResponses& response);
    void GetO2SensorCalibrationFilterData(const CalibrationResultFilters& request, GenericResponses& response);
    void GetCondSensorCalibrationFilterData(const CalibrationResultFilters& request, GenericResponses& response);
    void GetTurbSensorCalibrationFilterData(const CalibrationResultFilters& request, GenericResponses& response);
    void GetBODSensorCalibrationFilterData(const CalibrationResultFilters& request, GenericResponses& response);

    // Factory calibration of a turbidity sensor, waiting until it is idle again.
    bool ResetToDefaultTurbCalibration(const std::string& sensorId, const std::string& userName,
                                       std::string& errorText);
    // Default calibration of an oxygen sensor with its own cap (ResetToDefaultO2CalibrationResult).
    void FetchLyrRuntimeSettings(const CalibrationResult& request, O2CalibrationResultResponse& response);
    void ResetToDefaultBODCalibrationResult(const CalibrationResult& request, BodCalibrationResultResponse& response);
    void AddNewO2CalibrationResult(const CalibrationResult& request, O2CalibrationResultResponse& response);
    void UpdateO2CalibrationResult(const CalibrationResult& request, O2CalibrationResultResponse& response);

    void setTurbResetTiming(TurbResetTiming timing) { turbResetTiming = timing; }

private:
    template <typename Kind>
    std::shared_ptr<typename Kind::Sensor> findSensor(const std::string& id) const;
    template <typename Kind>
    void fetchList(const std::string& operation, const UniqueID& request, UniqueIDListResponse& response);
    template <typename Kind>
    void history(const CalibrationResultFilters& request, GenericResponses& response);
    template <typename Kind>
    void currentCalibration(const std::string& sensorId, GenericResponse& response);
    // The calibration of the sensor's id calId: the stored result that carries the id (whole,
    // as the calibration stored it), else the sensor's record as a list entry or as the current
    // calibration. False, logged under `operation`, when neither can be read.
    template <typename Kind>
    bool calibrationRecord(typename Kind::Sensor& sensor, const std::string& calId, bool listEntry,
                           const char* operation, google::protobuf::Any& record);
    const StoredResultReader& readerFor(int typeCode) const;
    void storeResult(const CalibrationResult& request, bool newItem, O2CalibrationResultResponse& response);

    const SensorManagerPtr sensorManager;
    const CalibrationStorePtr calibrationStore;
    const StoredResultReader phResults;
    const StoredResultReader condResults;
    const StoredResultReader o2Results;
    const ActingUserPtr actingUser;
    std::mutex mutex;
    TurbResetTiming turbResetTiming;
};

}  // namespace korvane::sensor
