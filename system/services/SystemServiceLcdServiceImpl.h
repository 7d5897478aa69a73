/*
 * Declares the gRPC side of backlight control, joining the generated service with the payload
 * logging of BaseGrpcService. The handlers keep no state of their own; locking and controller
 * access belong to the LcdManager.
 */
#pragma once

#include "services/LcdManager.h"
#include "utils/grpc/BaseGrpcService.h"

#include "korvane_core_system_lcd.grpc.pb.h"

#include <memory>

// The display's backlight.
class SystemServiceLcdServiceImpl final : public grpc::korvane::systemservice::lcd::SystemServiceLcd::Service, public korvane::utils::grpc::BaseGrpcService {
public:
    // logPayloads goes to the base class, whose logMessage loggedCall uses for both messages of a
    // call.
    SystemServiceLcdServiceImpl(std::shared_ptr<korvane::system::service::LcdManager> manager, bool logPayloads)
        : BaseGrpcService(logPayloads), manager(std::move(manager)) {}

    ::grpc::Status GetLCDBacklightStatus(::grpc::ServerContext*, const google::protobuf::Empty* request, proto::korvane::ds::systemservice::LCDBacklightStatusResponse* reply) override;
    ::grpc::Status TurnOnLCDBacklight(::grpc::ServerContext*, const google::protobuf::Empty* request, proto::korvane::ds::status::RequestStatus* reply) override;
    ::grpc::Status TurnOffLCDBacklight(::grpc::ServerContext*, const google::protobuf::Empty* request, proto::korvane::ds::status::RequestStatus* reply) override;
    ::grpc::Status SetLCDBacklightBrightness(::grpc::ServerContext*, const proto::korvane::ds::systemservice::LCDBacklightBrightness* request, proto::korvane::ds::status::RequestStatus* reply) override;

private:
    // Shared ownership keeps the manager alive while this service exists; it must not be null,
    // since the handlers dereference it directly.
    std::shared_ptr<korvane::system::service::LcdManager> manager;
};
