// The sensor backend module on the simulated sensors of scripts/run.sh (pH, conductivity,
// oxygen) with a migrated database: HTTP requests to the sensor manager per second and the
// summary provider's time per event pass while every summary is cached, against the same backend
// without a provider (the baseline), in alternated rounds; then what one invalidation costs.
#include "AlternatedRounds.h"
#include <unistd.h>

#include <csignal>

#include "ChildProcess.h"
#include "PgTestDatabase.h"
#include "TestDbConfig.h"
#include "dbcore/DbCoreManager.h"
#include "dblayer/DbInfoManagement.h"
#include "dbschema/SchemaSteps.h"
#include "dbutils/PostgresDbProvider.h"
#include "sensorclient/VexSensorManagerApiClient.h"
#include "sensors/SensorBackendModule.h"
#include "usermanagement/ActingUserCheck.h"

#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/StreamSocket.h>

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using namespace korvane;

namespace {

// Always answers false, so the ActingUserCheck built in main sees user management as switched off.
struct UserManagementOff : usermanagement::UserManagementSetting {
    std::optional<bool> isUserManagementEnabled() override { return false; }
};

// A loopback TCP relay in front of the sensor manager that counts HTTP request lines.
class CountingRelay {
public:
    // Port 0 lets the system pick a free port, which port() then reports. The thread is started in
    // the body and not in the initialiser list because mutex and pumps are declared after acceptor
    // and must exist before the thread uses them.
    explicit CountingRelay(uint16_t upstreamPort) : upstream(upstreamPort), server(Poco::Net::SocketAddress("127.0.0.1", 0)) {
        acceptor = std::thread([this] {
            while (running) {
                // The 100 ms limit makes the loop look at running again even when no client
                // connects; a plain blocking accept could hold up the join in the destructor.
                if (!server.poll(Poco::Timespan(0, 100000), Poco::Net::Socket::SELECT_READ)) continue;
                Poco::Net::StreamSocket client = server.acceptConnection();
                Poco::Net::StreamSocket target(Poco::Net::SocketAddress("127.0.0.1", upstream));
                std::lock_guard lock(mutex);
                // Poco socket copies share one underlying socket, so both pumps work on the same
                // two connections, one per direction. Only the client's direction is counted, as
                // requests travel that way.
                pumps.emplace_back([this, client, target]() mutable { pump(client, target, true); });
                pumps.emplace_back([this, client, target]() mutable { pump(target, client, false); });
            }
        });
    }
    ~CountingRelay() {
        running = false;
        // Joined before pumps is touched: from here on the acceptor can add no more threads.
        acceptor.join();
        std::lock_guard lock(mutex);
        for (auto& t : pumps) t.detach();
    }
    uint16_t port() const { return server.address().port(); }
    uint64_t requests() const { return count.load(); }

private:
    // Copies one direction until the sender closes, a socket call throws or running turns false.
    void pump(Poco::Net::StreamSocket from, Poco::Net::StreamSocket to, bool countRequests) {
        char buffer[16384];
        std::string tail;
        try {
            for (int n; running && (n = from.receiveBytes(buffer, sizeof buffer)) > 0;) {
                if (countRequests) {
                    // The searched text is 11 bytes long and may be split over two reads, so the
                    // last 10 bytes of each read are put before the next. With " HTTP/1." at the
                    // end of one read and "1\r\n" at the start of the next, the match is found in
                    // the second. Ten bytes are one too few for a whole match, so none is counted
                    // twice.
                    std::string text = tail + std::string(buffer, static_cast<size_t>(n));
                    for (size_t at = 0; (at = text.find(" HTTP/1.1\r\n", at)) != std::string::npos; at += 11) ++count;
                    tail = text.size() > 10 ? text.substr(text.size() - 10) : text;
                }
                to.sendBytes(buffer, n);
            }
        } catch (const std::exception&) {
        }
        try {
            // Passes the end of the stream on, while the other pump can still carry the opposite
            // direction. It has a try of its own because the connection may already be gone.
            to.shutdownSend();
        } catch (const std::exception&) {
        }
    }

