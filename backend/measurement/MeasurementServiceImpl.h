/*
 * Declares a gRPC service in which many handler threads share two things: one manager and one
 * atomic flag. The handlers keep no state between calls, so what one call changes for the next
 * lives in the manager. Unary handlers return as soon as the manager has answered, while the
 * streaming handler stays in its call until the client leaves, its subscription is closed or the
 * flag is set. Because such a call can last without limit, endStreams is the way to release those
 * threads from outside.
 */
#pragma once

#include "grpcserver/GrpcHost.h"
#include "measurement/MeasurementManager.h"

#include "korvane_measurement_service.grpc.pb.h"
#include "utils/grpc/BaseGrpcService.h"

#include <atomic>
#include <memory>

// The gRPC face of the measurement manager; every handler hands its request to one manager
// operation. The sensor events stream from the manager's broadcaster; a stop of the host ends
// every open stream at once.
class measurementServiceImpl final : public grpc::korvane::measurement::MeasurementService::Service,
                                     public korvane::utils::grpc::BaseGrpcService,
                                     public korvane::grpcserver::StreamingService {
public:
    using Manager = korvane::measurement::MeasurementManager;

    // Shares ownership of the manager, which must not be null since the handlers use it unchecked.
    // logPayloads is only passed on to BaseGrpcService; no handler here reads it.
    measurementServiceImpl(std::shared_ptr<Manager> manager, bool logPayloads);

    ::grpc::Status SetSensorManagerIpAddress(::grpc::ServerContext*,
                                             const korvane::measurement::smpb::SensorManagerIpAddressSetRequest* request,
                                             korvane::measurement::RequestStatus* response) override;
    ::grpc::Status GetSensorManagerIpAddress(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                             korvane::measurement::smpb::SensorManagerIpAddressGetResponse* response) override;
    ::grpc::Status SensorDataUpdateRequest(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                           korvane::measurement::smpb::SensorDataUpdateReply* response) override;
    ::grpc::Status GetSensorData(::grpc::ServerContext*, const korvane::measurement::smpb::SensorDataRequest* request,
                                 korvane::measurement::smpb::SensorDataReply* response) override;
    ::grpc::Status StreamSensorEvents(::grpc::ServerContext* context,
                                      const korvane::measurement::evpb::SensorStreamRequest* request,
                                      ::grpc::ServerWriter<korvane::measurement::evpb::SensorEvent>* writer) override;
    ::grpc::Status AutoReadCommand(::grpc::ServerContext*, const korvane::measurement::arpb::AutoReadCmdRequest* request,
                                   korvane::measurement::arpb::AutoReadCmdReply* response) override;
    ::grpc::Status AutoReadCheckState(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                      korvane::measurement::arpb::AutoReadStateResp* response) override;
    ::grpc::Status SetAutoReadState(::grpc::ServerContext*,
                                    const korvane::measurement::vexpb::SensorAutoReadStateUpdateRequest* request,
                                    korvane::measurement::RequestStatus* response) override;
    ::grpc::Status ScanForWirelessSensors(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                          korvane::measurement::wlpb::ScanWirelessSensorsResponse* response) override;
    ::grpc::Status GetAvailableWirelessSensors(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                               korvane::measurement::wlpb::AvailableWirelessSensorsResponse* response) override;
    ::grpc::Status WirelessSensorConnect(::grpc::ServerContext*,
                                         const korvane::measurement::wlpb::WirelessSensorsConnectionRequest* request,
                                         korvane::measurement::wlpb::WirelessSensorConnectionResponse* response) override;
    ::grpc::Status WirelessSensorDisconnect(::grpc::ServerContext*,
                                            const korvane::measurement::wlpb::WirelessSensorDisconnectRequest* request,
                                            korvane::measurement::wlpb::WirelessSensorConnectionResponse* response) override;
    ::grpc::Status SetCalculationDefaultValues(::grpc::ServerContext*,
                                               const korvane::measurement::vexpb::CalculationDefaultValues* request,
                                               korvane::measurement::RequestStatus* response) override;
    ::grpc::Status GetCalculationDefaultValues(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                               korvane::measurement::vexpb::CalculationDefaultValuesResponse* response) override;
    ::grpc::Status GetCurrentAirPressure(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                         korvane::measurement::vexpb::AirPressureResponse* response) override;
    ::grpc::Status SetSensorDiscoveryActive(::grpc::ServerContext*,
                                            const korvane::measurement::vexpb::SensorDiscoveryRequest* request,
                                            korvane::measurement::RequestStatus* response) override;
    ::grpc::Status GetSensorDiscoveryState(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                           korvane::measurement::vexpb::SensorDiscoveryState* response) override;

    // Sets the flag, then closes every subscription the broadcaster lists, which wakes handlers
    // waiting for an event. It does not wait for them to return. The effect is permanent for this
    // object: nothing clears the flag, so a later StreamSensorEvents call subscribes, sees the
    // flag, unsubscribes and answers OK without writing an event. Unary handlers do not look at
    // the flag and go on working.
    void endStreams() override;

private:
    // Set once in the constructor and not replaced afterwards, so handlers read the pointer
    // without a lock. The shared ownership keeps the manager, and with it the broadcaster that
    // open streams refer to, alive as long as the service.
    std::shared_ptr<Manager> manager;
    // Written by the thread that calls endStreams and read by the stream handlers without a common
    // lock, hence atomic. It goes from false to true once and covers streams that subscribe too
    // late for closeAll to reach them.
    std::atomic<bool> streamsEnded{false};
};
