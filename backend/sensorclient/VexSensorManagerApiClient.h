/*
 * Turns each operation of the sensor manager interface into an HTTP request through the single
 * RestClient member. Paths for one sensor are built by sensorPath, which encodes the id so that it
 * cannot change the shape of the path. Fetches fill a caller-owned record and posts send one, both
 * reporting a VexApiStatus. The wireless calls and PostAutoReadState return a bool instead, and
 * the wireless ones also put details of the outcome into the reply message.
 */
#pragma once

#include "sensorclient/IVexSensorManagerApiClient.h"
#include "sensorclient/RestClient.h"

namespace korvane::tessaro::vex {

// The client of the sensor manager's HTTP API: one request per operation, each bounded by the
// time-out as a whole; HTTP and transport failures become result codes, never exceptions.
class VexSensorManagerApiClient : public IVexSensorManagerApiClient {
public:
    // Throws Poco::SyntaxException for a base URL that is not a URI.
    VexSensorManagerApiClient(const std::string& baseUrl, int32_t timeoutMs);

    void SetBaseUrl(const std::string& url) override;
    void Shutdown(std::chrono::milliseconds grace) override;
    // A 200 is not enough for success here: the body must also be a JSON object, so an empty body
    // or "[]" gives kFailed. 404 maps to kSensorNotFound, 418 to kInvalidSensorType, 400 to
    // kInvalidData, and no connection to kCommunicationError.
    VexApiStatus FetchSensorList(dto::SensorListDto& out) override;
    VexApiStatus FetchLiveData(Id id, dto::LiveDataDto& out) override;
    VexApiStatus FetchCalibrationList(Id id, dto::CalibrationListDto& out) override;
    // Concerns the environment, not one sensor, hence no id.
    VexApiStatus FetchAirPressure(dto::AirPressureDto& out) override;
    VexApiStatus FetchLyrRuntimeSettings(Id id, dto::LyrRuntimeSettingsDto& out) override;
    // A record with nothing set is still sent as a full envelope, with "payload":{}.
    VexApiStatus PostLyrRuntimeSettings(Id id, const dto::LyrRuntimeSettingsDto& in) override;
    // calId becomes a path segment of its own, encoded like the sensor id: "c/1" would travel as
    // "c%2F1".
    VexApiStatus FetchLyrCalibrationDetails(Id id, Id calId, dto::LyrCalibrationDetailsDto& out) override;
    // Only the posts of calibration details accept a deadline. C++ picks a default argument by the
    // static type of the calling expression, so keep this default equal to the interface's, or
    // calls through the two types would differ.
    VexApiStatus PostLyrCalibrationDetails(Id id, const dto::LyrCalibrationDetailsDto& in,
                                            Deadline deadline = std::nullopt) override;
    VexApiStatus FetchLyrSettings(Id id, dto::LyrSettingsDto& out) override;
    VexApiStatus PostLyrSettings(Id id, const dto::LyrSettingsDto& in) override;
    VexApiStatus FetchPhCalibrationDetails(Id id, Id calId, dto::PhCalibrationDetailsDto& out) override;
    // Hands over the body as raw text without requiring valid JSON. On a 404 the text in out stays
    // as it was, unlike with FetchLiveDataText.
    VexApiStatus FetchPhInitialHmkCalibration(Id id, std::string& out) override;
    VexApiStatus PostPhCalibrationDetails(Id id, const dto::PhCalibrationDetailsDto& in,
                                            Deadline deadline = std::nullopt) override;
    VexApiStatus FetchPhSettings(Id id, dto::PhSettingsDto& out) override;
    VexApiStatus PostPhSettings(Id id, const dto::PhSettingsDto& in) override;
    VexApiStatus FetchCondCalibrationDetails(Id id, Id calId, dto::CondCalibrationDetailsDto& out) override;
    VexApiStatus PostCondCalibrationDetails(Id id, const dto::CondCalibrationDetailsDto& in,
                                            Deadline deadline = std::nullopt) override;
    VexApiStatus FetchCondSettings(Id id, dto::CondSettingsDto& out) override;
    VexApiStatus PostCondSettings(Id id, const dto::CondSettingsDto& in) override;
    VexApiStatus FetchOrpSettings(Id id, dto::OrpSettingsDto& out) override;
    VexApiStatus PostOrpSettings(Id id, const dto::OrpSettingsDto& in) override;
    VexApiStatus FetchTurbSettings(Id id, dto::TurbSettingsDto& out) override;
    VexApiStatus PostTurbSettings(Id id, const dto::TurbSettingsDto& in) override;
    VexApiStatus FetchTurbCalibrationStatus(Id id, dto::TurbCalibStatusDto& out) override;
    VexApiStatus PostTurbCalibrationPoint(Id id, const dto::TurbCalibPointDto& in) override;
    // Sends a POST without a body, and a 2xx status alone decides success.
    VexApiStatus PostTurbCalibrationCancel(Id id) override;
    VexApiStatus FetchTurbCalibrationDetails(Id id, Id calId, dto::TurbCalibrationDetailsDto& out) override;
    VexApiStatus PostTurbCalibrationDetails(Id id, const dto::TurbCalibrationDetailsDto& in,
                                            Deadline deadline = std::nullopt) override;
    VexApiStatus FetchBodRuntimeSettings(Id id, dto::BodRuntimeSettingsDto& out) override;
    VexApiStatus PostBodRuntimeSettings(Id id, const dto::BodRuntimeSettingsDto& in) override;
    VexApiStatus FetchBodCalibrationStatus(Id id, dto::BodCalibStatusDto& out) override;
    VexApiStatus PostBodCalibrationPoint(Id id, const dto::BodCalibPointDto& in) override;
    VexApiStatus PostBodCalibrationCancel(Id id) override;
    VexApiStatus FetchBodCalibrationDetails(Id id, Id calId, dto::BodCalibrationDetailsDto& out) override;
    VexApiStatus PostBodCalibrationDetails(Id id, const dto::BodCalibrationDetailsDto& in,
                                            Deadline deadline = std::nullopt) override;
    VexApiStatus FetchBodSettings(Id id, dto::BodSettingsDto& out) override;
    VexApiStatus PostBodSettings(Id id, const dto::BodSettingsDto& in) override;
    VexApiStatus PostBodAutoReadStart(Id id) override;
    VexApiStatus FetchBodAutoReadStatus(Id id, dto::BodAutoReadStatusDto& out) override;
    // The result arrives in the same record type as FetchLiveData, though from a different path.
    VexApiStatus FetchBodAutoReadResult(Id id, dto::LiveDataDto& out) override;
    VexApiStatus PostBodAutoReadCancel(Id id) override;
    VexApiStatus PostCalculationDefaultValues(const dto::CalculationDefaultValuesDto& in) override;
    VexApiStatus FetchCalculationDefaultValues(dto::CalculationDefaultValuesDto& out) override;
    // False can also mean that a 200 came with an unreadable body; request_status in the reply
    // then still reports success.
    bool ScanWirelessSensors(wireless::ScanWirelessSensorsResponse& reply) override;
    bool FetchWirelessSensors(wireless::AvailableWirelessSensorsResponse& reply) override;
    // True does not mean connected: a 404 also returns true, with the reason in reply.status().
    bool ConnectWirelessSensors(const wireless::WirelessSensorsConnectionRequest& request,
                                        wireless::WirelessSensorConnectionResponse& reply) override;
    bool DisconnectWirelessSensor(const wireless::WirelessSensorDisconnectRequest& request,
                                          wireless::WirelessSensorConnectionResponse& reply) override;
    // An empty resetRequest leaves its key out of the payload altogether. Here a 404 does return
    // false.
    bool PostAutoReadState(Id id, bool active, std::optional<bool> resetRequest) override;

    // The live data body as it came, whatever the status.
    VexApiStatus FetchLiveDataText(Id id, std::string& out);

private:
    VexApiStatus readRecord(const std::string& path, util::json::JsonUtil& record);
    // The default matches that of the public calibration posts, so a call without a deadline has
    // the same meaning at both levels.
    VexApiStatus writeRecord(const std::string& path, const util::json::JsonUtil& record, Deadline deadline = std::nullopt);
    VexApiStatus action(const std::string& path);

    // Held by value, so it lives exactly as long as this object.
    RestClient rest;
};

// "/api/v1/sensors/" + the sensor id as one path segment + suffix.
std::string sensorPath(const std::string& id, const std::string& suffix);
// A text as one path segment: every byte outside the unreserved characters percent-encoded.
std::string pathSegment(const std::string& text);

}  // namespace korvane::tessaro::vex