    const uint16_t upstream;
    Poco::Net::ServerSocket server;
    std::atomic<bool> running{true};
    std::atomic<uint64_t> count{0};
    std::thread acceptor;
    // Guards pumps.
    std::mutex mutex;
    std::vector<std::thread> pumps;
};

double perSecond(uint64_t n, Clock::duration d) { return n / std::chrono::duration<double>(d).count(); }
double us(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // The process id keeps the directories of simultaneous runs apart.
    const std::string dir = std::filesystem::temp_directory_path() / ("sensorsummary." + std::to_string(::getpid()));
    std::filesystem::create_directories(dir + "/config");
    // Declared before db and config, so it is destroyed after the objects that hold connections to
    // it.
    dbtest::ScratchDatabase scratch("sensorsummary_bench");
    auto configFactory = std::make_shared<dbtest::ClusterConfigFactory>(scratch.name);
    auto db = std::make_shared<dbcore::DbCoreManager>(configFactory,
                                                      std::make_shared<dbutils::PostgresDbProviderFactory>(configFactory));
    tessaro::dblayer::registerSchemaUpdaters(db);
    if (!db->initialize(tessaro::dblayer::startupTargetVersion(*db),
                        std::make_shared<dblayer::DbInfoManagement>(db->createConnection("info")))) {
        std::fprintf(stderr, "database migration failed\n");
        return 1;
    }

    testing::ChildProcess sim(KORVANE_SIM_PATH, {"--link-dir", dir, "--slot", "A1=ph", "--slot", "A2=cond", "--slot", "B1=oxygen"});
    if (!sim.waitFor("ready", 5s)) return 1;
    // The temporary socket binds a free port and is closed at the end of the statement, which
    // leaves the number for the child process to listen on.
    const uint16_t httpPort = Poco::Net::ServerSocket(Poco::Net::SocketAddress("127.0.0.1", 0)).address().port();
    // Logs and HOME both lie under dir, so the removal at the end of main takes them along.
    testing::ChildProcess probelinkd(KORVANE_PROBELINKD_PATH,
                                     {"--uartA", sim.valueOf("uartA"), "--uartB", sim.valueOf("uartB"), "--logdir", dir + "/log"},
                                     {{"KORVANE_PROBELINKD_HTTP_PORT", std::to_string(httpPort)}, {"HOME", dir}});
    if (!probelinkd.waitFor("Server started", 10s)) return 1;
    // The API client and the address set below must both name relay.port(), not httpPort; requests
    // sent straight to the process would go uncounted.
    CountingRelay relay(httpPort);

    sensor::SensorBackendConfig config;
    config.enabledSensorTypes = {1, 2, 3, 4, 5, 6};
    config.connectionFactory = [db](const std::string& name) { return db->createConnection(name); };
    config.sensorManagerApiClient =
        std::make_shared<tessaro::vex::VexSensorManagerApiClient>("http://127.0.0.1:" + std::to_string(relay.port()), 10000);
    config.expectedSensorSchemaVersion = 1;
    config.actingUser = std::make_shared<usermanagement::ActingUserCheck>(nullptr, std::make_shared<UserManagementOff>());
    auto module = std::make_unique<sensor::SensorBackendModule>(config, dir + "/config");
    proto::korvane::ds::sensorsmessages::SensorManagerIpAddressSetRequest address;
    address.set_ip_address("127.0.0.1:" + std::to_string(relay.port()));
    proto::korvane::ds::status::RequestStatus ok;
    module->measurementManager()->setSensorManagerIpAddress(address, ok);
    module->startPolling();
    // Polls every 50 ms for at most 20 s. The size check after the loop tells a full list from a
    // timeout.
    const auto listed = Clock::now() + 20s;
    while (module->sensorManager()->GetSensors().size() < 3 && Clock::now() < listed) std::this_thread::sleep_for(50ms);
    // Order matters: generationsBefore is filled in the order of ids and later compared by index.
    std::vector<std::string> ids;
    for (const auto& s : module->sensorManager()->GetSensors()) ids.push_back(s->GetId());
    if (ids.size() < 3) return 1;

    // The module's provider, timed: the same cache, registry and sensor list.
    sensor::CalibrationSummaryProvider provider(
        module->calibrationSummaryCache(),
        [&module](const std::string& id) -> std::shared_ptr<sensor::SensorTypeHandler> {
            // A sensor that is no longer listed yields a null handler.
            const auto s = module->sensorManager()->GetSensor(id);
            return s ? module->sensorTypeRegistry()->handlerFor(static_cast<int>(s->GetSensorType())) : nullptr;
        },
        [&module] { return module->miscSettings().externalCalibrationAccepted; });
    // Guards passTimes, which the provider callback fills while main clears and reads it.
    std::mutex timesMutex;
    std::vector<double> passTimes;
    // Wraps the provider with a clock. The lock is taken only after the provider has returned, so
    // it is not held during the pass.
    const auto timedProvider = [&](const std::vector<std::string>& list) {
        const auto start = Clock::now();
        auto result = provider(list);
        std::lock_guard lock(timesMutex);
        passTimes.push_back(us(Clock::now() - start));
        return result;
    };
    module->measurementManager()->setCalibrationSummaryProvider(timedProvider);
    std::this_thread::sleep_for(3s);  // every summary built once
    {
        // Drops the passes that had to build summaries, so the mean printed later covers the
        // measured rounds.
        std::lock_guard lock(timesMutex);
        passTimes.clear();
    }
    // Requests per second over one round of 2 s, with the provider set or not.
    const auto requestRate = [&](bool withProvider) {
        // withProvider is copied because it is a parameter that is gone once requestRate returns;
        // the references are to locals of main, which outlive the rounds.
        return [&, withProvider] {
            if (withProvider) module->measurementManager()->setCalibrationSummaryProvider(timedProvider);
            else module->measurementManager()->setCalibrationSummaryProvider(nullptr);
            const uint64_t before = relay.requests();
            const auto start = Clock::now();
            std::this_thread::sleep_for(2s);
            // Divides by the measured time, since a sleep may last longer than asked: 500 requests
            // in 2.0 s give 250 per second.
            return perSecond(relay.requests() - before, Clock::now() - start);
        };
    };
    // Both callables return a number, so it is taken as the round's figure instead of a wall time.
    // Five rounds a side of 2 s each take about 20 s.
    korvane::bench::alternatedRounds("requests to the sensor manager, summaries cached, against without provider", 5,
                                     requestRate(true), requestRate(false), korvane::bench::noAim(), "requests/s");
    // Unset before the invalidation below, so that the rebuild is left to the direct provider call
    // and its time can be taken there.
    module->measurementManager()->setCalibrationSummaryProvider(nullptr);
    {
        std::lock_guard lock(timesMutex);
        double sum = 0;
        for (double t : passTimes) sum += t;
        // The rounds without a provider add no entries, so this is the mean over the provider
        // rounds alone. An empty list prints 0.0 instead of dividing by zero.
        std::printf("  provider %.1f us/pass over %zu passes\n", passTimes.empty() ? 0.0 : sum / passTimes.size(),
                    passTimes.size());
    }

    // One invalidation: one build, for that sensor only.
    const auto generationsBefore = [&] {
        // Read before the invalidation, as the state that the untouched sensors must still have
        // afterwards.
        std::vector<uint64_t> g;
        for (const auto& id : ids) g.push_back(module->calibrationSummaryCache().generation(id));
        return g;
    }();
    module->calibrationSummaryCache().invalidate(ids.front());
    // The difference covers everything that passes the relay during the rebuild pass.
    const uint64_t before = relay.requests();
    const auto start = Clock::now();
    provider(ids);
    const auto rebuild = Clock::now() - start;
    const uint64_t rebuildRequests = relay.requests() - before;
    // The first pass has refilled the invalidated entry, so this one shows the cached cost again
    // for comparison.
    const auto cachedStart = Clock::now();
    provider(ids);
    std::printf("after invalidating %s: pass %.1f us with %llu requests (one build); next pass %.1f us\n",
                ids.front().c_str(), us(rebuild), static_cast<unsigned long long>(rebuildRequests),
                us(Clock::now() - cachedStart));
    // Starts at 1 because ids.front() is the sensor that was invalidated. For the others, a
    // changed generation or a missing entry is printed; the exit code stays 0.
    for (size_t i = 1; i < ids.size(); ++i) {
        if (module->calibrationSummaryCache().generation(ids[i]) != generationsBefore[i] ||
            !module->calibrationSummaryCache().get(ids[i]))
            std::printf("unexpected: %s was rebuilt\n", ids[i].c_str());
    }
    // The module was declared before the provider and the timing state its callbacks refer to, so
    // it would otherwise be destroyed after them. Resetting it here ends it while these, the relay
    // and both child processes still exist.
    module.reset();
    probelinkd.signal(SIGKILL);
    sim.signal(SIGTERM);
    std::filesystem::remove_all(dir);
    return 0;
}
