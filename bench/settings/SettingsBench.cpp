// GetUserManagementSettings through ApplicationSettingsServiceClient, served by the settings
// service over the store on the private cluster, against the same call answered by a service
// with a fixed reply. One caller gives the median latency; eight callers, each with a client
// of its own, the calls per second beside one caller's. All in alternated rounds.
#include "AlternatedRounds.h"
#include <Poco/Message.h>
#include <Poco/TemporaryFile.h>
#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "BenchDatabase.h"
#include "clients/ApplicationSettingsServiceClient.h"
#include "dblayer/ApplicationSettingsManagement.h"
#include "dbschema/InitialSettingsRows.h"
#include "grpcserver/GrpcHost.h"
#include "logging/Logger.h"
#include "settings/ApplicationSettingsManagementServiceImpl.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace app = proto::korvane::ds::appsettings;

class FixedReply final : public grpc::korvane::applicationsettings::ApplicationSettingsManagement::Service {
public:
    grpc::Status GetUserManagementSettings(grpc::ServerContext*, const google::protobuf::Empty*,
                                           app::UserManagementSettingsResponse* reply) override {
        reply->mutable_usermanagementsettings()->set_enabled(false);
        reply->mutable_usermanagementsettings()->mutable_header()->set_version("1");
        reply->mutable_status()->set_successfull(true);
        return grpc::Status::OK;
    }
};

// One call through the client, which must succeed.
void getSettings(korvane::clients::ApplicationSettingsServiceClient& client) {
    app::UserManagementSettingsResponse reply;
    if (!client.GetUserManagementSettings(&reply) || !reply.status().successfull()) std::abort();
}

// The store alone, without gRPC: what one read costs on the database.
double storeMedianMicros(korvane::dblayer::ApplicationSettingsManagement& store, int calls) {
    std::vector<double> micros;
    for (int i = 0; i < calls; ++i) {
        app::UserManagementSettingsResponse reply;
        const auto start = Clock::now();
        store.GetUserManagementSettings(&reply);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::nth_element(micros.begin(), micros.begin() + micros.size() / 2, micros.end());
    return micros[micros.size() / 2];
}

double callsPerSecond(const std::string& target, int callers, double seconds) {
    std::atomic<long> done{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < callers; ++i) {
        threads.emplace_back([&] {
            korvane::clients::ApplicationSettingsServiceClient client(target);
            app::UserManagementSettingsResponse reply;
            while (!stop) {
                if (!client.GetUserManagementSettings(&reply) || !reply.status().successfull()) std::abort();
                ++done;
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    stop = true;
    for (auto& t : threads) t.join();
    return done / seconds;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // Logged as korvane-ledgerd logs by default: payloads on, trace lines below the debug level.
    Poco::TemporaryFile logDirectory;
    logDirectory.createDirectories();
    korvane::logging::Logger::instance().initialize("settingsbench", logDirectory.path(), false,
                                                    Poco::Message::PRIO_DEBUG, Poco::Message::PRIO_WARNING, "10 M",
                                                    "2", logDirectory.path(), "");
    BenchDatabase database("settings_bench");
    korvane::tessaro::dblayer::writeInitialSettingsRows(database.connection());
    auto connection =
        std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(database.connection(), "SettingsBench"));
    if (!connection->open()) return 1;
    auto store = std::make_shared<korvane::dblayer::ApplicationSettingsManagement>(std::move(connection));

    korvane::grpcserver::GrpcHost settings({"Settings bench"});
    // Reads only; a write would be refused, as no user store stands behind the check.
    auto actingUser = std::make_shared<korvane::usermanagement::ActingUserCheck>(
        nullptr, std::make_shared<korvane::usermanagement::UnreadableUserManagementSetting>());
    settings.addService(std::make_shared<ApplicationSettingsManagementServiceImpl>(store, actingUser, true));
    korvane::grpcserver::GrpcHost bare({"Bare bench"});
    bare.addService(std::make_shared<FixedReply>());
    if (!settings.initialize() || !bare.initialize()) return 1;

    std::printf("GetUserManagementSettings through ApplicationSettingsServiceClient, loopback\n");
    korvane::clients::ApplicationSettingsServiceClient settingsClient(settings.address());
    korvane::clients::ApplicationSettingsServiceClient bareClient(bare.address());
    for (int i = 0; i < 100; ++i) getSettings(settingsClient), getSettings(bareClient);  // warm both channels
    using korvane::bench::alternatedRounds;
    using korvane::bench::medianOfCallsUs;
    alternatedRounds("  latency, 1 caller, settings against bare", 8,
                     medianOfCallsUs(250, [&] { getSettings(settingsClient); }),
                     medianOfCallsUs(250, [&] { getSettings(bareClient); }), korvane::bench::ratioAtMost(3.0), "us");
    std::printf("  store alone, no gRPC: median %.1f us\n", storeMedianMicros(*store, 500));
    const double seconds = 0.4;
    alternatedRounds("  calls/s, settings, 8 callers against 1", 5,
                     [&] { return callsPerSecond(settings.address(), 8, seconds); },
                     [&] { return callsPerSecond(settings.address(), 1, seconds); }, korvane::bench::ratioAtLeast(1.0),
                     "calls/s");
    alternatedRounds("  calls/s, 8 callers, settings against bare", 5,
                     [&] { return callsPerSecond(settings.address(), 8, seconds); },
                     [&] { return callsPerSecond(bare.address(), 8, seconds); }, korvane::bench::noAim(),
                     "calls/s");
    settings.uninitialize();
    bare.uninitialize();
    store.reset();
    QSqlDatabase::removeDatabase("SettingsBench");
    korvane::logging::Logger::instance().shutdown();
    return 0;  // a missed target is reported, the other benchmarks still run
}
