/*
 * Wraps the unary calls of the backend's measurement service in methods that fill a message and
 * return a bool. Each method names its RPC in a spec, then hands call the shared mutex, that spec,
 * the response and a lambda that runs the stub with the context it is given. Calls without input
 * send an Empty message. The two sensor discovery methods keep their protobuf messages local and
 * deal in plain bools. Since one mutex serves all the methods, a slow call makes other threads
 * using the same object wait.
 */
#include "frontend/clients/MeasurementServiceClient.h"

#include "frontend/clients/ClientOperation.h"

using namespace proto::korvane::ds;
using google::protobuf::Empty;
using korvane::utils::grpc::call;
using Context = grpc::ClientContext;

namespace {
// Binds the service type once, so the methods below supply just an RPC name. Keep that name equal
// to the stub method called in the lambda beside it, since the two are written separately.
const auto spec = plainSpec<MeasurementServiceClient::Service>;
}

MeasurementServiceClient::MeasurementServiceClient(std::shared_ptr<grpc::Channel> channel)
    : BaseGrpcClient(std::move(channel)) {}
MeasurementServiceClient::MeasurementServiceClient(const std::string& target) : BaseGrpcClient(target) {}
// Takes the address from backendTarget() and goes through the target constructor, so both ways of
// building share one path.
MeasurementServiceClient::MeasurementServiceClient()
    : MeasurementServiceClient(korvane::utils::grpc::backendTarget()) {}

// Returns the result of call unchanged and does not look into the RequestStatus. A caller that
// needs the backend's verdict has to read response itself, unlike with SetSensorDiscoveryActive.
bool MeasurementServiceClient::SetSensorManagerIpAddress(const sensorsmessages::SensorManagerIpAddressSetRequest& request,
                                                         status::RequestStatus* response) {
    // The lambda holds request and response by reference, so both must stay alive until call
    // returns.
    return call(mutex, spec("SetSensorManagerIpAddress"), response,
                [&](Context* c) { return stub->SetSensorManagerIpAddress(c, request, response); });
}

bool MeasurementServiceClient::GetSensorManagerIpAddress(sensorsmessages::SensorManagerIpAddressGetResponse* response) {
    // The Empty() temporary lives until the stub call expression ends, which is long enough for a
    // blocking call but would not be for an asynchronous one.
    return call(mutex, spec("GetSensorManagerIpAddress"), response,
                [&](Context* c) { return stub->GetSensorManagerIpAddress(c, Empty(), response); });
}

// Takes no input despite its name: SensorDataUpdateRequest is the RPC, and an Empty is what it
// sends.
bool MeasurementServiceClient::SensorDataUpdateRequest(sensorsmessages::SensorDataUpdateReply* response) {
    return call(mutex, spec("SensorDataUpdateRequest"), response,
                [&](Context* c) { return stub->SensorDataUpdateRequest(c, Empty(), response); });
}

bool MeasurementServiceClient::GetSensorData(const sensorsmessages::SensorDataRequest& request,
                                             sensorsmessages::SensorDataReply* response) {
    return call(mutex, spec("GetSensorData"), response,
                [&](Context* c) { return stub->GetSensorData(c, request, response); });
}

bool MeasurementServiceClient::AutoReadCommand(const autoread::AutoReadCmdRequest& request,
                                               autoread::AutoReadCmdReply* response) {
    return call(mutex, spec("AutoReadCommand"), response,
                [&](Context* c) { return stub->AutoReadCommand(c, request, response); });
}

bool MeasurementServiceClient::AutoReadCheckState(autoread::AutoReadStateResp* response) {
    return call(mutex, spec("AutoReadCheckState"), response,
                [&](Context* c) { return stub->AutoReadCheckState(c, Empty(), response); });
}

bool MeasurementServiceClient::ScanForWirelessSensors(wireless::ScanWirelessSensorsResponse* response) {
    return call(mutex, spec("ScanForWirelessSensors"), response,
                [&](Context* c) { return stub->ScanForWirelessSensors(c, Empty(), response); });
}

bool MeasurementServiceClient::GetAvailableWirelessSensors(wireless::AvailableWirelessSensorsResponse* response) {
    return call(mutex, spec("GetAvailableWirelessSensors"), response,
                [&](Context* c) { return stub->GetAvailableWirelessSensors(c, Empty(), response); });
}

bool MeasurementServiceClient::WirelessSensorConnect(const wireless::WirelessSensorsConnectionRequest& request,
                                                     wireless::WirelessSensorConnectionResponse* response) {
    return call(mutex, spec("WirelessSensorConnect"), response,
                [&](Context* c) { return stub->WirelessSensorConnect(c, request, response); });
}

// Replies with the same message type as WirelessSensorConnect, while the request types of the two
// differ.
bool MeasurementServiceClient::WirelessSensorDisconnect(const wireless::WirelessSensorDisconnectRequest& request,
                                                        wireless::WirelessSensorConnectionResponse* response) {
    return call(mutex, spec("WirelessSensorDisconnect"), response,
                [&](Context* c) { return stub->WirelessSensorDisconnect(c, request, response); });
}

bool MeasurementServiceClient::SetAutoReadState(const measurement::vex::SensorAutoReadStateUpdateRequest& request,
                                                status::RequestStatus* response) {
    return call(mutex, spec("SetAutoReadState"), response,
                [&](Context* c) { return stub->SetAutoReadState(c, request, response); });
}

bool MeasurementServiceClient::SetCalculationDefaultValues(const measurement::vex::CalculationDefaultValues& request,
                                                           status::RequestStatus* response) {
    return call(mutex, spec("SetCalculationDefaultValues"), response,
                [&](Context* c) { return stub->SetCalculationDefaultValues(c, request, response); });
}

bool MeasurementServiceClient::GetCalculationDefaultValues(measurement::vex::CalculationDefaultValuesResponse* response) {
    return call(mutex, spec("GetCalculationDefaultValues"), response,
                [&](Context* c) { return stub->GetCalculationDefaultValues(c, Empty(), response); });
}

bool MeasurementServiceClient::GetCurrentAirPressure(measurement::vex::AirPressureResponse* response) {
    return call(mutex, spec("GetCurrentAirPressure"), response,
                [&](Context* c) { return stub->GetCurrentAirPressure(c, Empty(), response); });
}

// Folds two outcomes into one bool: the call has to succeed and the backend has to accept. If the
// call goes through but successfull() is false, the result is false, just as for a failed call, so
// the caller cannot tell the two apart.
bool MeasurementServiceClient::SetSensorDiscoveryActive(bool active) {
    measurement::vex::SensorDiscoveryRequest request;
    request.set_active(active);
    status::RequestStatus response;
    const bool sent = call(mutex, spec("SetSensorDiscoveryActive"), &response,
                           [&](Context* c) { return stub->SetSensorDiscoveryActive(c, request, &response); });
    // The order matters: after a failed call the && stops before response is read, so an unfilled
    // message is never taken for an answer.
    return sent && response.successfull();
}

// Reads into a local message first and copies the flag out after success. With active true and a
// failed call, the caller gets false back and active is still true.
bool MeasurementServiceClient::GetSensorDiscoveryState(bool& active) {
    measurement::vex::SensorDiscoveryState response;
    if (!call(mutex, spec("GetSensorDiscoveryState"), &response,
              [&](Context* c) { return stub->GetSensorDiscoveryState(c, Empty(), &response); }))
        return false;
    active = response.active();
    return true;
}
