#pragma once

// A paged listing's controller against the bare RPCs of the same listing: the service on a gRPC
// server of its own on a free loopback port, a channel of the bare client's own to it, numbered
// reads, and a call timed until the controller's signal.
#include "korvane_datastructures_common.pb.h"

#include <grpcpp/grpcpp.h>

#include <QSignalSpy>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvane::bench {

// Replies of a whole listing are large: up to 64 MiB both ways.
constexpr int kListingMessageBytes = 64 << 20;

class LoopbackServer {
public:
    explicit LoopbackServer(grpc::Service& service) {
        int port = 0;
        grpc::ServerBuilder builder;
        builder.SetMaxSendMessageSize(kListingMessageBytes);
        builder.AddListeningPort("127.0.0.1:0", grpc::InsecureServerCredentials(), &port);
        builder.RegisterService(&service);
        server = builder.BuildAndStart();
        address = "127.0.0.1:" + std::to_string(port);
    }
    ~LoopbackServer() { server->Shutdown(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    const std::string& target() const { return address; }
    // A channel of its own, apart from the controller's.
    std::shared_ptr<grpc::Channel> bareChannel() const {
        grpc::ChannelArguments arguments;
        arguments.SetMaxReceiveMessageSize(kListingMessageBytes);
        return grpc::CreateCustomChannel(address, grpc::InsecureChannelCredentials(), arguments);
    }

private:
    std::unique_ptr<grpc::Server> server;
    std::string address;
};

// count bare reads of the records numbered from first on, through the stub's read by id.
template <class Stub, class Reply>
void readNumbered(Stub& stub,
                  grpc::Status (Stub::*read)(grpc::ClientContext*, const proto::korvane::ds::common::UniqueID&, Reply*),
                  int first, int count) {
    for (int i = first; i < first + count; ++i) {
        grpc::ClientContext context;
        proto::korvane::ds::common::UniqueID id;
        id.set_uuid(std::to_string(i));
        Reply reply;
        (stub.*read)(&context, id, &reply);
    }
}

// A call timed until the controller's signal has come (up to a minute).
inline std::function<void()> untilSignal(QSignalSpy& spy, std::function<void()> call) {
    return [&spy, call = std::move(call)] {
        spy.clear();
        call();
        if (spy.isEmpty()) spy.wait(60000);
    };
}

}  // namespace korvane::bench
