/*
 * Declares the calls through which the backend reads and writes the sensor manager's data, as an
 * abstract class that callers can use without knowing the implementation. Fetch calls fill an
 * object the caller passes in, Post calls send one or just name a sensor, and the return value
 * tells how the exchange went. Most operations report a VexApiStatus, while the wireless group and
 * the auto-read state at the end return a bool. Calls give their result on return, so a Shutdown
 * that ends a running one comes from another thread, and an implementation must allow for that.
 */
#pragma once

#include "sensorclient/RestClient.h"
#include "sensorclient/VexApiStatus.h"

#include "dto/CalibrationRecords.h"
#include "dto/RuntimeRecords.h"
#include "dto/SettingsRecords.h"

#include "korvane_datastructures_wireless_sensors.pb.h"

#include <chrono>
#include <optional>
#include <string>

namespace korvane::tessaro::vex {

using core::lib::measurement::vex::VexApiStatus;
namespace wireless = proto::korvane::ds::wireless;

// The sensor manager's HTTP API, one operation per call; the order is part of the interface.
// A calibration record write may name its caller's deadline: the exchange ends by it, and the
// sensor manager does not apply the record after it.
class IVexSensorManagerApiClient {
public:
    using Id = const std::string&;

    // Lets an implementation be destroyed through a pointer to this interface.
    virtual ~IVexSensorManagerApiClient() = default;

