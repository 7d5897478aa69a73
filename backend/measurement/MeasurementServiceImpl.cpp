/*
 * Turns gRPC calls into calls on one shared measurement manager and returns what the manager put
 * in the response. Most handlers are a single step: they hand forwardAs a log name, both messages
 * and a lambda that calls the manager. A few call the manager directly and answer OK themselves.
 * The event stream is different: it keeps its handler thread while the client listens, sends a
 * snapshot first and then whatever the manager's broadcaster queues for it. It meets endStreams in
 * an atomic flag and in the broadcaster's list of subscriptions.
 */
#include "measurement/MeasurementServiceImpl.h"

using namespace korvane::measurement;

namespace {
// Log lines of the handlers begin with the class name.
std::string named(const char* rpc) { return std::string("MeasurementServiceImpl::") + rpc; }
}  // namespace

// The pointer is taken by value and moved into the member, so the service becomes a co-owner of
// the manager. The handlers dereference it without a check, so it must not be null.
measurementServiceImpl::measurementServiceImpl(std::shared_ptr<Manager> m, bool logPayloads)
    : BaseGrpcService(logPayloads), manager(std::move(m)) {}

::grpc::Status measurementServiceImpl::SetSensorManagerIpAddress(::grpc::ServerContext*,
                                                                 const smpb::SensorManagerIpAddressSetRequest* request,
                                                                 RequestStatus* response) {
    // The lambda captures request and response by reference, so it may run only while this handler
    // is still on the stack. The other handlers that use forwardAs follow the same pattern.
    return forwardAs(named("SetSensorManagerIpAddress"), request, response,
                 [&] { manager->setSensorManagerIpAddress(*request, *response); });
}

::grpc::Status measurementServiceImpl::GetSensorManagerIpAddress(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                                 smpb::SensorManagerIpAddressGetResponse* response) {
    return forwardAs(named("GetSensorManagerIpAddress"), request, response,
                 [&] { manager->getSensorManagerIpAddress(*response); });
}

// Polled often: not logged.
::grpc::Status measurementServiceImpl::SensorDataUpdateRequest(::grpc::ServerContext*, const google::protobuf::Empty*,
                                                               smpb::SensorDataUpdateReply* response) {
    manager->sensorDataUpdateRequest(*response);
    return ::grpc::Status::OK;
}

::grpc::Status measurementServiceImpl::GetSensorData(::grpc::ServerContext*, const smpb::SensorDataRequest* request,
                                                     smpb::SensorDataReply* response) {
    return forwardAs(named("GetSensorData"), request, response, [&] { manager->getSensorData(*request, *response); });
}

::grpc::Status measurementServiceImpl::StreamSensorEvents(::grpc::ServerContext* context,
                                                          const evpb::SensorStreamRequest* request,
                                                          ::grpc::ServerWriter<evpb::SensorEvent>* writer) {
    logMessage(named("StreamSensorEvents") + " request: ", *request);
    auto& broadcaster = manager->sensorEventBroadcaster();
    // Subscribe before taking the snapshot: an event published in between waits in the queue and
    // is sent after it. In the other order that event would be lost. In return, a change already
    // in the snapshot may arrive once more as an event.
    const auto subscription =
        broadcaster.subscribe(SubscriptionFilter{request->include_wireless_events(), request->include_live_data()});
    // The variable is reused: it holds the snapshot first and each popped event later. The
    // snapshot still needs the filter below, whereas queued events were already filtered in push.
    evpb::SensorEvent event = manager->getSnapshotEvent();
    // A stream subscribed after endStreams closed the others sees the flag here.
    if (!streamsEnded && subscription->subscriptionFilter().apply(event) && writer->Write(event)) {
        // The loop ends when the client cancels, when the subscription is closed (by closeAll or
        // because its queue overflowed) or when the streams are ended. Events still queued once
        // the loop sees a close are not sent, because the condition is tested before the next pop.
        while (!context->IsCancelled() && !subscription->isClosed() && !streamsEnded) {
            // The time-out bounds how long a cancellation goes unnoticed on a quiet stream: after
            // 1000 ms without an event the loop tests its conditions again. A close wakes the wait
            // at once.
            if (!subscription->waitPop(event, 1000)) continue;
            // The client may have cancelled during the wait, so this is tested again. A false from
            // Write means the stream is broken and later writes would fail too.
            if (context->IsCancelled() || !writer->Write(event)) break;
        }
    }
    broadcaster.unsubscribe(subscription);
    return ::grpc::Status::OK;
}

