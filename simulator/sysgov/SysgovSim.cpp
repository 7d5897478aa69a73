/*
 * Answers the system service's gRPC calls from memory and from the configured files and
 * directories, leaving the host's clock, network and power alone. Handlers go through
 * SysgovCalls::serve, directly or by way of succeed; it records the call, then hangs it, fails it,
 * or marks the reply successful and runs the handler's body. A body that meets a problem
 * overwrites that mark with setOutcome, and the gRPC status stays OK. The service classes share
 * one SysgovCalls, whose changing state is guarded by a mutex because gRPC runs handlers on
 * several threads. SysgovSim owns the server, the services and that shared object.
 */
#include "SysgovSim.h"

#include "utils/ProtoJsonReader.h"
#include "utils/grpc/MessageLimits.h"

#include <Poco/Base64Decoder.h>
#include <Poco/Base64Encoder.h>
#include <Poco/Exception.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <chrono>
#include <ctime>
#include <sstream>

#include "datastructures/NetworkSettingsCheck.h"
#include "korvane_core_system_kb.grpc.pb.h"
#include "korvane_core_system_lcd.grpc.pb.h"
#include "korvane_core_system_network.grpc.pb.h"
#include "korvane_core_system_ns.grpc.pb.h"
#include "korvane_core_system_power.grpc.pb.h"
#include "korvane_core_system_service.grpc.pb.h"

namespace korvane::sim::sysgov {

namespace {

using google::protobuf::Empty;
namespace common = proto::korvane::ds::common;
namespace sys = proto::korvane::ds::systemservice;
namespace app = proto::korvane::ds::appsettings;
namespace ns = proto::korvane::system::ns;

// The directories directly below root, sorted; none without a root.
std::vector<std::string> usbDrives(const std::string& root) {
    std::vector<std::string> drives;
    std::error_code error;
    // The error_code overload turns a missing directory into false instead of an exception, so a
    // wrong path gives an empty list.
    if (root.empty() || !std::filesystem::is_directory(root, error)) return drives;
    for (const auto& entry : std::filesystem::directory_iterator(root, error))
        if (entry.is_directory()) drives.push_back(entry.path().string());
    // Directory iteration has no defined order; sorting keeps the reply the same from call to
    // call.
    std::sort(drives.begin(), drives.end());
    return drives;
}

using StatusReply = proto::korvane::ds::status::RequestStatus;

// Shared by utcText and parseUtc, so a time text returned by one call can be sent back in another.
constexpr const char* kTimeFormat = "%Y-%m-%d %H:%M:%S";

std::optional<std::string> fromBase64(const std::string& text) {
    try {
        std::istringstream in(text);
        Poco::Base64Decoder decoder(in);
        std::ostringstream out;
        out << decoder.rdbuf();
        return out.str();
    } catch (const Poco::Exception&) {
        return std::nullopt;
    }
}

// close writes the last, incomplete group with its padding, so it must come before out is read:
// the single byte "A" becomes "QQ==" only then.
std::string toBase64(const std::string& data) {
    std::ostringstream out;
    Poco::Base64Encoder encoder(out, 0);
    encoder << data;
    encoder.close();
    return out.str();
}

long long nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Uses gmtime_r rather than gmtime because handlers run concurrently and gmtime shares a static
// buffer. A four-digit year takes 19 characters plus the terminator, well within the 32 of the
// buffer. For example, 60 gives "1970-01-01 00:01:00".
std::string utcText(long long seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, kTimeFormat, &tm);
    return text;
}

// Accepts the text only if the format consumes all of it: "1970-01-01 00:01:00" gives 60, while
// the same text with a trailing "Z" gives nullopt. timegm reads the fields as UTC, where mktime
// would apply the host's time zone.
std::optional<long long> parseUtc(const std::string& text) {
    std::tm tm{};
    const char* end = strptime(text.c_str(), kTimeFormat, &tm);
    if (!end || *end != '\0') return std::nullopt;
    return static_cast<long long>(timegm(&tm));
}

// Keeps the simulated clock and NTP settings in the shared state, lists USB directories and seals
// secrets. The server list and the USB root come from the options, which do not change after
// construction and are therefore read without the lock.
class Management final : public grpc::korvane::systemservice::SystemServiceManagement::Service {
public:
    explicit Management(SysgovCalls& calls) : calls(calls) {}

