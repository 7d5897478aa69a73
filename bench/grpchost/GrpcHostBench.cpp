// Calls per second of GetAllMethodSettings (20 stored methods) through korvane-ledgerd's host and
// service over loopback, against a bare gRPC server whose handler makes the same layer query,
// 1 and 16 clients, in alternated rounds.
// Logging is set up as the backend's: payload lines at trace level into the debug log.
#include "AlternatedRounds.h"

#include <grpcpp/server_builder.h>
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
// The seeding loop and the reply check share this count, so a reply with fewer or more methods
// counts as a failed call.
constexpr int METHODS = 20;
constexpr auto RUN_TIME = std::chrono::milliseconds(600);

struct Figures {
    double callsPerSecond;
    double medianMicroseconds;
};

// Runs call on each of clients threads for RUN_TIME; every call must succeed.
Figures measure(int clients, const std::function<bool(int client)>& call) {
    // One vector per client lets each thread append without a lock. The outer vector keeps its
    // size while the threads run, so a client's own vector stays where it is.
    std::vector<std::vector<double>> latencies(clients);
    std::atomic<bool> failed{false};
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    // The threads share one deadline, fixed before the first of them starts, so a thread created
    // later simply has a little less time.
    const auto end = start + RUN_TIME;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            while (Clock::now() < end) {
                const auto before = Clock::now();
                // A failed call only sets the flag and the loop runs on to the deadline. The call
                // has to report failure by its return value, since an exception leaving a thread's
                // function would end the program.
                if (!call(c)) failed = true;
                latencies[c].push_back(std::chrono::duration<double, std::micro>(Clock::now() - before).count());
            }
        });
    }
    // The vectors are read only after the join, when no thread writes to them, and the throw below
    // comes later too, because destroying a thread that is still joinable ends the program.
    for (auto& t : threads) t.join();
    std::vector<double> all;
    for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    // The empty case is caught here because the median below reads an element even when its index
    // is 0.
    if (failed || all.empty()) throw std::runtime_error("a call failed");
    // Only the element at the middle index has to be in its sorted place, so a full sort is not
    // needed. With an even count it is the upper of the two middle values: 10, 40, 20, 30 give
    // index 2, which is 30.
    std::nth_element(all.begin(), all.begin() + all.size() / 2, all.end());
    // The rate uses the time that really passed, not RUN_TIME, because calls begun just before the
    // deadline end after it: 1200 calls in 0.75 s are 1600 per second.
    return {all.size() / secondsSince(start), all[all.size() / 2]};
}

// The same layer query behind a plain gRPC service, without the host's serve and logging.
class BareLayerService final : public grpc::korvane::methodsetting::MethodSettingManagement::Service {
public:
    explicit BareLayerService(std::shared_ptr<DbMethodSettingManagement> l) : layer(std::move(l)) {}
    ::grpc::Status GetAllMethodSettings(::grpc::ServerContext*, const google::protobuf::Empty*,
                                        ListResponse* response) override {
        // The layer reports its outcome inside the response and the RPC itself answers OK, which
        // is why the client checks the status in the list as well as the RPC's.
        layer->GetAllMethodSettings(response);
        return ::grpc::Status::OK;
    }

private:
    std::shared_ptr<DbMethodSettingManagement> layer;
};

// One channel (one connection) per client.
std::vector<std::unique_ptr<grpc::korvane::methodsetting::MethodSettingManagement::Stub>> stubs(
    const std::string& address, int clients) {
    std::vector<std::unique_ptr<grpc::korvane::methodsetting::MethodSettingManagement::Stub>> result;
    for (int c = 0; c < clients; ++c) {
        ::grpc::ChannelArguments arguments;
        // Channels with the same target and arguments would otherwise share one connection through
        // gRPC's global subchannel pool, and 16 clients would be measured over a single
        // connection.
        arguments.SetInt(GRPC_ARG_USE_LOCAL_SUBCHANNEL_POOL, 1);
        result.push_back(grpc::korvane::methodsetting::MethodSettingManagement::NewStub(
            ::grpc::CreateCustomChannel(address, ::grpc::InsecureChannelCredentials(), arguments)));
    }
    return result;
}

