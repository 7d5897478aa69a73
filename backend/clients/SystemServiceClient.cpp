/*
 * Forwards calls for network shares, date and time, NTP, the keyboard layout, the LCD backlight,
 * power, network settings and secrets to the system service. Each public method wraps one stub
 * call in a lambda and hands it, with its reply and a deadline kind, to the private call(). That
 * helper turns the kind into milliseconds and runs the lambda through the common gRPC call step
 * under the object's mutex. Six stubs, one per remote service, share the one channel and the one
 * mutex, so a call on one stub also holds back calls on the others.
 */
#include "clients/SystemServiceClient.h"

#include "utils/grpc/ClientChannel.h"

#include "utils/grpc/ClientCall.h"

namespace korvane::clients {

// The parameter hides the member of the same name and is empty once it has been moved from. The
// stubs must therefore be made from this->channel; plain channel would hand them a null pointer.
// It also relies on the channel being declared before the stubs, as members are initialised in
// declaration order.
SystemServiceClient::SystemServiceClient(std::shared_ptr<grpc::Channel> channel, SystemServiceDeadlines deadlines)
    : channel(std::move(channel)),
      deadlines(deadlines),
      shares(grpc::korvane::system::ns::kovrane_system_ns::NewStub(this->channel)),
      management(grpc::korvane::systemservice::SystemServiceManagement::NewStub(this->channel)),
      keyboard(grpc::korvane::systemservice::kb::SystemServiceKeyboard::NewStub(this->channel)),
      lcd(grpc::korvane::systemservice::lcd::SystemServiceLcd::NewStub(this->channel)),
      power(grpc::korvane::systemservice::power::SystemServicePower::NewStub(this->channel)),
      network(grpc::korvane::systemservice::network::SystemServiceNetwork::NewStub(this->channel)) {}

// Builds a channel for the target and delegates, so that the stubs are created in one place.
SystemServiceClient::SystemServiceClient(const std::string& target, SystemServiceDeadlines deadlines)
    : SystemServiceClient(utils::grpc::makeClientChannel(target), deadlines) {}

// Releases the stubs in the reverse order of their creation while the channel member is still
// held. The owner must make sure that no call is running on another thread, since the mutex is not
// taken here.
SystemServiceClient::~SystemServiceClient() {
    network.reset();
    power.reset();
    lcd.reset();
    keyboard.reset();
    management.reset();
    shares.reset();
}

// Common path of all the remote methods here. Reply is deduced from the pointer and Rpc from the
// lambda, which takes the client context and returns the gRPC status. The lambdas capture by
// reference; that holds because the call blocks, so request and reply outlive it.
template <typename Reply, typename Rpc>
bool SystemServiceClient::call(Reply* reply, Deadline deadline, Rpc rpc) {
    utils::grpc::CallSpec spec;
    // Silent leaves the reporting of a failed status to the caller, who learns of it through the
    // return value.
    spec.status = utils::grpc::StatusReport::Silent;
    // Picks one of the two configured limits: with the defaults kNetworkCall gives 45000 ms and
    // kCall gives 10000 ms. A further Deadline value would fall into the kCall branch unless this
    // choice is extended.
    spec.deadline = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline == Deadline::kNetworkCall ? deadlines.networkCall : deadlines.call);
    // The mutex goes along with the call, which is how calls from several threads on this object
    // are put one after another.
    return utils::grpc::call(mutex, spec, reply, rpc);
}

bool SystemServiceClient::GetNetworkStorageList(proto::korvane::system::ns::ListReply* reply) {
    // The temporary Empty() lives until the end of the full expression, thus through the whole
    // blocking stub call. The same holds for the other methods without a request.
    return call(reply, Deadline::kCall,
                [&](grpc::ClientContext* context) { return shares->GetNetworkStorageList(context, Empty(), reply); });
}

bool SystemServiceClient::AddNetworkStorage(const proto::korvane::system::ns::AddRequest& request,
                                            proto::korvane::system::ns::Response* reply) {
    return call(reply, Deadline::kCall,
                [&](grpc::ClientContext* context) { return shares->AddNetworkStorage(context, request, reply); });
}

bool SystemServiceClient::EditNetworkStorage(const proto::korvane::system::ns::EditRequest& request,
                                             proto::korvane::system::ns::Response* reply) {
    return call(reply, Deadline::kCall,
                [&](grpc::ClientContext* context) { return shares->EditNetworkStorage(context, request, reply); });
}

