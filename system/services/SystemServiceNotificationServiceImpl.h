#pragma once

#include "grpcserver/GrpcHost.h"
#include "notification/NotificationManager.h"
#include "utils/grpc/BaseGrpcService.h"

#include "korvane_core_system_notification.grpc.pb.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <set>

// The system event stream: every open stream gets every power-button press. A stop of the host
// ends every open stream at once.
//
// Threads. Each stream runs on its gRPC handler thread; the notification manager's callbacks push
// from the power-button thread; the host's stop calls endStreams. Ownership: a stream's state is
// shared by the open list, its callback and its handler. Locks: streamsMutex (the open list) is
// taken before a stream's mutex (its queue and ended flag).
class SystemServiceNotificationServiceImpl final
    : public grpc::korvane::systemservice::notification::SystemServiceNotification::Service,
      public korvane::utils::grpc::BaseGrpcService,
      public korvane::grpcserver::StreamingService {
public:
    // An idle stream wakes up once per idleWakeUp to notice a cancellation.
    SystemServiceNotificationServiceImpl(std::shared_ptr<korvane::system::service::NotificationManager> manager,
                                         bool logPayloads, std::chrono::milliseconds idleWakeUp = std::chrono::seconds(30))
        : BaseGrpcService(logPayloads), manager(std::move(manager)), idleWakeUp(idleWakeUp) {}

    ::grpc::Status SystemEventNotificationStream(
        ::grpc::ServerContext* context, const google::protobuf::Empty* request,
        ::grpc::ServerWriter<proto::korvane::ds::systemservice::SystemEventNotification>* writer) override;

    void endStreams() override;

    struct StreamState;

private:
    // Adds an open stream; false once the streams are ended.
    bool track(const std::shared_ptr<StreamState>& state);
    void untrack(const std::shared_ptr<StreamState>& state);

    std::shared_ptr<korvane::system::service::NotificationManager> manager;
    const std::chrono::milliseconds idleWakeUp;
    std::mutex streamsMutex;
    std::set<std::shared_ptr<StreamState>> openStreams;
    bool streamsEnded = false;
};
