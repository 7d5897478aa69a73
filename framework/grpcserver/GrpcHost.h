#pragma once

#include "serviceinit/ServicePart.h"

#include <grpcpp/impl/service_type.h>
#include <grpcpp/server.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace korvane::grpcserver {

// A service with calls that stay open until the client leaves (server streams). The host asks it
// to end them before it shuts its server down, so that a stop never waits for a stream: every
// open stream returns at once and a stream opened afterwards returns at its start.
class StreamingService {
public:
    virtual ~StreamingService() = default;
    virtual void endStreams() = 0;
};

// Where a service serves gRPC. The server always binds "localhost" (loopback only).
struct GrpcHostSettings {
    std::string title;         // names the server in its log lines
    int port = 0;              // the service's own port
    std::string portVariable{};  // environment variable that replaces the port when set; 0 picks a free one
    // Running calls are cancelled after it. Shut-down also waits for connected clients to
    // close; an idle synchronous client does so at its next backup poll (5 s by default).
    std::chrono::milliseconds shutdownDeadline{5000};
    std::chrono::milliseconds answerTimeout{5000};     // how long start waits for the port to answer
};

// Owns a service's synchronous gRPC server, as one part of the service's body: registers the
// services in the order they were added, with server reflection, on "localhost:<port>", and
// starts only when the port answers. A port that cannot be bound refuses the start with a
// critical line. Stopping ends the open streams of every StreamingService, shuts the server down
// with the deadline, then waits for it.
//
//     auto host = std::make_shared<GrpcHost>(settings);
//     host->addService(std::make_shared<SomeServiceImpl>(...));   // before the host starts
//     parts.add(host);                                              // after what the services use
class GrpcHost final : public serviceinit::ServicePart {
public:
    explicit GrpcHost(GrpcHostSettings settings);
    ~GrpcHost() override;

    // Registered in the order added; the host holds a share of each until it has stopped.
    GrpcHost& addService(std::shared_ptr<::grpc::Service> service);

    const char* name() const override { return "gRPC server"; }
    bool initialize() override;
    void uninitialize() override;

    // The port the server listens on, once started (the selected one when 0 was asked for).
    int port() const { return listeningPort; }
    std::string address() const { return "localhost:" + std::to_string(listeningPort); }

private:
    bool resolvePort();
    bool portAnswers() const;

    GrpcHostSettings settings;
    std::vector<std::shared_ptr<::grpc::Service>> services;
    std::unique_ptr<::grpc::Server> server;
    int listeningPort = 0;
};

}  // namespace korvane::grpcserver