bool SystemServiceClient::RemoveNetworkStorage(const proto::korvane::system::ns::Request& request,
                                               proto::korvane::system::ns::Response* reply) {
    return call(reply, Deadline::kCall,
                [&](grpc::ClientContext* context) { return shares->RemoveNetworkStorage(context, request, reply); });
}

bool SystemServiceClient::IsNetworkStorageAccessible(const proto::korvane::system::ns::Request& request,
                                                     proto::korvane::system::ns::Response* reply) {
    call(reply, Deadline::kCall,
         [&](grpc::ClientContext* context) { return shares->IsNetworkStorageAccessible(context, request, reply); });
    // Returns the service's verdict from the reply, not the result of call() that the other
    // methods return. The null test has to stand first, as && then stops before the pointer is
    // followed.
    return reply && reply->status().successfull();
}

bool SystemServiceClient::TestNetworkStorageConnection(const proto::korvane::system::ns::NetowkStorageConfig& request,
                                                       proto::korvane::system::ns::Response* reply) {
    // Takes a whole storage configuration, where IsNetworkStorageAccessible takes a Request. The
    // result is that of call(), so the outcome of the test has to be read from the reply.
    return call(reply, Deadline::kCall, [&](grpc::ClientContext* context) {
        return shares->TestNetworkStorageConnection(context, request, reply);
    });
}

bool SystemServiceClient::SetDateTimeUTC(const proto::korvane::ds::systemservice::DataTimeUTC& request,
                                         RequestStatus* reply) {
    // From here to DisableNTP and beyond, clock and NTP requests go through the management stub,
    // which also serves USB mount paths and secrets.
    return call(reply, Deadline::kCall,
                [&](grpc::ClientContext* context) { return management->SetDateTimeUTC(context, request, reply); });
}

bool SystemServiceClient::GetDateTimeUTC(proto::korvane::ds::systemservice::DataTimeUTCResponse* reply) {
    return call(reply, Deadline::kCall,
                [&](grpc::ClientContext* context) { return management->GetDateTimeUTC(context, Empty(), reply); });
}

bool SystemServiceClient::EnableNTP(RequestStatus* reply) {
    return call(reply, Deadline::kCall,
                [&](grpc::ClientContext* context) { return management->EnableNTP(context, Empty(), reply); });
}

bool SystemServiceClient::DisableNTP(RequestStatus* reply) {
    return call(reply, Deadline::kCall,
                [&](grpc::ClientContext* context) { return management->DisableNTP(context, Empty(), reply); });
}

bool SystemServiceClient::IsNTPEnabled(proto::korvane::ds::systemservice::NtpServerInfoResponse* reply) {
    // The return value is not the answer to the question in the name: true can go with NTP being
    // switched off. The state is in the reply.
    return call(reply, Deadline::kCall,
                [&](grpc::ClientContext* context) { return management->IsNTPEnabled(context, Empty(), reply); });
}

bool SystemServiceClient::IsThisNTPServerAvailable(const proto::korvane::ds::systemservice::NtpServerName& request,
                                                   proto::korvane::ds::systemservice::IsNtpAvailableResponse* reply) {
    // As with IsNTPEnabled, read the reply for the availability; false from here speaks of the
    // call, not of the server asked about.
    return call(reply, Deadline::kCall, [&](grpc::ClientContext* context) {
        return management->IsThisNTPServerAvailable(context, request, reply);
    });
}

bool SystemServiceClient::GetStatusOfConfiguredNTPServer(
    proto::korvane::ds::systemservice::NtpAvailableCheckResponse* reply) {
    // Names no server in the request, unlike IsThisNTPServerAvailable; the service uses the one it
    // has configured.
    return call(reply, Deadline::kCall, [&](grpc::ClientContext* context) {
        return management->GetStatusOfConfiguredNTPServer(context, Empty(), reply);
    });
}

bool SystemServiceClient::SetNTPServer(const proto::korvane::ds::systemservice::NtpServerName& request,
                                       RequestStatus* reply) {
    return call(reply, Deadline::kCall,
                [&](grpc::ClientContext* context) { return management->SetNTPServer(context, request, reply); });
}

