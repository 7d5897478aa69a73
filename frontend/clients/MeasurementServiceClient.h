#pragma once

#include <mutex>
#include <string>

#include "korvane_measurement_service.grpc.pb.h"
#include "utils/grpc/BaseGrpcClient.h"

// The touch interface's client of the backend's measurement service (its unary calls).
//
// Threads: the controllers, on the GUI thread and their worker pools. It owns its stub and
// shares the channel. Locks: mutex is held for each whole call.
class MeasurementServiceClient
    : private korvane::utils::grpc::BaseGrpcClient<grpc::korvane::measurement::MeasurementService> {
public:
    using Service = grpc::korvane::measurement::MeasurementService;

    explicit MeasurementServiceClient(std::shared_ptr<grpc::Channel> channel);
    explicit MeasurementServiceClient(const std::string& target);
    MeasurementServiceClient();

    bool SetSensorManagerIpAddress(const proto::korvane::ds::sensorsmessages::SensorManagerIpAddressSetRequest& request,
                                   proto::korvane::ds::status::RequestStatus* response);
    bool GetSensorManagerIpAddress(proto::korvane::ds::sensorsmessages::SensorManagerIpAddressGetResponse* response);
    bool SensorDataUpdateRequest(proto::korvane::ds::sensorsmessages::SensorDataUpdateReply* response);
    bool GetSensorData(const proto::korvane::ds::sensorsmessages::SensorDataRequest& request,
                       proto::korvane::ds::sensorsmessages::SensorDataReply* response);
    bool AutoReadCommand(const proto::korvane::ds::autoread::AutoReadCmdRequest& request,
                         proto::korvane::ds::autoread::AutoReadCmdReply* response);
    bool AutoReadCheckState(proto::korvane::ds::autoread::AutoReadStateResp* response);
    bool ScanForWirelessSensors(proto::korvane::ds::wireless::ScanWirelessSensorsResponse* response);
    bool GetAvailableWirelessSensors(proto::korvane::ds::wireless::AvailableWirelessSensorsResponse* response);
    bool WirelessSensorConnect(const proto::korvane::ds::wireless::WirelessSensorsConnectionRequest& request,
                               proto::korvane::ds::wireless::WirelessSensorConnectionResponse* response);
    bool WirelessSensorDisconnect(const proto::korvane::ds::wireless::WirelessSensorDisconnectRequest& request,
                                  proto::korvane::ds::wireless::WirelessSensorConnectionResponse* response);
    bool SetAutoReadState(const proto::korvane::ds::measurement::vex::SensorAutoReadStateUpdateRequest& request,
                          proto::korvane::ds::status::RequestStatus* response);
    bool SetCalculationDefaultValues(const proto::korvane::ds::measurement::vex::CalculationDefaultValues& request,
                                     proto::korvane::ds::status::RequestStatus* response);
    bool GetCalculationDefaultValues(proto::korvane::ds::measurement::vex::CalculationDefaultValuesResponse* response);
    bool GetCurrentAirPressure(proto::korvane::ds::measurement::vex::AirPressureResponse* response);
    // False also when the backend refuses the switch.
    bool SetSensorDiscoveryActive(bool active);
    // Leaves active as it was when the call fails.
    bool GetSensorDiscoveryState(bool& active);

private:
    std::mutex mutex;
};