    grpc::Status SetDateTimeUTC(grpc::ServerContext* c, const sys::DataTimeUTC* q, StatusReply* r) override {
        return calls.serve(c, "SetDateTimeUTC", *q, r, [this](const sys::DataTimeUTC& req, StatusReply* rep) {
            const auto seconds = parseUtc(req.timeutc());
            // Leaves the body before the state is touched, so an invalid time keeps the previous
            // offset.
            if (!seconds) return SysgovCalls::setOutcome(rep, false, "Error: SetDateTimeUTC failed invalid time");
            std::lock_guard<std::mutex> lock(calls.state().mutex);
            // Stores a difference instead of a time so that the simulated clock keeps running. If
            // the host is at 1000 and the request says 1600, the offset is 600, and ten seconds
            // later GetDateTimeUTC reports 1610.
            calls.state().clockOffsetSeconds = *seconds - nowSeconds();
        });
    }
    grpc::Status GetDateTimeUTC(grpc::ServerContext* c, const Empty* q, sys::DataTimeUTCResponse* r) override {
        return calls.serve(c, "GetDateTimeUTC", *q, r, [this](const Empty&, sys::DataTimeUTCResponse* rep) {
            std::lock_guard<std::mutex> lock(calls.state().mutex);
            rep->mutable_datatimeutc()->set_timeutc(utcText(nowSeconds() + calls.state().clockOffsetSeconds));
        });
    }
    grpc::Status EnableNTP(grpc::ServerContext* c, const Empty* q, StatusReply* r) override {
        return calls.serve(c, "EnableNTP", *q, r, [this](const Empty&, StatusReply*) { setNtp(true); });
    }
    grpc::Status DisableNTP(grpc::ServerContext* c, const Empty* q, StatusReply* r) override {
        return calls.serve(c, "DisableNTP", *q, r, [this](const Empty&, StatusReply*) { setNtp(false); });
    }
    grpc::Status IsNTPEnabled(grpc::ServerContext* c, const Empty* q, sys::NtpServerInfoResponse* r) override {
        return calls.serve(c, "IsNTPEnabled", *q, r, [this](const Empty&, sys::NtpServerInfoResponse* rep) {
            std::lock_guard<std::mutex> lock(calls.state().mutex);
            rep->set_ntpservername(calls.state().ntpServer);
            rep->set_ntpstatus(calls.state().ntpEnabled);
        });
    }
    grpc::Status IsThisNTPServerAvailable(grpc::ServerContext* c, const sys::NtpServerName* q,
                                          sys::IsNtpAvailableResponse* r) override {
        return calls.serve(c, "IsThisNTPServerAvailable", *q, r,
                           [this](const sys::NtpServerName& req, sys::IsNtpAvailableResponse* rep) {
                               rep->set_ntpservername(req.ntpservername());
                               // Availability means being in the configured list; no network
                               // request is made.
                               rep->set_ntpavailabe(available(req.ntpservername()));
                           });
    }
    grpc::Status GetStatusOfConfiguredNTPServer(grpc::ServerContext* c, const Empty* q,
                                                sys::NtpAvailableCheckResponse* r) override {
        return calls.serve(c, "GetStatusOfConfiguredNTPServer", *q, r,
                           [this](const Empty&, sys::NtpAvailableCheckResponse* rep) {
                               std::lock_guard<std::mutex> lock(calls.state().mutex);
                               const auto& s = calls.state();
                               rep->set_ntpservername(s.ntpServer);
                               // Both conditions are needed: with NTP on and "a,b" as the known
                               // servers, "a" counts as synchronised and "c" does not. Calling
                               // available while holding the state mutex cannot deadlock, as it
                               // takes no lock.
                               const bool synched = s.ntpEnabled && available(s.ntpServer);
                               rep->set_ntpstatus(synched);
                               // The last synchronisation is reported as the current simulated
                               // time, and the field stays unset when not synchronised.
                               if (synched) rep->set_timelastsynch(utcText(nowSeconds() + s.clockOffsetSeconds));
                           });
    }
    grpc::Status SetNTPServer(grpc::ServerContext* c, const sys::NtpServerName* q, StatusReply* r) override {
        return calls.serve(c, "SetNTPServer", *q, r, [this](const sys::NtpServerName& req, StatusReply*) {
            std::lock_guard<std::mutex> lock(calls.state().mutex);
            // Any name is stored, even one outside the configured list;
            // GetStatusOfConfiguredNTPServer then reports it as not synchronised.
            calls.state().ntpServer = req.ntpservername();
        });
    }
    grpc::Status GetAttachedUsbStorageDeviceMountPaths(grpc::ServerContext* c, const Empty* q,
                                                       common::FsPathsResponse* r) override {
        return calls.serve(c, "GetAttachedUsbStorageDeviceMountPaths", *q, r,
                           [this](const Empty&, common::FsPathsResponse* rep) {
                               for (const auto& path : usbDrives(calls.settings().usbRoot))
                                   rep->add_paths()->set_path(path);
                           });
    }
    grpc::Status EncryptSecret(grpc::ServerContext* c, const common::GenericStrDataRequest* q,
                               common::GenericStrDataResponse* r) override {
        return calls.serve(c, "EncryptSecret", *q, r,
                           [this](const common::GenericStrDataRequest& req, common::GenericStrDataResponse* rep) {
                               // The text travels as base64 in both directions because the sealed
                               // bytes are binary: the request is decoded, sealed, and the result
                               // encoded again. A nullopt from either step ends in the same
                               // failure reply.
                               const auto plain = fromBase64(req.data());
                               const auto sealed = plain ? calls.cipher().seal(*plain) : std::nullopt;
                               if (!sealed) return SysgovCalls::setOutcome(rep, false, "encrypt failed");
                               rep->set_data(toBase64(*sealed));
                           });
    }
    grpc::Status DecryptSecret(grpc::ServerContext* c, const common::GenericStrDataRequest* q,
                               common::GenericStrDataResponse* r) override {
        return calls.serve(c, "DecryptSecret", *q, r,
                           [this](const common::GenericStrDataRequest& req, common::GenericStrDataResponse* rep) {
                               // Reverses EncryptSecret. The key belongs to this SysgovCalls, so a
                               // secret sealed before a restart of the simulator no longer opens.
                               const auto sealed = fromBase64(req.data());
                               const auto plain = sealed ? calls.cipher().open(*sealed) : std::nullopt;
                               if (!plain) return SysgovCalls::setOutcome(rep, false, "decrypt failed");
                               rep->set_data(toBase64(*plain));
                           });
    }

private:
    // Takes the state mutex itself, so a caller must not already hold it: std::mutex is not
    // recursive.
    void setNtp(bool on) {
        std::lock_guard<std::mutex> lock(calls.state().mutex);
        calls.state().ntpEnabled = on;
    }
    bool available(const std::string& server) const {
        const auto& list = calls.settings().ntpServers;
        return std::find(list.begin(), list.end(), server) != list.end();
    }
    SysgovCalls& calls;
};

// Keeps no backlight state: these calls are recorded and reported successful, and
// GetLCDBacklightStatus returns its other fields at their defaults whatever was set before.
class Lcd final : public grpc::korvane::systemservice::lcd::SystemServiceLcd::Service {
public:
    explicit Lcd(SysgovCalls& calls) : calls(calls) {}
    grpc::Status GetLCDBacklightStatus(grpc::ServerContext* c, const Empty* q,
                                       sys::LCDBacklightStatusResponse* r) override {
        return calls.succeed(c, "GetLCDBacklightStatus", *q, r);
    }
    grpc::Status TurnOnLCDBacklight(grpc::ServerContext* c, const Empty* q, StatusReply* r) override {
        return calls.succeed(c, "TurnOnLCDBacklight", *q, r);
    }
    grpc::Status TurnOffLCDBacklight(grpc::ServerContext* c, const Empty* q, StatusReply* r) override {
        return calls.succeed(c, "TurnOffLCDBacklight", *q, r);
    }
    grpc::Status SetLCDBacklightBrightness(grpc::ServerContext* c, const sys::LCDBacklightBrightness* q,
                                           StatusReply* r) override {
        return calls.succeed(c, "SetLCDBacklightBrightness", *q, r);
    }

private:
    SysgovCalls& calls;
};

// As with the backlight, a layout that was set is only recorded; GetSystemKeyboardLayout does not
// return it.
class Keyboard final : public grpc::korvane::systemservice::kb::SystemServiceKeyboard::Service {
public:
    explicit Keyboard(SysgovCalls& calls) : calls(calls) {}
    grpc::Status GetSystemKeyboardLayout(grpc::ServerContext* c, const Empty* q,
                                         common::GenericStrDataResponse* r) override {
        return calls.succeed(c, "GetSystemKeyboardLayout", *q, r);
    }
    grpc::Status SetSystemKeyboardLayout(grpc::ServerContext* c, const common::GenericStrDataRequest* q,
                                         StatusReply* r) override {
        return calls.succeed(c, "SetSystemKeyboardLayout", *q, r);
    }

private:
    SysgovCalls& calls;
};

// Reports success without powering off or restarting anything, so the simulator keeps serving
// after either call.
class Power final : public grpc::korvane::systemservice::power::SystemServicePower::Service {
public:
    explicit Power(SysgovCalls& calls) : calls(calls) {}
    grpc::Status PowerOff(grpc::ServerContext* c, const Empty* q, StatusReply* r) override {
        return calls.succeed(c, "PowerOff", *q, r);
    }
    grpc::Status HotReboot(grpc::ServerContext* c, const Empty* q, StatusReply* r) override {
        return calls.succeed(c, "HotReboot", *q, r);
    }

private:
    SysgovCalls& calls;
};

// Holds the network settings in memory, so a successful SetNetworkSettings shows in the next
// GetNetworkSettings but does not reach the host.
class Network final : public grpc::korvane::systemservice::network::SystemServiceNetwork::Service {
public:
    explicit Network(SysgovCalls& calls) : calls(calls) {}
    grpc::Status GetNetworkSettings(grpc::ServerContext* c, const Empty* q, app::NetworkSettingsResponse* r) override {
        return calls.serve(c, "GetNetworkSettings", *q, r, [this](const Empty&, app::NetworkSettingsResponse* rep) {
            std::lock_guard<std::mutex> lock(calls.state().mutex);
            *rep->mutable_network_settings() = calls.state().network;
        });
    }
    grpc::Status SetNetworkSettings(grpc::ServerContext* c, const app::NetworkSettings* q, StatusReply* r) override {
        return calls.serve(c, "SetNetworkSettings", *q, r, [this](const app::NetworkSettings& req, StatusReply* rep) {
            // Checked before the lock and before any assignment, so a refused request leaves the
            // earlier settings whole.
            if (const auto error = datastructures::networkSettingsRequestError(req))
                return SysgovCalls::setOutcome(rep, false, *error);
            std::lock_guard<std::mutex> lock(calls.state().mutex);
            calls.state().network = req;
            // The header belongs to the request rather than to the settings; if kept, it would
            // come back in GetNetworkSettings replies.
            calls.state().network.clear_header();
        });
    }

private:
    SysgovCalls& calls;
};

// The list comes from the shares file alone. Adding, editing and removing are recorded and succeed
// without changing that file, so they have no effect on later lists.
class Shares final : public grpc::korvane::system::ns::kovrane_system_ns::Service {
public:
    explicit Shares(SysgovCalls& calls) : calls(calls) {}
    grpc::Status GetNetworkStorageList(grpc::ServerContext* c, const Empty* q, ns::ListReply* r) override {
        return calls.serve(c, "GetNetworkStorageList", *q, r, [this](const Empty&, ns::ListReply* rep) {
            // Read again on each call, so an edit to the file shows without a restart. A missing
            // or empty file yields empty text and thus a successful, empty list; text that does
            // not parse yields a failure with the reader's reason.
            std::ifstream in(calls.settings().sharesFile);
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            if (text.empty()) return;
            if (const auto read = korvane::utils::readProtoJson(text, *rep); !read)
                SysgovCalls::setOutcome(rep, false, "Error: the shares file does not read: " + read.why);
        });
    }
    grpc::Status AddNetworkStorage(grpc::ServerContext* c, const ns::AddRequest* q, ns::Response* r) override {
        return calls.succeed(c, "AddNetworkStorage", *q, r);
    }
    grpc::Status EditNetworkStorage(grpc::ServerContext* c, const ns::EditRequest* q, ns::Response* r) override {
        return calls.succeed(c, "EditNetworkStorage", *q, r);
    }
    grpc::Status RemoveNetworkStorage(grpc::ServerContext* c, const ns::Request* q, ns::Response* r) override {
        return calls.succeed(c, "RemoveNetworkStorage", *q, r);
    }
    grpc::Status IsNetworkStorageAccessible(grpc::ServerContext* c, const ns::Request* q, ns::Response* r) override {
        return calls.succeed(c, "IsNetworkStorageAccessible", *q, r);
    }
    grpc::Status TestNetworkStorageConnection(grpc::ServerContext* c, const ns::NetowkStorageConfig* q,
                                              ns::Response* r) override {
        return calls.succeed(c, "TestNetworkStorageConnection", *q, r);
    }

private:
    SysgovCalls& calls;
};

// Names the calls whose data must stay out of the record. A call added here needs a request field
// called "data", since recordCall clears that field by name.
bool isSecretCall(const std::string& rpc) { return rpc == "EncryptSecret" || rpc == "DecryptSecret"; }

}  // namespace