Figures overChannel(const std::string& address, int clients) {
    // The channels are made anew for each round and gRPC connects on first use, so a client's
    // first latency includes its connection set-up.
    auto clientStubs = stubs(address, clients);
    return measure(clients, [&](int c) {
        // Reply and context are made per call, as gRPC does not allow a ClientContext to be used
        // for a second call.
        ListResponse list;
        ::grpc::ClientContext context;
        return clientStubs[c]->GetAllMethodSettings(&context, google::protobuf::Empty(), &list).ok() &&
               list.status().successfull() && list.methodsettings_size() == METHODS;
    });
}

std::shared_ptr<korvane::grpcserver::GrpcHost> startHost(std::shared_ptr<grpc::Service> service) {
    auto host = std::make_shared<korvane::grpcserver::GrpcHost>(korvane::grpcserver::GrpcHostSettings{"Bench"});
    // The service is added before initialize, which starts the host.
    host->addService(std::move(service));
    if (!host->initialize()) throw std::runtime_error("host did not start");
    return host;
}


}  // namespace

int main(int argc, char** argv) {
    // Qt loads its SQL drivers as plugins and expects an application object to exist by then.
    QCoreApplication application(argc, argv);
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/korvane-grpchost-bench-XXXXXX";
    const std::string logs = mkdtemp(pattern);
    auto& logger = korvane::logging::Logger::instance();
    logger.initialize("grpchostbench", logs, false, Poco::Message::PRIO_TRACE, Poco::Message::PRIO_WARNING, "10 M",
                      "2", logs, "");
    {
        // The enclosing block makes the database and the servers go away before the logger shuts
        // down and its directory is removed.
        BenchDatabase database("grpchost_bench");
        database.exec(korvane::tessaro::dblayer::kMethodSettingTables);
        database.exec(korvane::tessaro::dblayer::kMethodSettingVersionActiveColumn);
        // The clone is a connection of its own under the name "layer". Cloning copies the settings
        // but does not open it, hence the open below, and its ownership then moves into the layer.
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

        // Both servers get the same layer object, so the two sides of the comparison run their
        // query through the same code and connection.
        auto host = startHost(std::make_shared<MethodSettingManagementServiceImpl>(layer, true));
        // gRPC does not take ownership of a registered service, so this pointer has to outlive the
        // bare server.
        auto bareService = std::make_unique<BareLayerService>(layer);
        int barePort = 0;
        ::grpc::ServerBuilder builder;
        // Port 0 lets the system choose a free port. BuildAndStart writes it into barePort, so the
        // address can only be put together after that call.
        builder.AddListeningPort("127.0.0.1:0", ::grpc::InsecureServerCredentials(), &barePort);
        builder.RegisterService(bareService.get());
        auto bare = builder.BuildAndStart();
        const std::string bareAddress = "127.0.0.1:" + std::to_string(barePort);
        for (int clients : {1, 16}) {
            // Each round overwrites these, so the line printed afterwards shows the last round and
            // not a median over the rounds.
            double serviceMedianUs = 0, bareMedianUs = 0;
            korvane::bench::alternatedRounds(
                "service over loopback, " + std::to_string(clients) + " client(s), against a bare server on the layer", 5,
                [&] {
                    const Figures f = overChannel(host->address(), clients);
                    serviceMedianUs = f.medianMicroseconds;
                    return f.callsPerSecond;
                },
                [&] {
                    const Figures f = overChannel(bareAddress, clients);
                    bareMedianUs = f.medianMicroseconds;
                    return f.callsPerSecond;
                },
                korvane::bench::noAim(), "calls/s");
            std::printf("  last rounds' median latency: service %.1f us, bare %.1f us\n", serviceMedianUs, bareMedianUs);
        }
        // The bare server is shut down and destroyed before the service it points to.
        bare->Shutdown();
        bare.reset();
        bareService.reset();
        host->uninitialize();
        // Qt warns when a connection name is removed while still in use, so main gives up its own
        // reference to the layer first.
        layer.reset();
        QSqlDatabase::removeDatabase("layer");
    }
    // The logger is shut down before the directory that holds its files is removed with its
    // contents.
    logger.shutdown();
    Poco::File(logs).remove(true);
    return 0;
}
