#pragma once

#include "notification/NotificationManager.h"
#include "utils/grpc/BaseGrpcService.h"

#include "korvane_core_system_notification.grpc.pb.h"

#include <chrono>
#include <memory>

// The system event stream: every open stream gets every power-button press.
class SystemServiceNotificationServiceImpl final
    : public grpc::korvane::systemservice::notification::SystemServiceNotification::Service,
      public korvane::utils::grpc::BaseGrpcService {
public:
    // An idle stream wakes up once per idleWakeUp to notice a cancellation.
    SystemServiceNotificationServiceImpl(std::shared_ptr<korvane::system::service::NotificationManager> manager,
                                         bool logPayloads, std::chrono::milliseconds idleWakeUp = std::chrono::seconds(30))
        : BaseGrpcService(logPayloads), manager(std::move(manager)), idleWakeUp(idleWakeUp) {}

    ::grpc::Status SystemEventNotificationStream(
        ::grpc::ServerContext* context, const google::protobuf::Empty* request,
        ::grpc::ServerWriter<proto::korvane::ds::systemservice::SystemEventNotification>* writer) override;

private:
    std::shared_ptr<korvane::system::service::NotificationManager> manager;
    const std::chrono::milliseconds idleWakeUp;
};