// The first known NTP server starts as the configured one, so it counts as available from the
// beginning. With an empty list the name is empty and no server is ever available.
SysgovCalls::SysgovCalls(const SysgovOptions& options) : options(options), recorder(options.recordPath) {
    sysState.ntpServer = options.ntpServers.empty() ? std::string() : options.ntpServers.front();
    sysState.network.set_dhcp_status(true);
}

SysgovCalls::~SysgovCalls() { releaseHungCalls(); }

// Works by reflection so that one function serves all reply types. A reply that has "successfull"
// itself is the status; otherwise its "status" message is created or reused. The field names,
// including this spelling, must match the proto definitions: a reply with neither field would lead
// to a null descriptor.
void SysgovCalls::setOutcome(google::protobuf::Message* reply, bool success, const std::string& text) {
    google::protobuf::Message* status = reply;
    if (!reply->GetDescriptor()->FindFieldByName("successfull")) {
        const auto* field = reply->GetDescriptor()->FindFieldByName("status");
        status = reply->GetReflection()->MutableMessage(reply, field);
    }
    const auto* descriptor = status->GetDescriptor();
    const auto* reflection = status->GetReflection();
    reflection->SetBool(status, descriptor->FindFieldByName("successfull"), success);
    const auto* errorField = descriptor->FindFieldByName("error");
    if (success) {
        // Removes an error left by an earlier outcome, so success never comes with an error text.
        reflection->ClearField(status, errorField);
        return;
    }
    auto* error = reflection->MutableMessage(status, errorField);
    error->GetReflection()->SetString(error, error->GetDescriptor()->FindFieldByName("text"), text);
}

