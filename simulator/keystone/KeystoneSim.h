#pragma once

#include <grpcpp/grpcpp.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "CallRecorder.h"

namespace korvane::sim::keystone {

struct KeystoneOptions {
    std::string listen = "127.0.0.1:50060";
    std::string failRpc;  // answered UNAVAILABLE
    std::string hangRpc;  // never answered
    std::string recordPath;
};

// The stand-in of the master service: records each call and answers it empty, unavailable or
// never, as the options say.
class KeystoneSim {
public:
    explicit KeystoneSim(KeystoneOptions options);
    ~KeystoneSim();
    // Starts listening; false when the address cannot be bound.
    bool start();
    void stop();
    std::string target() const;

    // Used by the service: the answer for one call of rpc.
    grpc::Status answer(grpc::ServerContext* context, const std::string& rpc, const google::protobuf::Message& request);

private:
    KeystoneOptions options;
    sysgov::CallRecorder recorder;
    std::unique_ptr<grpc::Service> service;
    std::unique_ptr<grpc::Server> server;
    int boundPort = 0;
    std::mutex hangMutex;
    std::condition_variable hangWake;
    bool stopping = false;
};

}  // namespace korvane::sim::keystone
