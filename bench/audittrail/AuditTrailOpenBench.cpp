// Opening the audit trail at 100 000 stored entries: the interface's controller filters a week
// and shows its first page, and goes on to the next, through the backend's audit trail service
// on loopback over PostgreSQL. Beside it, in the same run, the database's share in plain SQL on
// a connection of its own: the filter's statement reading every id, then the page's 100 reads.
#include <Poco/Message.h>
#include <Poco/TemporaryFile.h>
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchDatabase.h"
#include "MedianTiming.h"
#include "audittrail/AuditTrailManagementServiceImpl.h"
#include "dblayer/DbAuditTrail.h"
#include "frontend/clients/AuditTrailManagementServiceClient.h"
#include "frontend/core/features/audit_trail/AuditTrailController.h"
#include "grpcserver/GrpcHost.h"
#include "logging/Logger.h"

using korvane::bench::medianUs;
using korvane::bench::timedUs;

namespace {

constexpr int kEntries = 100000;
constexpr int kRounds = 7;
constexpr double kAimMs = 300.0;

// A week of logins, numbered 1..n, a few seconds apart.
void fill(BenchDatabase& database) {
    database.exec(QString("INSERT INTO t_audit_trail (Audit_trail_id, audit_trail_unique_id, ts_at, item, event, "
                          "details, description, comment) "
                          "SELECT '{' || md5(n::text)::uuid || '}', n, "
                          "to_char(timestamp '2026-03-01 00:00:00' + n * interval '6 seconds', "
                          "'YYYY-MM-DD\"T\"HH24:MI:SS') || '+0000', 'User Management', 'Login', "
                          "'{\n \"detailsKeyValueList\": [\n  {\n   \"key\": \"Status\",\n   \"value\": "
                          "\"successful\"\n  }\n ]\n}\n', '{\"status\":\"successful\"}', '' "
                          "FROM generate_series(1, %1) AS n")
                      .arg(kEntries));
    database.exec("ANALYZE t_audit_trail");
}

// The filter's statement as the layer runs it, every id read; then the newest 100 entries read
// one by one, as a page does.
void plainOpen(QSqlDatabase& db) {
    QSqlQuery filter(db);
    filter.setForwardOnly(true);
    filter.prepare("SELECT Audit_trail_id FROM t_audit_trail WHERE ts_at::timestamptz >= ?::timestamptz "
                   "AND ts_at::timestamptz <= ?::timestamptz");
    filter.addBindValue("2026-03-01T00:00:00+0000");
    filter.addBindValue("2026-03-07T23:59:59+0000");
    if (!filter.exec()) std::abort();
    std::vector<QString> ids;
    while (filter.next()) ids.push_back(filter.value(0).toString());
    QSqlQuery read(db);
    read.prepare("SELECT ts_at, audit_trail_unique_id, item, event, details, description, comment, "
                 "relationship_with_user, relationship_with_user_version, fullname FROM t_audit_trail "
                 "LEFT JOIN t_user_version ON relationship_with_user_version = User_version_id WHERE Audit_trail_id = ?");
    for (size_t i = ids.size() - 100; i < ids.size(); ++i) {
        read.addBindValue(ids[i]);
        if (!read.exec() || !read.next()) std::abort();
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    Poco::TemporaryFile logDirectory;
    logDirectory.createDirectories();
    korvane::logging::Logger::instance().initialize("auditopenbench", logDirectory.path(), false,
                                                    Poco::Message::PRIO_DEBUG, Poco::Message::PRIO_WARNING, "10 M", "2",
                                                    logDirectory.path(), "");
    BenchDatabase database("audit_trail_open_bench");
    fill(database);
    auto connection = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(database.connection(), "AuditOpen"));
    if (!connection->open()) return 1;
    auto layer = std::make_shared<korvane::dblayer::DbAuditTrail>(std::move(connection));
    korvane::grpcserver::GrpcHost host({"Audit trail open bench"});
    host.addService(std::make_shared<AuditTrailManagementServiceImpl>(layer, true));
    if (!host.initialize()) return 1;

    AuditTrailController controller(nullptr, nullptr, std::make_shared<AuditTrailManagementServiceClient>(host.address()),
                                    nullptr, nullptr);
    const QVariantMap week{{"startDate", "1.3.2026"}, {"endDate", "7.3.2026"}};
    std::vector<double> opens, nexts, plains;
    for (int round = 0; round < kRounds + 1; ++round) {
        const double open = timedUs([&] { controller.filterListByDate(week); });
        const double next = timedUs([&] { controller.goToNextPage(); });
        const double plain = timedUs([&] { plainOpen(database.connection()); });
        if (round == 0) continue;  // warm-up
        opens.push_back(open);
        nexts.push_back(next);
        plains.push_back(plain);
    }
    const bool shown = controller.getMaxNumberOfResults() == kEntries && controller.results()->rowCount() == 100 &&
                       controller.pageNumber() == 2;
    const double open = medianUs(opens) / 1000, next = medianUs(nexts) / 1000, plain = medianUs(plains) / 1000;
    std::printf("Opening the audit trail at %d entries (median of %d)\n", kEntries, kRounds);
    std::printf("  filterListByDate, first page shown: %7.1f ms (aim <= %.0f ms)\n", open, kAimMs);
    std::printf("  goToNextPage:                       %7.1f ms\n", next);
    std::printf("  plain SQL, filter + 100 reads:      %7.1f ms (ratio %.2f)\n", plain, open / plain);
    std::printf("  %s\n", shown && open <= kAimMs ? "target met" : shown ? "TARGET MISSED" : "TARGET MISSED: page not shown");
    host.uninitialize();
    layer.reset();
    QSqlDatabase::removeDatabase("AuditOpen");
    korvane::logging::Logger::instance().shutdown();
    return 0;
}
