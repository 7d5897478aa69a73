// GetFilterMeasurementResult over gRPC on 10 000 stored results with a one-day window, against a
// bare gRPC server answering it with the same SELECT on a prepared QSqlQuery; AppendLogRecord over
// gRPC against a bare gRPC server calling the measurement-log layer's insert. In alternated rounds.
#include "AlternatedRounds.h"

#include <Poco/Message.h>
#include <Poco/TemporaryFile.h>
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <mutex>
#include <vector>
#include <atomic>

#include "BenchDatabase.h"
#include "dbschema/LookupIndexes.h"
#include "dbschema/Schema_0_0_17.h"
#include "grpcserver/GrpcHost.h"
#include "logging/Logger.h"
#include "measurementlog/MeasurementLogManagementServiceImpl.h"
#include "measurementresults/VexMeasurementResultsServiceImpl.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/server_builder.h>
#include <grpcpp/security/credentials.h>

namespace {

namespace mpb = proto::korvane::ds::measurement;
namespace logpb = proto::korvane::ds::measurementlog;
using Clock = std::chrono::steady_clock;
using korvane::dblayer::DbMeasurementResultsManagement;

// Both inserts and the printed heading take their size from this. At 864 s apart a day holds 100
// results, and the window oneDay() asks for covers i = 4000 to 4100, so a size below 4000 would
// leave it empty.
constexpr int kResults = 10000;

// 10 000 results, one every 864 s over 100 days, half of them stored at +0200.
void storeResults(BenchDatabase& database) {
    // The ids are hashes of the row number, so both inserts derive the same ones with nothing read
    // back: for i = 5, md5('v5') gives the current_version_id here and the version row's own id
    // below.
    database.exec(QString("INSERT INTO t_MeasurementResults (MeasurementResults_id, current_version_id, "
                          "created_at_ts) SELECT '{' || md5('i' || i)::uuid || '}', '{' || md5('v' || i)::uuid || "
                          "'}', '2024-01-01T00:00:00+0000' FROM generate_series(1, %1) i")
                      .arg(kResults));
    // Odd rows carry a local time two hours ahead with +0200, so the instants stay evenly spaced:
    // i = 1 is stored as 02:14:24+0200, which is 00:14:24 at +0000.
    database.exec(QString("INSERT INTO t_MeasurementResults_version (MeasurementResults_version_id, version, "
                          "edited_at_ts, results_value, username, method_name, sample_id, MeasurementResults_id) "
                          "SELECT '{' || md5('v' || i)::uuid || '}', '1', CASE WHEN i % 2 = 0 THEN "
                          "to_char(timestamp '2024-01-01' + i * interval '864 seconds', 'YYYY-MM-DD\"T\"HH24:MI:SS') "
                          "|| '+0000' ELSE to_char(timestamp '2024-01-01 02:00' + i * interval '864 seconds', "
                          "'YYYY-MM-DD\"T\"HH24:MI:SS') || '+0200' END, '{}', 'user' || (i % 7), 'method', "
                          "'sample' || i, '{' || md5('i' || i)::uuid || '}' FROM generate_series(1, %1) i")
                      .arg(kResults));
}

// Serves both as the request sent to either server and as the filter from which BareResults
// prepares its statement, so the two sides answer the same question.
mpb::ResultFilters oneDay() {
    mpb::ResultFilters filters;
    filters.set_datafrom("2024-02-10T00:00:00+0000");
    filters.set_datato("2024-02-11T00:00:00+0000");
    filters.set_sortbydate(true);
    return filters;
}

// Queries per second and rows per query.
std::pair<double, int> filterOverGrpc(const std::string& target, double seconds) {
    // A gRPC channel connects lazily, so the connection is set up by the first call, inside the
    // timed loop.
    auto stub = grpc::korvane::vex::measurementresults::MeasurementResultsService::NewStub(
        grpc::CreateChannel(target, grpc::InsecureChannelCredentials()));
    const auto filters = oneDay();
    long done = 0;
    int rows = 0;
    const auto start = Clock::now();
    while (secondsSince(start) < seconds) {
        // A ClientContext serves one call only, and a new reply starts with no rows, so both are
        // made again each time round.
        grpc::ClientContext context;
        mpb::UniqueRsultsListResponse reply;
        // The transport status and the status inside the reply are both checked. Aborting keeps a
        // quick failure from being counted as a fast query.
        if (!stub->GetFilterMeasurementResult(&context, filters, &reply).ok() || !reply.status().successfull())
            std::abort();
        rows = reply.uniqueresult_size();
        ++done;
    }
    // The time is tested only before a call, so the last one may overrun; dividing by the real
    // elapsed time allows for that. 600 calls in 0.502 s give about 1195 a second.
    return {done / secondsSince(start), rows};
}

// The filter's prepared SELECT behind a plain gRPC service, without the manager, serve and logging.
class BareResults final : public grpc::korvane::vex::measurementresults::MeasurementResultsService::Service {
public:
    // Preparing once leaves just binding, executing and reading to each call. The statement's
    // shape is fixed by oneDay(), and the handler binds the two dates alone, so a request that
    // sets other filter fields would not have them applied.
    explicit BareResults(QSqlDatabase& db) : query(db) {
        if (!query.prepare(DbMeasurementResultsManagement::filterStatement(oneDay()))) std::abort();
    }
    grpc::Status GetFilterMeasurementResult(grpc::ServerContext*, const mpb::ResultFilters* filters,
                                            mpb::UniqueRsultsListResponse* reply) override {
        // Calls share one query and its result set, so the lock is held until the last row is
        // read; another exec() in between would replace the rows being walked.
        std::lock_guard<std::mutex> lock(mutex);
        query.bindValue(":start_date", QString::fromStdString(filters->datafrom()));
        query.bindValue(":end_date", QString::fromStdString(filters->datato()));
        if (!query.exec()) std::abort();
        while (query.next()) {
            const std::string id = query.value(0).toString().toStdString();
            // Rows with an empty id or a true column 5 are left out. The positions 0 and 5 depend
            // on the column order of filterStatement's SELECT and must change with it.
            if (!id.empty() && !query.value(5).toBool()) reply->add_uniqueresult()->set_uuid(id);
        }
        // A protobuf bool is false unless set, and filterOverGrpc aborts on a reply without it.
        reply->mutable_status()->set_successfull(true);
        return grpc::Status::OK;
    }

private:
    std::mutex mutex;
    QSqlQuery query;
};

// One record carries three channel values but counts as one append, so 1000 records/s means 3000
// values/s.
logpb::MeasurementLogRecordData record() {
    logpb::MeasurementLogRecordData data;
    for (const char* channel : {"A1", "A2", "B1"}) {
        auto* value = data.add_values();
        value->set_channel(channel);
        value->set_value(7.01);
        value->set_temperature(25.0);
        value->set_measuredatts("2024-02-10T10:00:00+0000");
    }
    return data;
}

// Records per second of writers appending at once, each on a channel of its own.
double appendsOverGrpc(const std::string& target, const std::string& session, int writers, double seconds) {
    std::atomic<long> done{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    for (int i = 0; i < writers; ++i) {
        // The index is captured by value because the loop goes on changing it. The rest is
        // captured by reference and stays alive until the joins below.
        threads.emplace_back([&, i] {
            grpc::ChannelArguments args;
            // gRPC may share one connection among channels with equal target and arguments. A
            // different argument value per writer keeps their connections apart.
            args.SetInt("bench-writer", i);
            auto stub = grpc::korvane::measurementlog::MeasurementLogManagement::NewStub(
                grpc::CreateCustomChannel(target, grpc::InsecureChannelCredentials(), args));
            logpb::AppendLogRecordRequest request;
            request.set_sessionuuid(session);
            *request.mutable_data() = record();
            // The flag is read between calls, so an append under way when it is set still finishes
            // and is counted.
            while (!stop) {
                grpc::ClientContext context;
                proto::korvane::ds::status::RequestStatus status;
                if (!stub->AppendLogRecord(&context, request, &status).ok() || !status.successfull()) std::abort();
                ++done;
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    stop = true;
    for (auto& t : threads) t.join();
    // Read after the joins, when the count is final, and the time includes the last appends: 2000
    // records in 0.505 s give about 3960 a second.
    return done / secondsSince(start);
}

// The layer's insert behind a plain gRPC service.
class BareLog final : public grpc::korvane::measurementlog::MeasurementLogManagement::Service {
public:
    explicit BareLog(std::shared_ptr<korvane::dblayer::DbMeasurementLogManagement> l) : layer(std::move(l)) {}
    grpc::Status AppendLogRecord(grpc::ServerContext*, const logpb::AppendLogRecordRequest* request,
                                 proto::korvane::ds::status::RequestStatus* status) override {
        // The layer reports its outcome in the status message while the call itself returns OK, so
        // the writers must check successfull() to notice a failed insert.
        layer->AppendLogRecord(request->sessionuuid(), request->data(), status);
        return grpc::Status::OK;
    }

private:
    std::shared_ptr<korvane::dblayer::DbMeasurementLogManagement> layer;
};

// Gives a layer a connection of its own, cloned from the bench database's settings. The name must
// be unique among open connections, and main passes the same name to removeDatabase at the end.
template <class Layer>
std::shared_ptr<Layer> layerOn(BenchDatabase& database, const char* name) {
    auto connection = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(database.connection(), name));
    // cloneDatabase copies the settings but does not open the connection.
    if (!connection->open()) std::abort();
    return std::make_shared<Layer>(std::move(connection));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    Poco::TemporaryFile logDirectory;
    logDirectory.createDirectories();
    korvane::logging::Logger::instance().initialize("resultsbench", logDirectory.path(), false,
                                                    Poco::Message::PRIO_DEBUG, Poco::Message::PRIO_WARNING, "10 M", "2",
                                                    logDirectory.path(), "");
    BenchDatabase database("results_log_bench");
    database.exec(korvane::tessaro::dblayer::kMeasurementLogTables);
    storeResults(database);
    if (!korvane::tessaro::dblayer::ensureLookupIndexes(database.connection())) return 1;  // as korvane-ledgerd makes them
    {
        auto results = layerOn<DbMeasurementResultsManagement>(database, "ResultsBench");
        auto log = layerOn<korvane::dblayer::DbMeasurementLogManagement>(database, "LogBench");
        // Only the results layer is supplied, and filtering is the only call the bench makes on
        // this manager.
        auto manager =
            std::make_shared<korvane::vex::measurementresults::MeasurementResultsManager>(results, nullptr, nullptr, nullptr);
        korvane::grpcserver::GrpcHost host({"Results and log bench"});
        host.addService(std::make_shared<VexMeasurementResultsServiceImpl>(manager, true));
        host.addService(std::make_shared<MeasurementLogManagementServiceImpl>(log, true));
        if (!host.initialize()) return 1;

        logpb::MeasurementLogSession session;
        proto::korvane::ds::common::UniqueIDResponse created;
        // The session is made directly on the layer, outside the timing. Every append round on
        // both servers adds to this one session.
        log->CreateLogSession(session, &created);
        if (!created.status().successfull()) return 1;

        auto bareConnection = QSqlDatabase::cloneDatabase(database.connection(), "BareResults");
        if (!bareConnection.open()) return 1;
        BareResults bareResults(bareConnection);
        // Shares its layer object with the service under test, so both sides insert through the
        // same connection and differ only in what surrounds the insert.
        BareLog bareLog(log);
        int barePort = 0;
        grpc::ServerBuilder builder;
        // Port 0 lets the system pick a free port. barePort is filled in by BuildAndStart, so the
        // address can be put together only after it.
        builder.AddListeningPort("127.0.0.1:0", grpc::InsecureServerCredentials(), &barePort);
        // The builder keeps plain pointers to the services, which therefore have to outlive the
        // server; declaring them before it ensures that.
        builder.RegisterService(&bareResults).RegisterService(&bareLog);
        auto bare = builder.BuildAndStart();
        const std::string bareAddress = "127.0.0.1:" + std::to_string(barePort);

        const double seconds = 0.5;
        int grpcRows = 0, bareRows = 0;
        using korvane::bench::alternatedRounds;
        std::printf("GetFilterMeasurementResult, %d stored results, one-day window\n", kResults);
        // The rate of the first lambda is set against that of the second. The aim of 1 / 1.3 is
        // about 0.77, so 1000 queries/s on the bare server call for about 770 over the service.
        alternatedRounds(
            "  over gRPC against a bare server's prepared query", 5,
            [&] {
                const auto [rate, rows] = filterOverGrpc(host.address(), seconds);
                // The lambda returns just the rate, so the row count leaves through a captured
                // variable, which ends up with the last round's value.
                grpcRows = rows;
                return rate;
            },
            [&] {
                const auto [rate, rows] = filterOverGrpc(bareAddress, seconds);
                bareRows = rows;
                return rate;
            },
            korvane::bench::ratioAtLeast(1 / 1.3), "queries/s");
        std::printf("  rows: %d over the service, %d on the bare server\n", grpcRows, bareRows);
        std::printf("AppendLogRecord\n");
        alternatedRounds("  over gRPC, 1 writer, against a bare server on the layer", 5,
                         [&] { return appendsOverGrpc(host.address(), created.uuid(), 1, seconds); },
                         [&] { return appendsOverGrpc(bareAddress, created.uuid(), 1, seconds); },
                         korvane::bench::noAim(), "records/s");
        // An aim of 0.5 asks for at least half the bare server's rate, such as 1000 records/s
        // against 2000.
        alternatedRounds("  over gRPC, 4 writers, against a bare server on the layer", 5,
                         [&] { return appendsOverGrpc(host.address(), created.uuid(), 4, seconds); },
                         [&] { return appendsOverGrpc(bareAddress, created.uuid(), 4, seconds); },
                         korvane::bench::ratioAtLeast(0.5), "records/s");
        // The query rates are comparable only if both sides returned equally many rows. A
        // difference is printed and leaves the exit code at 0.
        if (grpcRows != bareRows) std::printf("  TARGET MISSED: the rows differ\n");
        // Both servers stop while the services, layers and connections they use still exist; those
        // go at the end of this block.
        bare->Shutdown();
        host.uninitialize();
    }
    // Qt expects no connection object or query to be using a connection when it is removed, so
    // this comes after the block that owned them.
    QSqlDatabase::removeDatabase("ResultsBench");
    QSqlDatabase::removeDatabase("LogBench");
    QSqlDatabase::removeDatabase("BareResults");
    // The logger closes while its temporary directory still exists, as logDirectory lives until
    // main returns.
    korvane::logging::Logger::instance().shutdown();
    return 0;
}