    virtual void SetBaseUrl(const std::string& url) = 0;
    // For the backend's stop: every call, running or to come, ends within the grace; later ones
    // fail at once as not answered.
    virtual void Shutdown(std::chrono::milliseconds grace) = 0;
    virtual VexApiStatus FetchSensorList(dto::SensorListDto& out) = 0;
    // Nothing here promises what out holds after a failed call, so check the returned status
    // before using it.
    virtual VexApiStatus FetchLiveData(Id id, dto::LiveDataDto& out) = 0;
    virtual VexApiStatus FetchCalibrationList(Id id, dto::CalibrationListDto& out) = 0;
    virtual VexApiStatus FetchAirPressure(dto::AirPressureDto& out) = 0;
    // Runtime settings and settings are separate records with their own DTO types; writing one
    // does not carry the fields of the other.
    virtual VexApiStatus FetchLyrRuntimeSettings(Id id, dto::LyrRuntimeSettingsDto& out) = 0;
    virtual VexApiStatus PostLyrRuntimeSettings(Id id, const dto::LyrRuntimeSettingsDto& in) = 0;
    // Both ids have the same type, so swapping the sensor and the calibration compiles without a
    // warning. The sensor comes first.
    virtual VexApiStatus FetchLyrCalibrationDetails(Id id, Id calId, dto::LyrCalibrationDetailsDto& out) = 0;
    // Left out, the deadline is nullopt and the caller sets no limit of its own. Default arguments
    // of a virtual method follow the static type of the object, so an override should repeat the
    // same default.
    virtual VexApiStatus PostLyrCalibrationDetails(Id id, const dto::LyrCalibrationDetailsDto& in,
                                                    Deadline deadline = std::nullopt) = 0;
    virtual VexApiStatus FetchLyrSettings(Id id, dto::LyrSettingsDto& out) = 0;
    virtual VexApiStatus PostLyrSettings(Id id, const dto::LyrSettingsDto& in) = 0;
    virtual VexApiStatus FetchPhCalibrationDetails(Id id, Id calId, dto::PhCalibrationDetailsDto& out) = 0;
    // The result is a plain string here, not a DTO.
    virtual VexApiStatus FetchPhInitialHmkCalibration(Id id, std::string& out) = 0;
    virtual VexApiStatus PostPhCalibrationDetails(Id id, const dto::PhCalibrationDetailsDto& in,
                                                    Deadline deadline = std::nullopt) = 0;
    virtual VexApiStatus FetchPhSettings(Id id, dto::PhSettingsDto& out) = 0;
    virtual VexApiStatus PostPhSettings(Id id, const dto::PhSettingsDto& in) = 0;
    virtual VexApiStatus FetchCondCalibrationDetails(Id id, Id calId, dto::CondCalibrationDetailsDto& out) = 0;
    virtual VexApiStatus PostCondCalibrationDetails(Id id, const dto::CondCalibrationDetailsDto& in,
                                                    Deadline deadline = std::nullopt) = 0;
    virtual VexApiStatus FetchCondSettings(Id id, dto::CondSettingsDto& out) = 0;
    virtual VexApiStatus PostCondSettings(Id id, const dto::CondSettingsDto& in) = 0;
    // For this sensor type the interface has settings only, with no calibration operations.
    virtual VexApiStatus FetchOrpSettings(Id id, dto::OrpSettingsDto& out) = 0;
    virtual VexApiStatus PostOrpSettings(Id id, const dto::OrpSettingsDto& in) = 0;
    virtual VexApiStatus FetchTurbSettings(Id id, dto::TurbSettingsDto& out) = 0;
    virtual VexApiStatus PostTurbSettings(Id id, const dto::TurbSettingsDto& in) = 0;
    virtual VexApiStatus FetchTurbCalibrationStatus(Id id, dto::TurbCalibStatusDto& out) = 0;
    // A calibration point takes no deadline, unlike the finished record written by
    // PostTurbCalibrationDetails.
    virtual VexApiStatus PostTurbCalibrationPoint(Id id, const dto::TurbCalibPointDto& in) = 0;
    // Just the sensor is named, so a caller cannot choose between several runs on one sensor.
    virtual VexApiStatus PostTurbCalibrationCancel(Id id) = 0;
    virtual VexApiStatus FetchTurbCalibrationDetails(Id id, Id calId, dto::TurbCalibrationDetailsDto& out) = 0;
    virtual VexApiStatus PostTurbCalibrationDetails(Id id, const dto::TurbCalibrationDetailsDto& in,
                                                    Deadline deadline = std::nullopt) = 0;
    virtual VexApiStatus FetchBodRuntimeSettings(Id id, dto::BodRuntimeSettingsDto& out) = 0;
    virtual VexApiStatus PostBodRuntimeSettings(Id id, const dto::BodRuntimeSettingsDto& in) = 0;
    virtual VexApiStatus FetchBodCalibrationStatus(Id id, dto::BodCalibStatusDto& out) = 0;
    virtual VexApiStatus PostBodCalibrationPoint(Id id, const dto::BodCalibPointDto& in) = 0;
    virtual VexApiStatus PostBodCalibrationCancel(Id id) = 0;
    virtual VexApiStatus FetchBodCalibrationDetails(Id id, Id calId, dto::BodCalibrationDetailsDto& out) = 0;
    virtual VexApiStatus PostBodCalibrationDetails(Id id, const dto::BodCalibrationDetailsDto& in,
                                                    Deadline deadline = std::nullopt) = 0;
    virtual VexApiStatus FetchBodSettings(Id id, dto::BodSettingsDto& out) = 0;
    virtual VexApiStatus PostBodSettings(Id id, const dto::BodSettingsDto& in) = 0;
    // Starting returns a status and no handle. Progress, result and cancelling are separate calls
    // that find the reading by the sensor id, and the result has the same type as live data.
    virtual VexApiStatus PostBodAutoReadStart(Id id) = 0;
    virtual VexApiStatus FetchBodAutoReadStatus(Id id, dto::BodAutoReadStatusDto& out) = 0;
    virtual VexApiStatus FetchBodAutoReadResult(Id id, dto::LiveDataDto& out) = 0;
    virtual VexApiStatus PostBodAutoReadCancel(Id id) = 0;
    // The default values take no sensor id, so they cannot be set for a single sensor through this
    // call.
    virtual VexApiStatus PostCalculationDefaultValues(const dto::CalculationDefaultValuesDto& in) = 0;
    virtual VexApiStatus FetchCalculationDefaultValues(dto::CalculationDefaultValuesDto& out) = 0;
    // From here on a bool replaces the status, so the return value tells that a call failed but
    // not why.
    virtual bool ScanWirelessSensors(wireless::ScanWirelessSensorsResponse& reply) = 0;
    virtual bool FetchWirelessSensors(wireless::AvailableWirelessSensorsResponse& reply) = 0;
    virtual bool ConnectWirelessSensors(const wireless::WirelessSensorsConnectionRequest& request,
                                        wireless::WirelessSensorConnectionResponse& reply) = 0;
    virtual bool DisconnectWirelessSensor(const wireless::WirelessSensorDisconnectRequest& request,
                                          wireless::WirelessSensorConnectionResponse& reply) = 0;
    // resetRequest has three states: nullopt, true and false. A plain false converts to a value
    // that is present, which is not the same as passing nullopt, and with no default the caller
    // has to choose.
    virtual bool PostAutoReadState(Id id, bool active, std::optional<bool> resetRequest) = 0;
};

}  // namespace korvane::tessaro::vex
