/*
 * Runs a gRPC server whose handlers all pass their call to KeystoneSim::answer(), which records it
 * and picks the outcome from the options. Handlers run on gRPC threads, so the stopping flag they
 * share with stop() is guarded by hangMutex.
 */
#include "KeystoneSim.h"

#include "korvane_masterservice.grpc.pb.h"
#include "utils/grpc/MessageLimits.h"

namespace korvane::sim::keystone {

namespace {

using google::protobuf::Empty;

class MasterService final : public grpc::korvane::masterservice::MasterService::Service {
public:
    explicit MasterService(KeystoneSim& sim) : sim(sim) {}
    grpc::Status ImportDatabase(grpc::ServerContext* context, const proto::korvane::ds::datatransfer::DataImportRequest* request,
                                Empty*) override {
        return sim.answer(context, "ImportDatabase", *request);
    }
    grpc::Status ResetDevice(grpc::ServerContext* context, const proto::korvane::ds::devicereset::DeviceResetRequest* request,
                             Empty*) override {
        return sim.answer(context, "ResetDevice", *request);
    }
    grpc::Status NotifyServiceStatus(grpc::ServerContext* context,
                                     const proto::korvane::ds::servicenotification::ServiceStatusNotification* request,
                                     Empty*) override {
        return sim.answer(context, "NotifyServiceStatus", *request);
    }

private:
    // A plain reference: the KeystoneSim owns this service and so outlives it.
    KeystoneSim& sim;
};

}  // namespace

// The parameter has been moved from by the time the recorder is built, hence this->options; that
// member is declared before recorder and so is ready.
KeystoneSim::KeystoneSim(KeystoneOptions options)
    : options(std::move(options)), recorder(this->options.recordPath), service(std::make_unique<MasterService>(*this)) {}

KeystoneSim::~KeystoneSim() { stop(); }

bool KeystoneSim::start() {
    grpc::ServerBuilder builder;
    korvane::utils::grpc::applyMessageLimits(builder);
    // With port 0 the system picks a free port, and boundPort receives the real one.
    builder.AddListeningPort(options.listen, grpc::InsecureServerCredentials(), &boundPort);
    builder.RegisterService(service.get());
    server = builder.BuildAndStart();
    return server != nullptr && boundPort != 0;
}

void KeystoneSim::stop() {
    {
        // Hung calls have to be released before Shutdown(), which waits for running handlers to
        // return. A second stop(), as from the destructor, finds no server and returns.
        std::lock_guard<std::mutex> lock(hangMutex);
        stopping = true;
    }
    hangWake.notify_all();
    if (!server) return;
    server->Shutdown();
    server->Wait();
    server.reset();
}

std::string KeystoneSim::target() const {
    const auto colon = options.listen.rfind(':');
    return options.listen.substr(0, colon) + ":" + std::to_string(boundPort);
}

grpc::Status KeystoneSim::answer(grpc::ServerContext* context, const std::string& rpc,
                                 const google::protobuf::Message& request) {
    // Recorded before the outcome is chosen, so failed and hung calls are on record too. An rpc
    // named by both options hangs.
    recorder.record(rpc, request);
    if (rpc == options.hangRpc) {
        // A client's cancellation does not signal hangWake, so the wait wakes every 20 ms to check
        // for it.
        std::unique_lock<std::mutex> lock(hangMutex);
        while (!stopping && !context->IsCancelled()) hangWake.wait_for(lock, std::chrono::milliseconds(20));
        return grpc::Status(grpc::StatusCode::CANCELLED, "hung call released");
    }
    if (rpc == options.failRpc) return grpc::Status(grpc::StatusCode::UNAVAILABLE, rpc + " unavailable");
    return grpc::Status::OK;
}

}  // namespace korvane::sim::keystone
