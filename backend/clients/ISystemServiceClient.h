/*
 * Describes the system service as an abstract class, covering network storages, clock and NTP, USB
 * mount paths, the LCD backlight, keyboard layout, power, network settings and secrets. The
 * operations are pure virtual, so an implementation has to provide the whole set. Requests come in
 * by const reference, and replies are written through a pointer from the caller, who reads them
 * after checking the returned bool.
 */
#pragma once

#include <google/protobuf/empty.pb.h>

#include "korvane_core_system_ns_message.pb.h"
#include "korvane_datastructures_applicationsettings.pb.h"
#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_status.pb.h"
#include "korvane_datastructures_system_service.pb.h"

namespace korvane::clients {

// Blocking client of the system service, one operation per RPC. True means the call went
// through (IsNetworkStorageAccessible: the share answered as reachable); the outcome stands in
// the reply.
class ISystemServiceClient {
public:
    using RequestStatus = proto::korvane::ds::status::RequestStatus;
    using Empty = google::protobuf::Empty;

    virtual ~ISystemServiceClient() = default;

    virtual bool GetNetworkStorageList(proto::korvane::system::ns::ListReply* reply) = 0;
    virtual bool AddNetworkStorage(const proto::korvane::system::ns::AddRequest& request,
                                   proto::korvane::system::ns::Response* reply) = 0;
    virtual bool EditNetworkStorage(const proto::korvane::system::ns::EditRequest& request,
                                    proto::korvane::system::ns::Response* reply) = 0;
    virtual bool RemoveNetworkStorage(const proto::korvane::system::ns::Request& request,
                                      proto::korvane::system::ns::Response* reply) = 0;
    // The result already includes the answer about the share, so false does not tell a failed call
    // from a share that is not reachable.
    virtual bool IsNetworkStorageAccessible(const proto::korvane::system::ns::Request& request,
                                            proto::korvane::system::ns::Response* reply) = 0;
    // Here true says just that the RPC went through, so the result of the test has to be read from
    // the reply, unlike in IsNetworkStorageAccessible.
    virtual bool TestNetworkStorageConnection(const proto::korvane::system::ns::NetowkStorageConfig& request,
                                              proto::korvane::system::ns::Response* reply) = 0;
    virtual bool SetDateTimeUTC(const proto::korvane::ds::systemservice::DataTimeUTC& request,
                                RequestStatus* reply) = 0;
    virtual bool GetDateTimeUTC(proto::korvane::ds::systemservice::DataTimeUTCResponse* reply) = 0;
    virtual bool EnableNTP(RequestStatus* reply) = 0;
    virtual bool DisableNTP(RequestStatus* reply) = 0;
    // The name reads like a predicate, but true means that the call went through; whether NTP is
    // on stands in the reply. The same holds for IsThisNTPServerAvailable.
    virtual bool IsNTPEnabled(proto::korvane::ds::systemservice::NtpServerInfoResponse* reply) = 0;
    virtual bool IsThisNTPServerAvailable(const proto::korvane::ds::systemservice::NtpServerName& request,
                                          proto::korvane::ds::systemservice::IsNtpAvailableResponse* reply) = 0;
    virtual bool GetStatusOfConfiguredNTPServer(
        proto::korvane::ds::systemservice::NtpAvailableCheckResponse* reply) = 0;
    // Takes the same NtpServerName type as IsThisNTPServerAvailable, so a caller can check a
    // server with the very message it then sets.
    virtual bool SetNTPServer(const proto::korvane::ds::systemservice::NtpServerName& request,
                              RequestStatus* reply) = 0;
    virtual bool GetAttachedUsbStorageDeviceMountPaths(proto::korvane::ds::common::FsPathsResponse* reply) = 0;
    virtual bool GetLCDBacklightStatus(proto::korvane::ds::systemservice::LCDBacklightStatusResponse* reply) = 0;
    virtual bool TurnOnLCDBacklight(RequestStatus* reply) = 0;
    virtual bool TurnOffLCDBacklight(RequestStatus* reply) = 0;
    virtual bool SetLCDBacklightBrightness(const proto::korvane::ds::systemservice::LCDBacklightBrightness& request,
                                           RequestStatus* reply) = 0;
    virtual bool GetSystemKeyboardLayout(proto::korvane::ds::common::GenericStrDataResponse* reply) = 0;
    virtual bool SetSystemKeyboardLayout(const proto::korvane::ds::common::GenericStrDataRequest& request,
                                         RequestStatus* reply) = 0;
    // True means the request went through, which does not prove that the device is already off;
    // the RequestStatus tells how the service took it. The same goes for HotReboot.
    virtual bool PowerOff(RequestStatus* reply) = 0;
    virtual bool HotReboot(RequestStatus* reply) = 0;
    virtual bool GetNetworkSettings(proto::korvane::ds::appsettings::NetworkSettingsResponse* reply) = 0;
    virtual bool SetNetworkSettings(const proto::korvane::ds::appsettings::NetworkSettings& request,
                                    RequestStatus* reply) = 0;
    // Has the same request and reply types as DecryptSecret, so the compiler cannot catch one
    // being called in place of the other.
    virtual bool EncryptSecret(const proto::korvane::ds::common::GenericStrDataRequest& request,
                               proto::korvane::ds::common::GenericStrDataResponse* reply) = 0;
    virtual bool DecryptSecret(const proto::korvane::ds::common::GenericStrDataRequest& request,
                               proto::korvane::ds::common::GenericStrDataResponse* reply) = 0;
};

}  // namespace korvane::clients
