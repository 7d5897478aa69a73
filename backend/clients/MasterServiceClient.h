#pragma once

#include <grpcpp/grpcpp.h>

#include <memory>
#include <mutex>
#include <string>

#include "clients/IMasterServiceClient.h"
#include "utils/grpc/ClientChannel.h"
#include "korvane_masterservice.grpc.pb.h"

namespace korvane::clients {

// Every call holds the client's mutex and has a deadline of 2 s; a failed call writes
// "<code>: <message>" on standard error.
//
// Threads: any thread of its owner. It owns its stub and shares the channel. Locks: mutex is
// held for each whole call.
class MasterServiceClient : public IMasterServiceClient {
public:
    explicit MasterServiceClient(const std::string& target = utils::grpc::masterServiceTarget());
    explicit MasterServiceClient(std::shared_ptr<grpc::Channel> channel);
    ~MasterServiceClient() override;

    bool ImportDatabase(const proto::korvane::ds::datatransfer::DataImportRequest& request) override;
    bool ResetDevice(const proto::korvane::ds::devicereset::DeviceResetRequest& request) override;
    bool NotifyServiceStatus(
        const proto::korvane::ds::servicenotification::ServiceStatusNotification& notification) override;

    // True when the last call ran out of its deadline: the service may have taken it, or not.
    bool lastCallUnanswered() const { return lastCode == grpc::StatusCode::DEADLINE_EXCEEDED; }

private:
    template <typename Rpc>
    bool call(Rpc rpc);

    std::mutex mutex;
    std::shared_ptr<grpc::Channel> channel;
    std::unique_ptr<grpc::korvane::masterservice::MasterService::Stub> stub;
    grpc::StatusCode lastCode = grpc::StatusCode::OK;
};

// Sends one notification through a client of its own; false (logged) when it cannot.
bool notifyMasterService(proto::korvane::ds::servicenotification::ServiceNotificationSeverity severity,
                         const std::string& title, const std::string& message,
                         const std::string& target = utils::grpc::masterServiceTarget());

}  // namespace korvane::clients