bool SystemServiceClient::GetAttachedUsbStorageDeviceMountPaths(proto::korvane::ds::common::FsPathsResponse* reply) {
    return call(reply, Deadline::kCall, [&](grpc::ClientContext* context) {
        return management->GetAttachedUsbStorageDeviceMountPaths(context, Empty(), reply);
    });
}

bool SystemServiceClient::GetLCDBacklightStatus(proto::korvane::ds::systemservice::LCDBacklightStatusResponse* reply) {
    // Whether the backlight is on stands in the reply, not in the return value.
    return call(reply, Deadline::kCall,
                [&](grpc::ClientContext* context) { return lcd->GetLCDBacklightStatus(context, Empty(), reply); });
}

bool SystemServiceClient::TurnOnLCDBacklight(RequestStatus* reply) {
    return call(reply, Deadline::kCall,
                [&](grpc::ClientContext* context) { return lcd->TurnOnLCDBacklight(context, Empty(), reply); });
}

bool SystemServiceClient::TurnOffLCDBacklight(RequestStatus* reply) {
    return call(reply, Deadline::kCall,
                [&](grpc::ClientContext* context) { return lcd->TurnOffLCDBacklight(context, Empty(), reply); });
}

bool SystemServiceClient::SetLCDBacklightBrightness(
    const proto::korvane::ds::systemservice::LCDBacklightBrightness& request, RequestStatus* reply) {
    // The brightness is passed on as given, with no range check on this side; what the service
    // made of it is in the reply.
    return call(reply, Deadline::kCall,
                [&](grpc::ClientContext* context) { return lcd->SetLCDBacklightBrightness(context, request, reply); });
}

bool SystemServiceClient::GetSystemKeyboardLayout(proto::korvane::ds::common::GenericStrDataResponse* reply) {
    return call(reply, Deadline::kCall, [&](grpc::ClientContext* context) {
        return keyboard->GetSystemKeyboardLayout(context, Empty(), reply);
    });
}

bool SystemServiceClient::SetSystemKeyboardLayout(const proto::korvane::ds::common::GenericStrDataRequest& request,
                                                  RequestStatus* reply) {
    return call(reply, Deadline::kCall, [&](grpc::ClientContext* context) {
        return keyboard->SetSystemKeyboardLayout(context, request, reply);
    });
}

bool SystemServiceClient::PowerOff(RequestStatus* reply) {
    // Takes its turn on the mutex, so a SetNetworkSettings call still running on this object
    // delays it.
    return call(reply, Deadline::kCall,
                [&](grpc::ClientContext* context) { return power->PowerOff(context, Empty(), reply); });
}

bool SystemServiceClient::HotReboot(RequestStatus* reply) {
    return call(reply, Deadline::kCall,
                [&](grpc::ClientContext* context) { return power->HotReboot(context, Empty(), reply); });
}

bool SystemServiceClient::GetNetworkSettings(proto::korvane::ds::appsettings::NetworkSettingsResponse* reply) {
    return call(reply, Deadline::kCall,
                [&](grpc::ClientContext* context) { return network->GetNetworkSettings(context, Empty(), reply); });
}

bool SystemServiceClient::SetNetworkSettings(const proto::korvane::ds::appsettings::NetworkSettings& request,
                                             RequestStatus* reply) {
    // The one method with the longer limit. The mutex stays held meanwhile, so with the default
    // deadlines other calls on this object can be kept waiting for up to 45 seconds.
    return call(reply, Deadline::kNetworkCall,
                [&](grpc::ClientContext* context) { return network->SetNetworkSettings(context, request, reply); });
}

bool SystemServiceClient::EncryptSecret(const proto::korvane::ds::common::GenericStrDataRequest& request,
                                        proto::korvane::ds::common::GenericStrDataResponse* reply) {
    // The work is done in the service; this client holds no key and just carries the string there
    // and the result back.
    return call(reply, Deadline::kCall,
                [&](grpc::ClientContext* context) { return management->EncryptSecret(context, request, reply); });
}

bool SystemServiceClient::DecryptSecret(const proto::korvane::ds::common::GenericStrDataRequest& request,
                                        proto::korvane::ds::common::GenericStrDataResponse* reply) {
    return call(reply, Deadline::kCall,
                [&](grpc::ClientContext* context) { return management->DecryptSecret(context, request, reply); });
}
}  // namespace korvane::clients
