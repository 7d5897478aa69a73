#pragma once

#include <grpcpp/grpcpp.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "CallRecorder.h"
#include "SecretCipher.h"
#include "korvane_datastructures_applicationsettings.pb.h"

namespace korvane::sim::sysgov {

struct SysgovOptions {
    std::string listen = "127.0.0.1:50061";
    std::vector<std::string> ntpServers;
    std::string failRpc;  // answered unsuccessful
    std::string hangRpc;  // never answered
    std::string recordPath;
    std::string usbRoot;     // its subdirectories are the attached USB drives
    std::string sharesFile;  // the network shares as the protobuf JSON of a ListReply
};

// What the stand-in keeps in memory of the operating system.
struct SysgovState {
    std::mutex mutex;
    long long clockOffsetSeconds = 0;
    std::string ntpServer;
    bool ntpEnabled = true;
    proto::korvane::ds::appsettings::NetworkSettings network;
};

// Runs every call: records it, answers it unsuccessful or never as the options say, else
// hands it to the call's own body.
class SysgovCalls {
public:
    explicit SysgovCalls(const SysgovOptions& options);
    ~SysgovCalls();

    template <typename Request, typename Reply, typename Body>
    grpc::Status serve(grpc::ServerContext* context, const std::string& rpc, const Request& request, Reply* reply,
                       Body body) {
        recordCall(rpc, request);
        if (rpc == options.hangRpc) return hang(context);
        if (rpc == options.failRpc) {
            setOutcome(reply, false, "Error: " + rpc + " failed");
            return grpc::Status::OK;
        }
        setOutcome(reply, true, {});
        body(request, reply);
        return grpc::Status::OK;
    }
    template <typename Request, typename Reply>
    grpc::Status succeed(grpc::ServerContext* context, const std::string& rpc, const Request& request, Reply* reply) {
        return serve(context, rpc, request, reply, [](const Request&, Reply*) {});
    }

    // The reply's status (the reply itself when it is one): successfull and the error text.
    static void setOutcome(google::protobuf::Message* reply, bool success, const std::string& text);

    void releaseHungCalls();
    SysgovState& state() { return sysState; }
    const SysgovOptions& settings() const { return options; }
    const SecretCipher& cipher() const { return secrets; }

private:
    void recordCall(const std::string& rpc, const google::protobuf::Message& request);
    grpc::Status hang(grpc::ServerContext* context);

    SysgovOptions options;
    SysgovState sysState;
    SecretCipher secrets;
    CallRecorder recorder;
    std::mutex hangMutex;
    std::condition_variable hangWake;
    bool stopping = false;
};

// The stand-in of the system service: the six services on one loopback port.
class SysgovSim {
public:
    explicit SysgovSim(SysgovOptions options);
    ~SysgovSim();
    // Starts listening; false when the address cannot be bound.
    bool start();
    void stop();
    void wait();
    int port() const { return boundPort; }
    std::string target() const;
    SysgovCalls& calls() { return *callsImpl; }

private:
    SysgovOptions options;
    std::unique_ptr<SysgovCalls> callsImpl;
    std::vector<std::unique_ptr<grpc::Service>> services;
    std::unique_ptr<grpc::Server> server;
    int boundPort = 0;
};

}  // namespace korvane::sim::sysgov
