/*
 * Offers the backend's clock and time-server operations as an abstract interface and implements it
 * over gRPC. The setters are answered with a RequestStatus, while the two getters send no input
 * and have reply types of their own. Calls are independent of each other, and no setting is cached
 * in the client, so a getter asks the backend each time.
 */
#pragma once

#include <mutex>
#include <string>

#include "korvane_datetime_service.grpc.pb.h"
#include "utils/grpc/BaseGrpcClient.h"

class IDateTimeServiceClient {
public:
    // Lets an owner that knows only the interface delete the implementation correctly.
    virtual ~IDateTimeServiceClient() = default;
    virtual bool SetNtpServer(const proto::korvane::ds::systemservice::NtpServerName& request,
                              proto::korvane::ds::status::RequestStatus* response) = 0;
    // Separate from SetNtpServer: the server's name and its enabled state travel in different
    // requests, so changing both takes two calls, and another thread's call may come between them.
    virtual bool EnableDisableNtpServer(const proto::korvane::ds::systemservice::NtpServerStatus& request,
                                        proto::korvane::ds::status::RequestStatus* response) = 0;
    virtual bool SetClockTimeUTC(const proto::korvane::ds::systemservice::DataTimeUTC& request,
                                 proto::korvane::ds::status::RequestStatus* response) = 0;
    virtual bool GetClockTimeUTC(proto::korvane::ds::systemservice::DataTimeUTCResponse* response) = 0;
    virtual bool GetStatusOfConfiguredNTPServer(proto::korvane::ds::systemservice::NtpAvailableCheckResponse* response) = 0;
};

// The touch interface's client of the backend's clock and time-server settings.
//
// Threads: the controllers, on the GUI thread and their worker pools. It owns its stub and
// shares the channel. Locks: mutex is held for each whole call.
class DateTimeServiceClient final : public IDateTimeServiceClient,
                                    private korvane::utils::grpc::BaseGrpcClient<grpc::korvane::datetime::DateTimeService> {
public:
    using Service = grpc::korvane::datetime::DateTimeService;

    // Shares the given channel; the other two constructors start from a target string instead.
    explicit DateTimeServiceClient(std::shared_ptr<grpc::Channel> channel);
    explicit DateTimeServiceClient(const std::string& target);
    DateTimeServiceClient();

    bool SetNtpServer(const proto::korvane::ds::systemservice::NtpServerName& request,
                      proto::korvane::ds::status::RequestStatus* response) override;
    bool EnableDisableNtpServer(const proto::korvane::ds::systemservice::NtpServerStatus& request,
                                proto::korvane::ds::status::RequestStatus* response) override;
    bool SetClockTimeUTC(const proto::korvane::ds::systemservice::DataTimeUTC& request,
                         proto::korvane::ds::status::RequestStatus* response) override;
    bool GetClockTimeUTC(proto::korvane::ds::systemservice::DataTimeUTCResponse* response) override;
    bool GetStatusOfConfiguredNTPServer(proto::korvane::ds::systemservice::NtpAvailableCheckResponse* response) override;

private:
    // Held per call, so reading the clock and then setting it is not one atomic step.
    std::mutex mutex;
};
