#pragma once

#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_status.pb.h"
#include "korvane_datastructures_system_service.pb.h"

#include <google/protobuf/empty.pb.h>

#include <mutex>
#include <string>
#include <vector>

namespace korvane::system_service {

namespace ds = proto::korvane::ds;

inline const std::string TIMESYNCD_CONF = "/etc/systemd/timesyncd.conf";
inline const std::string USB_MOUNT_BASE = "/media/usb";

// Clock, time zone and time server (through timedatectl, the time client's file and one SNTP
// exchange), the mount paths of USB storage and the encryption of secrets. Every outcome is in
// the reply's status; the time operations write their failures to standard error.
//
// Threads: the system service's gRPC pool. Locks: mutex is held for each clock and time-server
// setting or query and each secret's encryption or decryption; the rest runs without it.
class SystemServiceManager {
public:
    // Sets the system time zone to UTC unless it is a UTC zone already.
    SystemServiceManager();
    SystemServiceManager(const SystemServiceManager&) = delete;
    SystemServiceManager& operator=(const SystemServiceManager&) = delete;

    void SetDateTimeUTC(const ds::systemservice::DataTimeUTC& request, ds::status::RequestStatus* status);
    void GetDateTimeUTC(ds::systemservice::DataTimeUTCResponse* reply);
    void EnableNTP(ds::status::RequestStatus* status);
    void DisableNTP(ds::status::RequestStatus* status);
    void IsNTPEnabled(ds::systemservice::NtpServerInfoResponse* reply);
    void GetStatusOfConfiguredNTPServer(ds::systemservice::NtpAvailableCheckResponse* reply);
    void SetNTPServer(const ds::systemservice::NtpServerName& request, ds::status::RequestStatus* status);
    void IsThisNTPServerAvailable(const ds::systemservice::NtpServerName& request,
                                  ds::systemservice::IsNtpAvailableResponse* reply);

    void GetAttachedUsbStorageDeviceMountPaths(ds::common::FsPathsResponse* reply);

    void EncryptSecret(const ds::common::GenericStrDataRequest& request, ds::common::GenericStrDataResponse* reply);
    void DecryptSecret(const ds::common::GenericStrDataRequest& request, ds::common::GenericStrDataResponse* reply);

private:
    void switchNtp(bool enable, ds::status::RequestStatus* status);
    void cryptSecret(bool encrypt, const ds::common::GenericStrDataRequest& request,
                     ds::common::GenericStrDataResponse* reply);

    std::mutex mutex;
};

// The entries directly inside the USB mount base, as full paths in directory order; throws when
// the base cannot be listed.
std::vector<std::string> listUSBMountedPaths();

// One SNTP client exchange over UDP port 123 (RFC 4330).
void probeTimeServer(const std::string& server, int port, ds::systemservice::IsNtpAvailableResponse* reply);

}  // namespace korvane::system_service
