/*
 * Applies date/time changes to the operating system through the system service and keeps the
 * stored record in step with it. The two NTP changes check the acting user, read the record,
 * change the system and then write the record; if that write fails, the previous value is sent
 * back to the system. The clock calls go to the system service and leave the record alone. One
 * mutex covers the work of all public methods.
 */
#include "datetime/DateTimeManager.h"

#include "constants/UserManagementDefaults.h"
#include "datetime/DateTimeRequestCheck.h"
#include "utils/grpc/BaseGrpcService.h"

namespace korvane::datetime {

namespace {

using utils::grpc::setStatusErrorTextAndLog;

const char* const kInvalidServerText = "Invalid NTP server name.";
const char* const kInvalidClockText = "Invalid UTC time, expected YYYY-MM-DD HH:MM:SS.";

}  // namespace

DateTimeManager::DateTimeManager(std::shared_ptr<DateTimeDatabaseInterface> d,
                                 std::shared_ptr<clients::ISystemServiceClient> s,
                                 std::shared_ptr<const usermanagement::ActingUserCheck> a)
    : database(std::move(d)), systemService(std::move(s)), actingUser(std::move(a)) {}

// Leaves reply untouched on success. On failure the store's status is copied into it, and the
// general text is added only if the store gave no error of its own.
bool DateTimeManager::readStored(DateTimeSettingsResponse* stored, RequestStatus* reply) {
    database->GetDateTimeSettings(stored);
    if (stored->status().successfull()) return true;
    *reply = stored->status();
    if (!reply->has_error()) setStatusErrorTextAndLog(reply, "Failed to read the stored date/time settings.");
    return false;
}

void DateTimeManager::setSystemServer(const std::string& name, RequestStatus* reply) {
    NtpServerName server;
    server.set_ntpservername(name);
    systemService->SetNTPServer(server, reply);
}

void DateTimeManager::setSystemNtp(bool enabled, RequestStatus* reply) {
    if (enabled) {
        systemService->EnableNTP(reply);
    } else {
        systemService->DisableNTP(reply);
    }
}

void DateTimeManager::SetNtpServer(const NtpServerName& request, RequestStatus* reply) {
    if (!actingUser->permits(request.header().createdbyuseruuid(), constants::PERMISSION_DATE_TIME_NAME, reply)) return;
    // Held from the read to the write of the record, so two changes cannot both start from the
    // same old settings and lose one of the updates.
    std::lock_guard<std::mutex> lock(mutex);
    if (!isTimeServerName(request.ntpservername())) return setStatusErrorTextAndLog(reply, kInvalidServerText);
    DateTimeSettingsResponse stored;
    // Reading comes before any system change: a failed read leaves the system as it was, and the
    // old server name is needed for the undo.
    if (!readStored(&stored, reply)) return;

    NtpServerName server;
    server.set_ntpservername(request.ntpservername());
    proto::korvane::ds::systemservice::IsNtpAvailableResponse available;
    systemService->IsThisNTPServerAvailable(server, &available);
    if (!available.ntpavailabe() || !available.status().successfull()) return;
    systemService->SetNTPServer(server, reply);
    if (!reply->successfull()) return;

    auto settings = stored.datetimesettings();
    // A copy, because the setter on the next line overwrites the field it comes from.
    const std::string previous = settings.ntpserveraddress();
    settings.set_ntpserveraddress(request.ntpservername());
    settings.mutable_header()->set_createdbyuseruuid(request.header().createdbyuseruuid());
    database->UpdateDateTimeSettings(settings, reply);
    if (reply->successfull()) return;
    // The undo reports into its own status, so its result cannot overwrite the database error that
    // the caller has to see.
    RequestStatus undone;
    setSystemServer(previous, &undone);
}

void DateTimeManager::EnableDisableNtpServer(const NtpServerStatus& request, RequestStatus* reply) {
    if (!actingUser->permits(request.header().createdbyuseruuid(), constants::PERMISSION_DATE_TIME_NAME, reply)) return;
    std::lock_guard<std::mutex> lock(mutex);
    DateTimeSettingsResponse stored;
    if (!readStored(&stored, reply)) return;
    setSystemNtp(request.ntpstatus(), reply);
    if (!reply->successfull()) return;

    auto settings = stored.datetimesettings();
    const bool previous = settings.ntpenabled();
    settings.set_ntpenabled(request.ntpstatus());
    settings.mutable_header()->set_createdbyuseruuid(request.header().createdbyuseruuid());
    database->UpdateDateTimeSettings(settings, reply);
    if (!reply->successfull()) {
        RequestStatus undone;
        setSystemNtp(previous, &undone);
        return;
    }
    // Switching NTP on also brings the system's server in line with the record. If the record
    // names a.example and the system reports b.example, a.example is set, and the outcome of that
    // call becomes the reply.
    if (!settings.ntpenabled()) return;
    NtpAvailableCheckResponse configured;
    systemService->GetStatusOfConfiguredNTPServer(&configured);
    if (configured.ntpservername() != settings.ntpserveraddress()) setSystemServer(settings.ntpserveraddress(), reply);
}

void DateTimeManager::SetClockTimeUTC(const DataTimeUTC& request, RequestStatus* reply) {
    std::lock_guard<std::mutex> lock(mutex);
    // Malformed text is answered here and never reaches the system service.
    if (!isUtcClockText(request.timeutc())) return setStatusErrorTextAndLog(reply, kInvalidClockText);
    systemService->SetDateTimeUTC(request, reply);
}

void DateTimeManager::GetClockTimeUTC(DataTimeUTCResponse* reply) {
    std::lock_guard<std::mutex> lock(mutex);
    systemService->GetDateTimeUTC(reply);
}

void DateTimeManager::GetStatusOfConfiguredNTPServer(NtpAvailableCheckResponse* reply) {
    std::lock_guard<std::mutex> lock(mutex);
    systemService->GetStatusOfConfiguredNTPServer(reply);
}

}  // namespace korvane::datetime
