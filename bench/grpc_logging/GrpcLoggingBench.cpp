// Calls per second of a loopback unary call with request and response logging off, on at
// trace level (lines written to the debug log) and on with the debug log above debug level, each
// logging setting against logging off in alternated rounds.
#include "AlternatedRounds.h"
#include "korvane_logging_bench_service.grpc.pb.h"

#include "datastructures/ProtoAny.h"
#include "logging/Logger.h"
#include "utils/grpc/BaseGrpcService.h"

#include <Poco/File.h>
#include <Poco/Message.h>

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>
#include <grpcpp/security/server_credentials.h>
#include <grpcpp/server.h>
#include <grpcpp/server_builder.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

namespace common = proto::korvane::ds::common;
namespace at = proto::korvane::ds::audittrail;
using Clock = std::chrono::steady_clock;

class BenchService final : public grpc::korvane::loggingbench::LoggingBenchService::Service,
                           public korvane::utils::grpc::BaseGrpcService {
public:
    explicit BenchService(bool logPayloads) : BaseGrpcService(logPayloads) {}

    ::grpc::Status Small(::grpc::ServerContext*, const common::UniqueID* request,
                         common::CreateUpateResponse* response) override {
        logRequest(__PRETTY_FUNCTION__, *request);
        response->mutable_itemversionuuidpair()->set_itemuuid(request->uuid());
        response->mutable_itemversionuuidpair()->set_versionuuid("{0b9d4a4e-3f5e-4c2b-9a41-2d6f1e8c7b30}");
        response->mutable_status()->set_successfull(true);
        logResponse(__PRETTY_FUNCTION__, *response);
        return ::grpc::Status::OK;
    }

    ::grpc::Status Large(::grpc::ServerContext*, const at::AuditTrailListResponse* request,
                         at::AuditTrailListResponse* response) override {
        logRequest(__PRETTY_FUNCTION__, *request);
        *response = *request;
        logResponse(__PRETTY_FUNCTION__, *response);
        return ::grpc::Status::OK;
    }
};

// An audit-trail report document of about 100 kB.
at::AuditTrailListResponse largeReport() {
    at::AuditTrailListResponse report;
    report.set_user_name("Anna Berg");
    report.set_used_sort("Date");
    report.set_date_interval("1.3.2024 - 31.3.2024");
    report.set_text_search("-");
    while (report.ByteSizeLong() < 100 * 1024) {
        auto* entry = report.add_audittrail();
        entry->set_log_id(std::to_string(report.audittrail_size()));
        entry->set_ts_at("2024-03-05T14:07:09+0000");
        entry->set_item("User Management");
        entry->set_event(at::kUserUpdate);
        common::ItemVersionUuidPair pair;
        pair.set_itemuuid("{5d0f1c3e-2b4a-4c6d-8e9f-0a1b2c3d4e5f}");
        pair.set_versionuuid("{0b9d4a4e-3f5e-4c2b-9a41-2d6f1e8c7b30}");
        *entry->mutable_description() = korvane::datastructures::packAny(pair);
        for (const char* key : {"Full User Name", "Status", "User ID"}) {
            auto* detail = entry->mutable_detailslist()->add_detailskeyvaluelist();
            detail->set_key(key);
            detail->set_value("value of " + std::string(key));
        }
        entry->set_comments("-");
        *entry->mutable_useruuidpair() = pair;
        entry->set_user_name("Anna Berg");
    }
    return report;
}

double callsPerSecond(const std::function<bool()>& call, double seconds) {
    for (int i = 0; i < 20; ++i) call();  // warm-up
    long calls = 0;
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        if (!call()) return 0;
        ++calls;
    }
    return calls / std::chrono::duration<double>(Clock::now() - start).count();
}

double measure(bool logPayloads, bool large, double seconds) {
    BenchService service(logPayloads);
    int port = 0;
    ::grpc::ServerBuilder builder;
    builder.AddListeningPort("127.0.0.1:0", ::grpc::InsecureServerCredentials(), &port);
    builder.RegisterService(&service);
    auto server = builder.BuildAndStart();
    if (!server || port == 0) {
        std::fprintf(stderr, "benchmark server did not start\n");
        std::exit(1);
    }
    auto stub = grpc::korvane::loggingbench::LoggingBenchService::NewStub(
        ::grpc::CreateChannel("127.0.0.1:" + std::to_string(port), ::grpc::InsecureChannelCredentials()));

    common::UniqueID id;
    id.set_uuid("{5d0f1c3e-2b4a-4c6d-8e9f-0a1b2c3d4e5f}");
    const auto report = largeReport();
    const double rate = !large ? callsPerSecond([&] {
        ::grpc::ClientContext context;
        common::CreateUpateResponse reply;
        return stub->Small(&context, id, &reply).ok();
    }, seconds) : callsPerSecond([&] {
        ::grpc::ClientContext context;
        at::AuditTrailListResponse reply;
        return stub->Large(&context, report, &reply).ok();
    }, seconds);
    server->Shutdown();
    return rate;
}

void startLogger(const std::string& directory, int debugLevel) {
    korvane::logging::Logger::instance().initialize("grpcbench", directory, false, debugLevel,
                                                    Poco::Message::PRIO_WARNING, "10 M", "2", directory, "");
}


}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 0.4;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    char pattern[] = "/tmp/korvane-grpcbench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::string directory = pattern;
    auto& logger = korvane::logging::Logger::instance();

    // One round: the logger at the debug level given, a server of its own, the calls for the given time.
    const auto rate = [&](int debugLevel, bool logPayloads, bool large) {
        return [&, debugLevel, logPayloads, large] {
            startLogger(directory, debugLevel);
            const double calls = measure(logPayloads, large, seconds);
            logger.shutdown();
            return calls;
        };
    };
    std::printf("gRPC request logging, loopback unary calls (rounds of %.1f s)\n", seconds);
    for (const bool large : {false, true}) {
        const std::string size = large ? "100 kB" : "small";
        korvane::bench::alternatedRounds("logging on, debug log at trace, " + size + ", against logging off", rounds,
                                         rate(Poco::Message::PRIO_TRACE, true, large),
                                         rate(Poco::Message::PRIO_TRACE, false, large), korvane::bench::noAim(),
                                         "calls/s");
        korvane::bench::alternatedRounds("logging on, debug log above debug, " + size + ", against logging off", rounds,
                                         rate(Poco::Message::PRIO_INFORMATION, true, large),
                                         rate(Poco::Message::PRIO_TRACE, false, large), korvane::bench::noAim(),
                                         "calls/s");
    }
    Poco::File(directory).remove(true);
    return 0;
}
