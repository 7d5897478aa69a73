// GetUserManagementSettings through ApplicationSettingsServiceClient, served by the settings
// service over the store on the private cluster, against the same call answered by a service
// with a fixed reply. One caller gives the median latency; eight callers, each with a client
// of its own, the calls per second beside one caller's.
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

double medianMicros(const std::string& target, int calls) {
    korvane::clients::ApplicationSettingsServiceClient client(target);
    std::vector<double> micros;
    micros.reserve(calls);
    app::UserManagementSettingsResponse reply;
    for (int i = 0; i < calls + 100; ++i) {  // the first hundred warm the channel
        const auto start = Clock::now();
        if (!client.GetUserManagementSettings(&reply) || !reply.status().successfull()) std::abort();
        if (i >= 100) micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::nth_element(micros.begin(), micros.begin() + micros.size() / 2, micros.end());
    return micros[micros.size() / 2];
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

    const int calls = 2000;
    const double seconds = 2.0;
    const double bareMedian = medianMicros(bare.address(), calls);
    const double settingsMedian = medianMicros(settings.address(), calls);
    const double storeMedian = storeMedianMicros(*store, calls);

    const double bareOne = callsPerSecond(bare.address(), 1, seconds);
    const double bareEight = callsPerSecond(bare.address(), 8, seconds);
    const double settingsOne = callsPerSecond(settings.address(), 1, seconds);
    const double settingsEight = callsPerSecond(settings.address(), 8, seconds);

    std::printf("GetUserManagementSettings through ApplicationSettingsServiceClient, loopback\n");
    std::printf("  median latency, 1 caller:  bare %7.1f us   settings %7.1f us   ratio %.2f (limit 3)\n", bareMedian,
                settingsMedian, settingsMedian / bareMedian);
    std::printf("  store alone, no gRPC:                        %7.1f us\n", storeMedian);
    std::printf("  calls/s, 1 caller:         bare %7.0f      settings %7.0f\n", bareOne, settingsOne);
    std::printf("  calls/s, 8 callers:        bare %7.0f      settings %7.0f   8 vs 1: %.2f (limit 1)\n", bareEight,
                settingsEight, settingsEight / settingsOne);
    const bool met = settingsMedian <= 3 * bareMedian && settingsEight >= settingsOne;
    std::printf("  %s\n", met ? "targets met" : "TARGETS MISSED");
    settings.uninitialize();
    bare.uninitialize();
    store.reset();
    QSqlDatabase::removeDatabase("SettingsBench");
    korvane::logging::Logger::instance().shutdown();
    return 0;  // a missed target is reported, the other benchmarks still run
}
