/*
 * Runs a real gRPC server inside the test process, with the service object and its server in one
 * class. The constructor registers the object and starts listening, after which gRPC's threads
 * enter the handlers while the test reads the counters. What a handler does is chosen by the mode,
 * fixed at construction, and for streams by two public settings that must be in place before the
 * call. Handlers that hang leave only on cancellation, which the destructor brings about if the
 * client has not.
 */
#pragma once

#include <grpcpp/grpcpp.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "korvane_client_test_service.grpc.pb.h"

// A loopback server of the client test service: Answer fails with 14 "abc", echoes, or hangs
// until the call is cancelled; Notes sends a number of notes and then ends or hangs.
class ClientTestServer final : public grpc::korvane::clienttest::ClientTestService::Service {
public:
    enum class Mode { Fail, Echo, Hang };

    // Port 0 asks the system for a free port; BuildAndStart() writes the one chosen into port, so
    // target() and boundPort() are meaningful from then on. A fixed port lets a new server take
    // the place of an earlier one.
    explicit ClientTestServer(Mode mode = Mode::Fail, int fixedPort = 0) : mode(mode) {
        grpc::ServerBuilder builder;
        builder.AddListeningPort("127.0.0.1:" + std::to_string(fixedPort), grpc::InsecureServerCredentials(), &port);
        builder.RegisterService(this);
        server = builder.BuildAndStart();
    }
    // A deadline of now cancels calls still running, which releases handlers in waitForCancel(); a
    // Shutdown() without deadline would wait for them without end.
    ~ClientTestServer() override { server->Shutdown(std::chrono::system_clock::now()); }

    int boundPort() const { return port; }
    std::string target() const { return "127.0.0.1:" + std::to_string(port); }

    grpc::Status Answer(grpc::ServerContext* context, const grpc::korvane::clienttest::Note* request,
                        grpc::korvane::clienttest::Note* reply) override {
        // Counted before the mode is looked at, so failed and cancelled calls are included.
        ++calls;
        if (mode == Mode::Fail) return {grpc::StatusCode::UNAVAILABLE, "abc"};
        if (mode == Mode::Hang) waitForCancel(context);
        reply->set_text(request->text());
        return grpc::Status::OK;
    }

    grpc::Status Notes(grpc::ServerContext* context, const grpc::korvane::clienttest::Note*,
                       grpc::ServerWriter<grpc::korvane::clienttest::Note>* writer) override {
        ++streams;
        for (int i = 0; i < notesPerStream; ++i) {
            grpc::korvane::clienttest::Note note;
            note.set_text(std::to_string(i));
            writer->Write(note);
        }
        if (hangAfterNotes) waitForCancel(context);
        return grpc::Status::OK;
    }

    // Atomic because handlers on gRPC's threads add to it while the test thread reads.
    std::atomic<int> calls{0};
    std::atomic<int> streams{0};
    int notesPerStream = 0;
    bool hangAfterNotes = true;

private:
    static void waitForCancel(grpc::ServerContext* context) {
        while (!context->IsCancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    Mode mode;
    int port = 0;
    std::unique_ptr<grpc::Server> server;
};