void measurementServiceImpl::endStreams() {
    // The flag has to be set before closeAll. A handler that subscribes after closeAll is not
    // among the closed ones, but it finds the flag set and leaves. With the order swapped, a
    // handler could subscribe in between, see the flag clear, send its snapshot and linger until
    // its wait ended.
    streamsEnded = true;
    manager->sensorEventBroadcaster().closeAll();
}

::grpc::Status measurementServiceImpl::AutoReadCommand(::grpc::ServerContext*, const arpb::AutoReadCmdRequest* request,
                                                       arpb::AutoReadCmdReply* response) {
    return forwardAs(named("AutoReadCommand"), request, response, [&] { manager->autoReadCommand(*request, *response); });
}

::grpc::Status measurementServiceImpl::AutoReadCheckState(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                          arpb::AutoReadStateResp* response) {
    return forwardAs(named("AutoReadCheckState"), request, response, [&] { manager->autoReadCheckState(*response); });
}

::grpc::Status measurementServiceImpl::SetAutoReadState(::grpc::ServerContext*,
                                                        const vexpb::SensorAutoReadStateUpdateRequest* request,
                                                        RequestStatus* response) {
    return forwardAs(named("SetAutoReadState"), request, response, [&] { manager->setAutoReadState(*request, *response); });
}

::grpc::Status measurementServiceImpl::ScanForWirelessSensors(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                              wlpb::ScanWirelessSensorsResponse* response) {
    return forwardAs(named("ScanForWirelessSensors"), request, response, [&] { manager->scanForWirelessSensors(*response); });
}

::grpc::Status measurementServiceImpl::GetAvailableWirelessSensors(::grpc::ServerContext*,
                                                                   const google::protobuf::Empty* request,
                                                                   wlpb::AvailableWirelessSensorsResponse* response) {
    return forwardAs(named("GetAvailableWirelessSensors"), request, response,
                 [&] { manager->getAvailableWirelessSensors(*response); });
}

::grpc::Status measurementServiceImpl::WirelessSensorConnect(::grpc::ServerContext*,
                                                             const wlpb::WirelessSensorsConnectionRequest* request,
                                                             wlpb::WirelessSensorConnectionResponse* response) {
    return forwardAs(named("WirelessSensorConnect"), request, response,
                 [&] { manager->wirelessSensorConnect(*request, *response); });
}

::grpc::Status measurementServiceImpl::WirelessSensorDisconnect(::grpc::ServerContext*,
                                                                const wlpb::WirelessSensorDisconnectRequest* request,
                                                                wlpb::WirelessSensorConnectionResponse* response) {
    return forwardAs(named("WirelessSensorDisconnect"), request, response,
                 [&] { manager->wirelessSensorDisconnect(*request, *response); });
}

::grpc::Status measurementServiceImpl::SetCalculationDefaultValues(::grpc::ServerContext*,
                                                                   const vexpb::CalculationDefaultValues* request,
                                                                   RequestStatus* response) {
    return forwardAs(named("SetCalculationDefaultValues"), request, response,
                 [&] { manager->setCalculationDefaultValues(*request, *response); });
}

::grpc::Status measurementServiceImpl::GetCalculationDefaultValues(::grpc::ServerContext*,
                                                                   const google::protobuf::Empty* request,
                                                                   vexpb::CalculationDefaultValuesResponse* response) {
    return forwardAs(named("GetCalculationDefaultValues"), request, response,
                 [&] { manager->getCalculationDefaultValues(*response); });
}

::grpc::Status measurementServiceImpl::GetCurrentAirPressure(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                                             vexpb::AirPressureResponse* response) {
    return forwardAs(named("GetCurrentAirPressure"), request, response, [&] { manager->getCurrentAirPressure(*response); });
}

// Logs its request only and always answers success.
::grpc::Status measurementServiceImpl::SetSensorDiscoveryActive(::grpc::ServerContext*,
                                                                const vexpb::SensorDiscoveryRequest* request,
                                                                RequestStatus* response) {
    logMessage(named("SetSensorDiscoveryActive") + " request: ", *request);
    // The manager's call gives no result here, so the success below says only that the call
    // returned, not that a sensor was found.
    manager->setSensorDiscoveryActive(request->active());
    response->set_successfull(true);
    return ::grpc::Status::OK;
}

::grpc::Status measurementServiceImpl::GetSensorDiscoveryState(::grpc::ServerContext*, const google::protobuf::Empty*,
                                                               vexpb::SensorDiscoveryState* response) {
    response->set_active(manager->isSensorDiscoveryActive());
    return ::grpc::Status::OK;
}