// Clears the secret on a copy because the body still needs the original request. DecryptSecret is
// covered as well as EncryptSecret, so neither plain nor sealed text reaches the file.
void SysgovCalls::recordCall(const std::string& rpc, const google::protobuf::Message& request) {
    if (!isSecretCall(rpc)) return recorder.record(rpc, request);
    std::unique_ptr<google::protobuf::Message> copy(request.New());
    copy->CopyFrom(request);
    copy->GetReflection()->ClearField(copy.get(), copy->GetDescriptor()->FindFieldByName("data"));
    recorder.record(rpc, *copy);
}

// Holds the handler until the client cancels or the simulator stops. A cancellation does not
// notify hangWake, so the wait wakes every 20 ms to check for it; the mutex is released while
// waiting, which lets several calls hang at once.
grpc::Status SysgovCalls::hang(grpc::ServerContext* context) {
    std::unique_lock<std::mutex> lock(hangMutex);
    while (!stopping && !context->IsCancelled()) hangWake.wait_for(lock, std::chrono::milliseconds(20));
    return grpc::Status(grpc::StatusCode::CANCELLED, "hung call released");
}

// Sets the flag under the mutex so that a waiting call cannot check it, miss the notification and
// go back to sleep. The flag is never reset: later calls to the hanging RPC return CANCELLED at
// once.
void SysgovCalls::releaseHungCalls() {
    {
        std::lock_guard<std::mutex> lock(hangMutex);
        stopping = true;
    }
    hangWake.notify_all();
}

