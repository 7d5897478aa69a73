/*
 * Sends three kinds of request to the master service, each as a blocking call through the private
 * template call, which sets the deadline, supplies the empty reply and records the status code.
 * notifyMasterService wraps one such call in a short-lived client and turns exceptions into a
 * logged false.
 */
#include "clients/MasterServiceClient.h"

#include "utils/grpc/ClientChannel.h"

#include "utils/grpc/ClientCall.h"

#include "logging/Logger.h"
#include "utils/grpc/CheckStatus.h"

#include <chrono>

namespace korvane::clients {

namespace {
constexpr std::chrono::seconds CALL_DEADLINE{2};
}

MasterServiceClient::MasterServiceClient(const std::string& target)
    : MasterServiceClient(utils::grpc::makeClientChannel(target)) {}

// The parameter is empty once moved from, so the stub is made from this->channel; that works
// because channel is declared before stub.
MasterServiceClient::MasterServiceClient(std::shared_ptr<grpc::Channel> channel)
    : channel(std::move(channel)), stub(grpc::korvane::masterservice::MasterService::NewStub(this->channel)) {}

MasterServiceClient::~MasterServiceClient() {
    stub.reset();
    channel.reset();
}

template <typename Rpc>
bool MasterServiceClient::call(Rpc rpc) {
    utils::grpc::CallSpec spec;
    spec.deadline = CALL_DEADLINE;
    google::protobuf::Empty reply;
    return utils::grpc::call(mutex, spec, &reply, [&](grpc::ClientContext* context) {
        const grpc::Status status = rpc(context, &reply);
        // Recorded inside the callback, so a call updates it only if the rpc ran. A reply later
        // than 2 s stores DEADLINE_EXCEEDED and lastCallUnanswered() turns true; a following
        // success stores OK and clears it.
        lastCode = status.error_code();
        return status;
    });
}

bool MasterServiceClient::ImportDatabase(const proto::korvane::ds::datatransfer::DataImportRequest& request) {
    return call([&](grpc::ClientContext* c, google::protobuf::Empty* r) { return stub->ImportDatabase(c, request, r); });
}

bool MasterServiceClient::ResetDevice(const proto::korvane::ds::devicereset::DeviceResetRequest& request) {
    return call([&](grpc::ClientContext* c, google::protobuf::Empty* r) { return stub->ResetDevice(c, request, r); });
}

bool MasterServiceClient::NotifyServiceStatus(
    const proto::korvane::ds::servicenotification::ServiceStatusNotification& notification) {
    return call(
        [&](grpc::ClientContext* c, google::protobuf::Empty* r) { return stub->NotifyServiceStatus(c, notification, r); });
}

bool notifyMasterService(proto::korvane::ds::servicenotification::ServiceNotificationSeverity severity,
                         const std::string& title, const std::string& message, const std::string& target) {
    try {
        proto::korvane::ds::servicenotification::ServiceStatusNotification notification;
        notification.set_severity(severity);
        notification.set_title(title);
        notification.set_message(message);
        // The temporary client lives until this blocking call returns. A failed status gives false
        // here without reaching the catch.
        return MasterServiceClient(target).NotifyServiceStatus(notification);
    } catch (const std::exception& e) {
        logging::logError() << "Failed to notify master service: " << e.what();
        return false;
    }
}

}  // namespace korvane::clients
