#pragma once

#include <memory>
#include <mutex>

#include "clients/ISystemServiceClient.h"
#include "datetime/DateTimeDatabaseInterface.h"
#include "usermanagement/ActingUserCheck.h"

namespace korvane::datetime {

// The clock and the time server, changed through the system service and kept in step with
// the stored date/time settings. One date/time operation runs at a time. A change the store
// cannot record is undone in the system and answered as a failure. The two time-server calls
// run only for an acting user (the header's createdByUserUuid) that the check lets through.
//
// Threads: the date/time service calls it from the gRPC pool. Ownership: the system service
// client, the settings store and the check are shared. Locks: mutex is held for a whole
// operation, system and store calls included.
class DateTimeManager {
public:
    using RequestStatus = proto::korvane::ds::status::RequestStatus;
    using NtpServerName = proto::korvane::ds::systemservice::NtpServerName;
    using NtpServerStatus = proto::korvane::ds::systemservice::NtpServerStatus;
    using DataTimeUTC = proto::korvane::ds::systemservice::DataTimeUTC;
    using DataTimeUTCResponse = proto::korvane::ds::systemservice::DataTimeUTCResponse;
    using NtpAvailableCheckResponse = proto::korvane::ds::systemservice::NtpAvailableCheckResponse;

    DateTimeManager(std::shared_ptr<DateTimeDatabaseInterface> database,
                    std::shared_ptr<clients::ISystemServiceClient> systemService,
                    std::shared_ptr<const usermanagement::ActingUserCheck> actingUser);
    virtual ~DateTimeManager() = default;

    virtual void SetNtpServer(const NtpServerName& request, RequestStatus* reply);
    virtual void EnableDisableNtpServer(const NtpServerStatus& request, RequestStatus* reply);
    virtual void SetClockTimeUTC(const DataTimeUTC& request, RequestStatus* reply);
    virtual void GetClockTimeUTC(DataTimeUTCResponse* reply);
    virtual void GetStatusOfConfiguredNTPServer(NtpAvailableCheckResponse* reply);

private:
    using DateTimeSettingsResponse = proto::korvane::ds::appsettings::DateTimeSettingsResponse;
    // The stored settings; false (the store's status in reply) when they cannot be read.
    bool readStored(DateTimeSettingsResponse* stored, RequestStatus* reply);
    void setSystemServer(const std::string& name, RequestStatus* reply);
    void setSystemNtp(bool enabled, RequestStatus* reply);

    std::shared_ptr<DateTimeDatabaseInterface> database;
    std::shared_ptr<clients::ISystemServiceClient> systemService;
    std::shared_ptr<const usermanagement::ActingUserCheck> actingUser;
    std::mutex mutex;
};

}  // namespace korvane::datetime
