// GetSensorManagerIpAddress and GetAllMethodSettings through the touch interface's clients
// against the same RPC on a bare stub of a channel of its own, same server, same run, one caller.
#include <grpcpp/grpcpp.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "BackendProcess.h"
#include "AlternatedRounds.h"
#include "frontend/clients/MeasurementServiceClient.h"
#include "frontend/clients/MethodSettingServiceClient.h"

namespace {

// Eight rounds a side, each the median of 50 calls, after 20 warm-up calls of each.
template <class Wrapped, class Bare>
void compare(const char* name, Wrapped wrapped, Bare bare) {
    // A gRPC channel connects on first use, so the first call of each side costs far more than the
    // later ones; here that happens before any round is timed.
    for (int i = 0; i < 20; ++i) wrapped(), bare();
    korvane::bench::alternatedRounds(std::string(name) + " through the client", 8,
                                     korvane::bench::medianOfCallsUs(50, wrapped),
                                     korvane::bench::medianOfCallsUs(50, bare), korvane::bench::ratioAtMost(1.10), "us");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    korvane::testsupport::BackendProcess backend(KORVANE_LEDGERD_PATH, "clients_bench");
    if (!backend.start()) {
        std::fprintf(stderr, "korvane-ledgerd did not start\n%s", backend.output().c_str());
        return 1;
    }
    // Both bare stubs share this channel, while the clients are given only the target address.
    const auto bareChannel = grpc::CreateChannel(backend.target(), grpc::InsecureChannelCredentials());
    MeasurementServiceClient measurement(backend.target());
    auto measurementStub = grpc::korvane::measurement::MeasurementService::NewStub(bareChannel);
    // compare returns only when its rounds are done, so the lambdas may hold references to locals,
    // and the two RPCs are never measured at the same time.
    compare(
        "GetSensorManagerIpAddress",
        [&] {
            // The reply is made inside the call on both sides, so creating and freeing the message
            // weighs equally on each.
            proto::korvane::ds::sensorsmessages::SensorManagerIpAddressGetResponse reply;
            measurement.GetSensorManagerIpAddress(&reply);
        },
        [&] {
            // A ClientContext serves a single call and can't be reused, so making one is a
            // necessary part of each bare call.
            grpc::ClientContext context;
            proto::korvane::ds::sensorsmessages::SensorManagerIpAddressGetResponse reply;
            measurementStub->GetSensorManagerIpAddress(&context, google::protobuf::Empty(), &reply);
        });
    MethodSettingServiceClient methods(backend.target());
    auto methodStub = grpc::korvane::methodsetting::MethodSettingManagement::NewStub(bareChannel);
    compare(
        "GetAllMethodSettings",
        [&] {
            proto::korvane::ds::methodsetting::MethodSettingListResponse reply;
            methods.GetAllMethodSettings(&reply);
        },
        [&] {
            grpc::ClientContext context;
            proto::korvane::ds::methodsetting::MethodSettingListResponse reply;
            methodStub->GetAllMethodSettings(&context, google::protobuf::Empty(), &reply);
        });
    backend.stop();
    return 0;
}
