// Calls per second and median latency of GetAllMethodSettings (20 stored methods):
//  - through korvane-ledgerd's host and service over loopback, 1 and 16 clients;
//  - the same layer query called directly from 1 and 16 threads in this process;
//  - the same host answering a fixed reply, 1 and 16 clients (the host's own ceiling).
// Logging is set up as the backend's: payload lines at trace level into the debug log.
#include "BenchDatabase.h"

#include "dblayer/DbMethodSettingManagement.h"
#include "dbschema/Schema_0_0_7.h"
#include "dbschema/Schema_0_0_9.h"
#include "grpcserver/GrpcHost.h"
#include "logging/Logger.h"
#include "methodsetting/MethodSettingManagementServiceImpl.h"

#include <Poco/File.h>
#include <Poco/Message.h>

#include <QCoreApplication>

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>
#include <grpcpp/support/channel_arguments.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using korvane::dblayer::DbMethodSettingManagement;
using ListResponse = DbMethodSettingManagement::MethodSettingListResponse;
constexpr int METHODS = 20;
constexpr auto RUN_TIME = std::chrono::seconds(3);

struct Figures {
    double callsPerSecond;
    double medianMicroseconds;
};

// Runs call on each of clients threads for RUN_TIME; every call must succeed.
Figures measure(int clients, const std::function<bool(int client)>& call) {
    std::vector<std::vector<double>> latencies(clients);
    std::atomic<bool> failed{false};
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    const auto end = start + RUN_TIME;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            while (Clock::now() < end) {
                const auto before = Clock::now();
                if (!call(c)) failed = true;
                latencies[c].push_back(std::chrono::duration<double, std::micro>(Clock::now() - before).count());
            }
        });
    }
    for (auto& t : threads) t.join();
    std::vector<double> all;
    for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    if (failed || all.empty()) throw std::runtime_error("a call failed");
    std::nth_element(all.begin(), all.begin() + all.size() / 2, all.end());
    return {all.size() / secondsSince(start), all[all.size() / 2]};
}

// A server answering every list call with the same stored reply, through serve as well.
class FixedReplyService final : public grpc::korvane::methodsetting::MethodSettingManagement::Service,
                                public korvane::utils::grpc::BaseGrpcService {
public:
    explicit FixedReplyService(ListResponse r) : BaseGrpcService(true), reply(std::move(r)) {}
    ::grpc::Status GetAllMethodSettings(::grpc::ServerContext*, const google::protobuf::Empty* request,
                                        ListResponse* response) override {
        return serve(__PRETTY_FUNCTION__, request, response, [&] { *response = reply; });
    }

private:
    const ListResponse reply;
};

// One channel (one connection) per client.
std::vector<std::unique_ptr<grpc::korvane::methodsetting::MethodSettingManagement::Stub>> stubs(
    const std::string& address, int clients) {
    std::vector<std::unique_ptr<grpc::korvane::methodsetting::MethodSettingManagement::Stub>> result;
    for (int c = 0; c < clients; ++c) {
        ::grpc::ChannelArguments arguments;
        arguments.SetInt(GRPC_ARG_USE_LOCAL_SUBCHANNEL_POOL, 1);
        result.push_back(grpc::korvane::methodsetting::MethodSettingManagement::NewStub(
            ::grpc::CreateCustomChannel(address, ::grpc::InsecureChannelCredentials(), arguments)));
    }
    return result;
}

Figures overChannel(const std::string& address, int clients) {
    auto clientStubs = stubs(address, clients);
    return measure(clients, [&](int c) {
        ListResponse list;
        ::grpc::ClientContext context;
        return clientStubs[c]->GetAllMethodSettings(&context, google::protobuf::Empty(), &list).ok() &&
               list.status().successfull() && list.methodsettings_size() == METHODS;
    });
}

std::shared_ptr<korvane::grpcserver::GrpcHost> startHost(std::shared_ptr<grpc::Service> service) {
    auto host = std::make_shared<korvane::grpcserver::GrpcHost>(korvane::grpcserver::GrpcHostSettings{"Bench"});
    host->addService(std::move(service));
    if (!host->initialize()) throw std::runtime_error("host did not start");
    return host;
}

void print(const char* what, const Figures& f) {
    std::printf("%-52s %9.0f calls/s   median %7.1f us\n", what, f.callsPerSecond, f.medianMicroseconds);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    char pattern[] = "/tmp/korvane-grpchost-bench-XXXXXX";
    const std::string logs = mkdtemp(pattern);
    auto& logger = korvane::logging::Logger::instance();
    logger.initialize("grpchostbench", logs, false, Poco::Message::PRIO_TRACE, Poco::Message::PRIO_WARNING, "10 M",
                      "2", logs, "");
    {
        BenchDatabase database("grpchost_bench");
        database.exec(korvane::tessaro::dblayer::kMethodSettingTables);
        database.exec(korvane::tessaro::dblayer::kMethodSettingVersionActiveColumn);
        auto connection = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(database.connection(), "layer"));
        if (!connection->open()) throw std::runtime_error("cannot open the layer's connection");
        auto layer = std::make_shared<DbMethodSettingManagement>(std::move(connection));
        for (int i = 0; i < METHODS; ++i) {
            DbMethodSettingManagement::MethodSettingMessage method;
            method.mutable_header()->set_name("Method " + std::to_string(i));
            method.mutable_header()->set_version("1");
            method.set_methodsetting(R"({"name":"Method","steps":[{"kind":"measure","sensor":"pH"}]})");
            DbMethodSettingManagement::RequestStatus status;
            layer->CreateMethodSetting(method, &status, QUuid::createUuid(), QUuid::createUuid());
            if (!status.successfull()) throw std::runtime_error("seeding failed: " + status.error().text());
        }

        auto host = startHost(std::make_shared<MethodSettingManagementServiceImpl>(layer, true));
        print("service over loopback, 1 client", overChannel(host->address(), 1));
        print("service over loopback, 16 clients", overChannel(host->address(), 16));
        const auto directCall = [&](int) {
            ListResponse list;
            layer->GetAllMethodSettings(&list);
            return list.status().successfull() && list.methodsettings_size() == METHODS;
        };
        print("layer called directly, 1 thread", measure(1, directCall));
        const Figures direct = measure(16, directCall);
        print("layer called directly, 16 threads", direct);
        const Figures sixteen = overChannel(host->address(), 16);
        std::printf("16 clients over loopback reach %.0f %% of the direct layer rate\n",
                    100.0 * sixteen.callsPerSecond / direct.callsPerSecond);
        host->uninitialize();

        ListResponse fixed;
        layer->GetAllMethodSettings(&fixed);
        auto fixedHost = startHost(std::make_shared<FixedReplyService>(fixed));
        print("fixed reply over loopback, 1 client", overChannel(fixedHost->address(), 1));
        print("fixed reply over loopback, 16 clients", overChannel(fixedHost->address(), 16));
        fixedHost->uninitialize();
        layer.reset();
        QSqlDatabase::removeDatabase("layer");
    }
    logger.shutdown();
    Poco::File(logs).remove(true);
    return 0;
}