// Passes this->options because the parameter of the same name has already been moved from. This
// relies on options being declared before callsImpl, as members are initialised in declaration
// order.
SysgovSim::SysgovSim(SysgovOptions options)
    : options(std::move(options)), callsImpl(std::make_unique<SysgovCalls>(this->options)) {}

// Stops the server while the services and callsImpl still exist, since running handlers use both.
SysgovSim::~SysgovSim() { stop(); }

// The builder keeps plain pointers to the services, so they live in a member that outlasts the
// server. boundPort is filled in during BuildAndStart with the real port, also when the address
// asks for port 0, and stays 0 if binding fails; hence both checks in the result.
bool SysgovSim::start() {
    services.push_back(std::make_unique<Shares>(*callsImpl));
    services.push_back(std::make_unique<Management>(*callsImpl));
    services.push_back(std::make_unique<Keyboard>(*callsImpl));
    services.push_back(std::make_unique<Lcd>(*callsImpl));
    services.push_back(std::make_unique<Power>(*callsImpl));
    services.push_back(std::make_unique<Network>(*callsImpl));
    grpc::ServerBuilder builder;
    korvane::utils::grpc::applyMessageLimits(builder);
    builder.AddListeningPort(options.listen, grpc::InsecureServerCredentials(), &boundPort);
    for (auto& service : services) builder.RegisterService(service.get());
    server = builder.BuildAndStart();
    return server && boundPort > 0;
}

// Hung calls are released first because Shutdown without a deadline waits for running handlers,
// and a hung one would otherwise hold it up for as long as its client stays. A second call, or one
// without a server, returns at once.
void SysgovSim::stop() {
    if (!server) return;
    callsImpl->releaseHungCalls();
    server->Shutdown();
    server->Wait();
    server.reset();
}

// Blocks until the server is shut down from another thread; returns at once if there is no server.
void SysgovSim::wait() {
    if (server) server->Wait();
}

// Replaces the requested port with the bound one: "localhost:0" bound to 40123 gives
// "localhost:40123". Searching for the last colon keeps a bracketed IPv6 host whole. Meaningful
// only after start has succeeded.
std::string SysgovSim::target() const {
    const auto colon = options.listen.rfind(':');
    return options.listen.substr(0, colon) + ":" + std::to_string(boundPort);
}

}  // namespace korvane::sim::sysgov
