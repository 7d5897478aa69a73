/*
 * Declares the client behind the ISystemServiceClient interface, along with the two time limits it
 * works with. A caller builds it from a shared channel or from a target string, then calls one
 * method per remote procedure and reads the answer from the reply it passed in. Inside, the
 * methods meet in the private call() template, which picks the limit by the Deadline kind and uses
 * the shared mutex. The limits are fixed at construction and have no setter.
 */
#pragma once

#include <grpcpp/grpcpp.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "clients/ISystemServiceClient.h"
#include "utils/grpc/ClientChannel.h"
#include "korvane_core_system_kb.grpc.pb.h"
#include "korvane_core_system_lcd.grpc.pb.h"
#include "korvane_core_system_network.grpc.pb.h"
#include "korvane_core_system_ns.grpc.pb.h"
#include "korvane_core_system_power.grpc.pb.h"
#include "korvane_core_system_service.grpc.pb.h"

namespace korvane::clients {

// How long a call to the system service may take before it fails: SetNetworkSettings waits
// up to 30 s for the network, every other call answers at once.
struct SystemServiceDeadlines {
    // Limit of the ordinary calls. As the first field it can be set alone:
    // SystemServiceDeadlines{std::chrono::seconds(2)} gives 2 s here and leaves networkCall at 45
    // s.
    std::chrono::milliseconds call{std::chrono::seconds(10)};
    // Has to stay above the 30 s that SetNetworkSettings may wait; the default leaves 15 s to
    // spare. With a lower value the client could give up while the service is still at work.
    std::chrono::milliseconds networkCall{std::chrono::seconds(45)};
};

// One channel, one stub per service of the system service; calls through one object are
// served one after another.
//
// Threads: any thread of its owner. It owns its stubs and shares the channel. Locks: mutex is
// held for each whole call.
class SystemServiceClient : public ISystemServiceClient {
public:
    explicit SystemServiceClient(std::shared_ptr<grpc::Channel> channel, SystemServiceDeadlines deadlines = {});
    // Both parameters have defaults, so this is also the default constructor and then uses the
    // system service's own target. Being explicit, it keeps a plain string from turning into a
    // client unnoticed.
    explicit SystemServiceClient(const std::string& target = utils::grpc::systemServiceTarget(),
                                 SystemServiceDeadlines deadlines = {});
    // Out of line, where the stubs are released before the channel.
    ~SystemServiceClient() override;

    bool GetNetworkStorageList(proto::korvane::system::ns::ListReply* reply) override;
    bool AddNetworkStorage(const proto::korvane::system::ns::AddRequest& request,
                           proto::korvane::system::ns::Response* reply) override;
    bool EditNetworkStorage(const proto::korvane::system::ns::EditRequest& request,
                            proto::korvane::system::ns::Response* reply) override;
    bool RemoveNetworkStorage(const proto::korvane::system::ns::Request& request,
                              proto::korvane::system::ns::Response* reply) override;
    // The exception among the methods: its result is the success flag inside the reply, so false
    // can mean an inaccessible share as well as a failed call.
    bool IsNetworkStorageAccessible(const proto::korvane::system::ns::Request& request,
                                    proto::korvane::system::ns::Response* reply) override;
    bool TestNetworkStorageConnection(const proto::korvane::system::ns::NetowkStorageConfig& request,
                                      proto::korvane::system::ns::Response* reply) override;
    bool SetDateTimeUTC(const proto::korvane::ds::systemservice::DataTimeUTC& request, RequestStatus* reply) override;
    bool GetDateTimeUTC(proto::korvane::ds::systemservice::DataTimeUTCResponse* reply) override;
    bool EnableNTP(RequestStatus* reply) override;
    bool DisableNTP(RequestStatus* reply) override;
    bool IsNTPEnabled(proto::korvane::ds::systemservice::NtpServerInfoResponse* reply) override;
    bool IsThisNTPServerAvailable(const proto::korvane::ds::systemservice::NtpServerName& request,
                                  proto::korvane::ds::systemservice::IsNtpAvailableResponse* reply) override;
    bool GetStatusOfConfiguredNTPServer(proto::korvane::ds::systemservice::NtpAvailableCheckResponse* reply) override;
    bool SetNTPServer(const proto::korvane::ds::systemservice::NtpServerName& request, RequestStatus* reply) override;
    bool GetAttachedUsbStorageDeviceMountPaths(proto::korvane::ds::common::FsPathsResponse* reply) override;
    bool GetLCDBacklightStatus(proto::korvane::ds::systemservice::LCDBacklightStatusResponse* reply) override;
    bool TurnOnLCDBacklight(RequestStatus* reply) override;
    bool TurnOffLCDBacklight(RequestStatus* reply) override;
    bool SetLCDBacklightBrightness(const proto::korvane::ds::systemservice::LCDBacklightBrightness& request,
                                   RequestStatus* reply) override;
    bool GetSystemKeyboardLayout(proto::korvane::ds::common::GenericStrDataResponse* reply) override;
    bool SetSystemKeyboardLayout(const proto::korvane::ds::common::GenericStrDataRequest& request,
                                 RequestStatus* reply) override;
    bool PowerOff(RequestStatus* reply) override;
    bool HotReboot(RequestStatus* reply) override;
    bool GetNetworkSettings(proto::korvane::ds::appsettings::NetworkSettingsResponse* reply) override;
    // Runs under networkCall, while the other methods run under call.
    bool SetNetworkSettings(const proto::korvane::ds::appsettings::NetworkSettings& request,
                            RequestStatus* reply) override;
    bool EncryptSecret(const proto::korvane::ds::common::GenericStrDataRequest& request,
                       proto::korvane::ds::common::GenericStrDataResponse* reply) override;
    bool DecryptSecret(const proto::korvane::ds::common::GenericStrDataRequest& request,
                       proto::korvane::ds::common::GenericStrDataResponse* reply) override;

private:
    // Kind of limit, not a duration, so the methods name which one they need and the values stay
    // in SystemServiceDeadlines.
    enum class Deadline { kCall, kNetworkCall };
    // Declared here but defined in the source file, which is enough because it is private and used
    // there alone. A use from another source file would not link.
    template <typename Reply, typename Rpc>
    bool call(Reply* reply, Deadline deadline, Rpc rpc);

    // One lock for all six stubs; it also makes the class impossible to copy. A method that holds
    // it must not call another method of the same object.
    std::mutex mutex;
    // Must stay declared ahead of the stubs, which are built from it in the constructor's
    // initialiser list.
    std::shared_ptr<grpc::Channel> channel;
    SystemServiceDeadlines deadlines;
    // Comes from the separate network storage package; the other five stubs belong to the
    // systemservice packages.
    std::unique_ptr<grpc::korvane::system::ns::kovrane_system_ns::Stub> shares;
    std::unique_ptr<grpc::korvane::systemservice::SystemServiceManagement::Stub> management;
    std::unique_ptr<grpc::korvane::systemservice::kb::SystemServiceKeyboard::Stub> keyboard;
    std::unique_ptr<grpc::korvane::systemservice::lcd::SystemServiceLcd::Stub> lcd;
    std::unique_ptr<grpc::korvane::systemservice::power::SystemServicePower::Stub> power;
    std::unique_ptr<grpc::korvane::systemservice::network::SystemServiceNetwork::Stub> network;
};

}  // namespace korvane::clients
