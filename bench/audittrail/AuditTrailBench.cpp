// LogAuditTrail through the audit trail service on loopback, one writer and eight (each with
// a channel of its own), against pgbench with eight clients doing the same work, alternated in
// rounds: per row a transaction, the table lock, MAX + 1 and a prepared INSERT. Afterwards the
// numbers must be 1..n without gap or repeat.
#include <Poco/Message.h>
#include <Poco/TemporaryFile.h>
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "BenchDatabase.h"
#include "MedianTiming.h"
#include "audittrail/AuditTrailManagementServiceImpl.h"
#include "dblayer/DbAuditTrail.h"
#include "dblayer/DbStatus.h"
#include "dbschema/LookupIndexes.h"
#include "grpcserver/GrpcHost.h"
#include "logging/Logger.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>

namespace {

namespace at = proto::korvane::ds::audittrail;
using Clock = std::chrono::steady_clock;

// Also the number of pgbench clients, so both sides compete for the table lock with the same
// number of sessions.
constexpr int WRITERS = 8;
constexpr int ROUNDS = 5;

// A small entry with one detail, the same for each call, so that the rates differ by the path
// taken and not by the data.
at::AuditTrail sampleEntry() {
    at::AuditTrail entry;
    entry.set_event(at::kUserLogin);
    entry.set_item("bench");
    entry.set_comments("benchmark entry");
    entry.mutable_detailslist()->add_detailskeyvaluelist()->set_key("k");
    return entry;
}

double entriesPerSecond(const std::string& target, int writers, double seconds) {
    // Shared by all writers and captured by reference, which holds because the threads are joined
    // before this function returns.
    std::atomic<long> done{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < writers; ++i) {
        threads.emplace_back([&, i] {
            grpc::ChannelArguments args;
            // gRPC lets channels with equal target and arguments share one connection. The
            // differing value prevents that; without it the eight writers would be measured over a
            // single connection.
            args.SetInt("bench-writer", i);  // a channel of its own
            auto stub = grpc::korvane::audittrail::AuditTrailManagement::NewStub(
                grpc::CreateCustomChannel(target, grpc::InsecureChannelCredentials(), args));
            const at::AuditTrail entry = sampleEntry();
            // The flag is looked at between calls, so a call under way when time is up still
            // completes and counts: at most one per writer.
            while (!stop) {
                grpc::ClientContext context;
                proto::korvane::ds::status::RequestStatus status;
                // Both the transport status and the answer's own status must be good. A failure
                // ends the program, since a rate that included refused entries would mean nothing.
                if (!stub->LogAuditTrail(&context, entry, &status).ok() || !status.successfull()) std::abort();
                ++done;
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    stop = true;
    // After the joins no writer can change the count any more, so the division below reads a final
    // number.
    for (auto& t : threads) t.join();
    return done / seconds;
}

// The same rows through pgbench with as many clients as writers: per row its own transaction,
// the table lock, the highest number plus one and the INSERT (numbered_insert.sql).
double plainInsertsPerSecond(const std::string& database, int clients, double seconds) {
    // A variable that is set but empty is treated like one that is not set, and the fallback is
    // used.
    const auto env = [](const char* name, const char* fallback) {
        const char* value = std::getenv(name);
        return QString(value && *value ? value : fallback);
    };
    QProcess pgbench;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // libpq reads the password from this variable, which keeps it off the command line and stops
    // pgbench from asking for it.
    environment.insert("PGPASSWORD", env("KORVANE_DOCKER_DB_PASSWORD", ""));
    pgbench.setProcessEnvironment(environment);
    // -n skips the vacuum of pgbench's own tables, which this database need not have, and -M
    // prepared matches the prepared INSERT of the layer. -T takes whole seconds: 3.0 is printed as
    // "3", but a fraction such as 2.5 would be refused.
    pgbench.start("pgbench", {"-n", "-M", "prepared", "-f", KORVANE_NUMBERED_INSERT_SQL, "-c", QString::number(clients),
                              "-j", QString::number(clients), "-T", QString::number(seconds), "-h",
                              env("KORVANE_PG_HOST", "127.0.0.1"), "-p", env("KORVANE_PG_PORT", "5443"), "-U", "dbuser",
                              QString::fromStdString(database)});
    // The wait allows 30 seconds beyond the run itself: 3 s gives 3000 + 30000 = 33000 ms.
    if (!pgbench.waitForFinished(int(seconds * 1000) + 30000) || pgbench.exitCode() != 0) {
        std::fprintf(stderr, "pgbench failed:\n%s\n", pgbench.readAllStandardError().constData());
        std::abort();
    }
    const QString output = QString::fromUtf8(pgbench.readAllStandardOutput());
    // The rate without connection time is taken, since the service's connection is also open
    // before its timing starts.
    const QRegularExpressionMatch tps =
        QRegularExpression(R"(tps = ([0-9.]+) \(without initial connection time\))").match(output);
    // A rate alone is not enough: the output must also report zero failed transactions, otherwise
    // the comparison would count rows that were never written.
    if (!tps.hasMatch() || !output.contains("number of failed transactions: 0")) {
        std::fprintf(stderr, "pgbench said:\n%s\n", qPrintable(output));
        std::abort();
    }
    return tps.captured(1).toDouble();
}

// The layer alone, without gRPC.
double layerEntriesPerSecond(korvane::dblayer::DbAuditTrail& layer, double seconds) {
    const at::AuditTrail entry = sampleEntry();
    long done = 0;
    const auto start = Clock::now();
    while (secondsSince(start) < seconds) {
        proto::korvane::ds::status::RequestStatus status;
        layer.LogAuditTrail(entry, &status);
        if (!status.successfull()) std::abort();
        ++done;
    }
    // Divided by the time really elapsed, not by the time asked for, because the last entry may
    // end a little after the limit.
    return done / secondsSince(start);
}

// Returns the first column of the first row as text, which lets the caller compare counts as
// strings. A failed query or an empty result ends the program.
std::string scalar(QSqlDatabase& db, const char* sql) {
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next()) std::abort();
    return q.value(0).toString().toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    Poco::TemporaryFile logDirectory;
    // TemporaryFile picks the name and removes the directory at the end, but does not create it,
    // so that is done here before the logger gets the path.
    logDirectory.createDirectories();
    korvane::logging::Logger::instance().initialize("auditbench", logDirectory.path(), false, Poco::Message::PRIO_DEBUG,
                                                    Poco::Message::PRIO_WARNING, "10 M", "2", logDirectory.path(), "");
    BenchDatabase database("audit_trail_bench");
    // The trail's indexes as korvane-ledgerd makes them at start, which every entry also writes.
    if (!korvane::tessaro::dblayer::ensureLookupIndexes(database.connection())) return 1;
    // The layer gets a connection of its own under this name, which the clean-up at the end has to
    // repeat exactly.
    auto connection = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(database.connection(), "AuditBench"));
    if (!connection->open()) return 1;
    // The same layer object serves the gRPC host and the direct measurement, so the first figure
    // and the others differ by the gRPC path and the number of writers.
    auto layer = std::make_shared<korvane::dblayer::DbAuditTrail>(std::move(connection));
    korvane::grpcserver::GrpcHost host({"Audit trail bench"});
    host.addService(std::make_shared<AuditTrailManagementServiceImpl>(layer, true));
    if (!host.initialize()) return 1;

    // Each round takes two such spans, so the five rounds need about 30 seconds on top of the two
    // single measurements.
    const double seconds = 3.0;
    const double alone = layerEntriesPerSecond(*layer, seconds);
    const double one = entriesPerSecond(host.address(), 1, seconds);
    std::vector<double> eights, plains, ratios;
    for (int round = 0; round < ROUNDS; ++round) {
        eights.push_back(entriesPerSecond(host.address(), WRITERS, seconds));
        plains.push_back(plainInsertsPerSecond(database.name(), WRITERS, seconds));
        // The ratio is taken within a round, where both sides met much the same state of machine
        // and table. A slow spell then touches both figures and largely cancels out.
        ratios.push_back(eights.back() / plains.back());
    }
    QSqlDatabase& db = database.connection();
    // The whole table is counted, not a sum of the rates above, so the check covers rows from each
    // measurement that wrote here.
    const long logged = std::stol(scalar(db, "SELECT COUNT(*) FROM t_audit_trail"));
    // With numbers starting at 1, two comparisons suffice. For 1, 2, 4 the count is 3 but the
    // highest number 4, which shows a gap; for 1, 2, 2, 4 count and maximum are both 4, but there
    // are 3 distinct values, which shows a repeat.
    const bool intact =
        scalar(db, "SELECT COUNT(DISTINCT audit_trail_unique_id) FROM t_audit_trail") == std::to_string(logged) &&
        scalar(db, "SELECT MAX(audit_trail_unique_id) FROM t_audit_trail") == std::to_string(logged);
    const auto eight = korvane::bench::roundSpread(eights), plain = korvane::bench::roundSpread(plains),
               ratio = korvane::bench::roundSpread(ratios);

    std::printf("LogAuditTrail through the audit trail service, loopback (%ld entries logged in all)\n", logged);
    std::printf("  entries/s, layer alone, no gRPC: %7.0f\n", alone);
    std::printf("  entries/s, 1 writer:   %7.0f\n", one);
    std::printf("  median of %d alternated rounds of %.0f s (min-max):\n", ROUNDS, seconds);
    std::printf("  entries/s, %d writers:  %7.0f (%.0f-%.0f)\n", WRITERS, eight.median, eight.low, eight.high);
    std::printf("  pgbench, %d clients, numbered under the lock: %7.0f rows/s (%.0f-%.0f)\n", WRITERS, plain.median,
                plain.low, plain.high);
    // This is the median of the rounds' ratios, which need not equal the quotient of the two
    // medians printed above.
    std::printf("  %d writers vs pgbench: %.2f (%.2f-%.2f; aim 0.70); numbering %s\n", WRITERS, ratio.median, ratio.low,
                ratio.high, intact ? "intact" : "BROKEN");
    // Both conditions must hold: a fast run with broken numbering misses the target too. The
    // verdict is printed, while the exit code stays 0.
    std::printf("  %s\n", ratio.median >= 0.7 && intact ? "target met" : "TARGET MISSED");
    // The order matters: the host stops taking calls before the layer is let go, and the
    // connection name goes last, because Qt wants no object to be using a connection when its name
    // is removed.
    host.uninitialize();
    layer.reset();
    QSqlDatabase::removeDatabase("AuditBench");
    korvane::logging::Logger::instance().shutdown();
    return 0;
}
