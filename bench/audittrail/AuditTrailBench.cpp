// LogAuditTrail through the audit trail service on loopback, one writer and eight (each with
// a channel of its own), against plain SQL doing the same work on one connection in the same
// run: per row a transaction, the table lock, MAX + 1 and a prepared INSERT. Afterwards the
// numbers must be 1..n without gap or repeat.
#include <Poco/Message.h>
#include <Poco/TemporaryFile.h>
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "BenchDatabase.h"
#include "audittrail/AuditTrailManagementServiceImpl.h"
#include "dblayer/DbAuditTrail.h"
#include "dblayer/DbStatus.h"
#include "grpcserver/GrpcHost.h"
#include "logging/Logger.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>

namespace {

namespace at = proto::korvane::ds::audittrail;
using Clock = std::chrono::steady_clock;

at::AuditTrail sampleEntry() {
    at::AuditTrail entry;
    entry.set_event(at::kUserLogin);
    entry.set_item("bench");
    entry.set_comments("benchmark entry");
    entry.mutable_detailslist()->add_detailskeyvaluelist()->set_key("k");
    return entry;
}

double entriesPerSecond(const std::string& target, int writers, double seconds) {
    std::atomic<long> done{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < writers; ++i) {
        threads.emplace_back([&, i] {
            grpc::ChannelArguments args;
            args.SetInt("bench-writer", i);  // a channel of its own
            auto stub = grpc::korvane::audittrail::AuditTrailManagement::NewStub(
                grpc::CreateCustomChannel(target, grpc::InsecureChannelCredentials(), args));
            const at::AuditTrail entry = sampleEntry();
            while (!stop) {
                grpc::ClientContext context;
                proto::korvane::ds::status::RequestStatus status;
                if (!stub->LogAuditTrail(&context, entry, &status).ok() || !status.successfull()) std::abort();
                ++done;
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    stop = true;
    for (auto& t : threads) t.join();
    return done / seconds;
}

// The same ten columns in one prepared INSERT on one connection, each row numbered as the layer
// numbers it: its own transaction, the table lock, the highest number plus one.
double plainInsertsPerSecond(QSqlDatabase& db, double seconds) {
    QSqlQuery lock(db), next(db), insert(db);
    if (!insert.prepare("INSERT INTO t_audit_trail (Audit_trail_id, audit_trail_unique_id, ts_at, item, event, details, "
                        "description, comment, relationship_with_user, relationship_with_user_version) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, NULL, NULL)"))
        std::abort();
    long done = 0;
    const auto start = Clock::now();
    while (secondsSince(start) < seconds) {
        if (!db.transaction() || !lock.exec("LOCK TABLE t_audit_trail IN EXCLUSIVE MODE") ||
            !next.exec("SELECT COALESCE(MAX(audit_trail_unique_id), 0) + 1 FROM t_audit_trail") || !next.next())
            std::abort();
        insert.addBindValue(QUuid::createUuid().toString());
        insert.addBindValue(next.value(0));
        insert.addBindValue(QString::fromStdString(korvane::dblayer::currentTimestamp()));
        insert.addBindValue("bench");
        insert.addBindValue("Login");
        insert.addBindValue("{\n \"detailsKeyValueList\": [\n  {\n   \"key\": \"k\",\n   \"value\": \"\"\n  }\n ]\n}\n");
        insert.addBindValue("");
        insert.addBindValue("benchmark entry");
        if (!insert.exec() || !db.commit()) std::abort();
        ++done;
    }
    return done / secondsSince(start);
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
    return done / secondsSince(start);
}

std::string scalar(QSqlDatabase& db, const char* sql) {
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next()) std::abort();
    return q.value(0).toString().toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    Poco::TemporaryFile logDirectory;
    logDirectory.createDirectories();
    korvane::logging::Logger::instance().initialize("auditbench", logDirectory.path(), false, Poco::Message::PRIO_DEBUG,
                                                    Poco::Message::PRIO_WARNING, "10 M", "2", logDirectory.path(), "");
    BenchDatabase database("audit_trail_bench");
    auto connection = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(database.connection(), "AuditBench"));
    if (!connection->open()) return 1;
    auto layer = std::make_shared<korvane::dblayer::DbAuditTrail>(std::move(connection));
    korvane::grpcserver::GrpcHost host({"Audit trail bench"});
    host.addService(std::make_shared<AuditTrailManagementServiceImpl>(layer, true));
    if (!host.initialize()) return 1;

    const double seconds = 3.0;
    const double alone = layerEntriesPerSecond(*layer, seconds);
    const double one = entriesPerSecond(host.address(), 1, seconds);
    const double eight = entriesPerSecond(host.address(), 8, seconds);
    QSqlDatabase& db = database.connection();
    const long logged = std::stol(scalar(db, "SELECT COUNT(*) FROM t_audit_trail"));
    const bool intact =
        scalar(db, "SELECT COUNT(DISTINCT audit_trail_unique_id) FROM t_audit_trail") == std::to_string(logged) &&
        scalar(db, "SELECT MAX(audit_trail_unique_id) FROM t_audit_trail") == std::to_string(logged);
    const double plain = plainInsertsPerSecond(db, seconds);
    const bool stillIntact = scalar(db, "SELECT MAX(audit_trail_unique_id) = COUNT(*) FROM t_audit_trail") == "true";

    std::printf("LogAuditTrail through the audit trail service, loopback (%ld entries logged)\n", logged);
    std::printf("  entries/s, layer alone, no gRPC: %7.0f\n", alone);
    std::printf("  entries/s, 1 writer:   %7.0f\n", one);
    std::printf("  entries/s, 8 writers:  %7.0f\n", eight);
    std::printf("  plain SQL, 1 connection, numbered under the lock: %7.0f rows/s\n", plain);
    std::printf("  8 writers vs plain: %.2f (aim 0.70); numbering %s\n", eight / plain,
                intact && stillIntact ? "intact" : "BROKEN");
    std::printf("  %s\n", eight >= 0.7 * plain && intact && stillIntact ? "target met" : "TARGET MISSED");
    host.uninitialize();
    layer.reset();
    QSqlDatabase::removeDatabase("AuditBench");
    korvane::logging::Logger::instance().shutdown();
    return 0;
}
