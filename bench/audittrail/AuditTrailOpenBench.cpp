// Opening the audit trail at 100 000 stored entries: the interface's controller filters a week
// and shows its first page, and goes on to the next, through the backend's audit trail service
// on loopback over PostgreSQL. Against it, in alternated rounds, the bare RPCs of the same pages on
// a channel of their own: the same filter, then the page's 100 reads.
#include <Poco/Message.h>
#include <Poco/TemporaryFile.h>
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <grpcpp/create_channel.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchDatabase.h"
#include "AlternatedRounds.h"
#include "audittrail/AuditTrailManagementServiceImpl.h"
#include "dblayer/DbAuditTrail.h"
#include "dbschema/LookupIndexes.h"
#include "frontend/clients/AuditTrailManagementServiceClient.h"
#include "frontend/core/features/audit_trail/AuditTrailController.h"
#include "grpcserver/GrpcHost.h"
#include "logging/Logger.h"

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

namespace at = proto::korvane::ds::audittrail;
using AuditTrail = grpc::korvane::audittrail::AuditTrailManagement;

// The week's filter as the controller sends it; the ids, oldest first.
std::vector<std::string> bareFilter(AuditTrail::Stub& stub) {
    at::AuditTrailFilters filters;
    filters.set_datafrom(AuditTrailController::rangeStart("1.3.2026", 0).toStdString());
    filters.set_datato(AuditTrailController::rangeEnd("7.3.2026", 0).toStdString());
    grpc::ClientContext context;
    at::UniqueAuditTrailListResponse reply;
    stub.GetFilterAuditTrails(&context, filters, &reply);
    std::vector<std::string> ids;
    for (const auto& id : reply.uniqueaudittrail()) ids.push_back(id.uuid());
    return ids;
}

// The page of 100 that ends count entries before the newest, read one by one.
void barePage(AuditTrail::Stub& stub, const std::vector<std::string>& ids, size_t before) {
    if (ids.size() < before + 100) return;
    for (size_t i = ids.size() - before - 100; i < ids.size() - before; ++i) {
        grpc::ClientContext context;
        proto::korvane::ds::common::UniqueID id;
        id.set_uuid(ids[i]);
        at::AuditTrailResponse reply;
        stub.GetASpecificAuditTrail(&context, id, &reply);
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
    // The instant function and indexes the trail's filter reads, as korvane-ledgerd makes them at start.
    if (!korvane::tessaro::dblayer::ensureLookupIndexes(database.connection())) return 1;
    auto connection = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(database.connection(), "AuditOpen"));
    if (!connection->open()) return 1;
    auto layer = std::make_shared<korvane::dblayer::DbAuditTrail>(std::move(connection));
    korvane::grpcserver::GrpcHost host({"Audit trail open bench"});
    host.addService(std::make_shared<AuditTrailManagementServiceImpl>(layer, true));
    if (!host.initialize()) return 1;

    AuditTrailController controller(nullptr, nullptr, std::make_shared<AuditTrailManagementServiceClient>(host.address()),
                                    nullptr, nullptr);
    const QVariantMap week{{"startDate", "1.3.2026"}, {"endDate", "7.3.2026"}};
    // A whole week's ids exceed the default 4 MiB of a reply, as for the controller's client.
    grpc::ChannelArguments arguments;
    arguments.SetMaxReceiveMessageSize(64 << 20);
    auto stub = AuditTrail::NewStub(grpc::CreateCustomChannel(host.address(), grpc::InsecureChannelCredentials(), arguments));
    std::vector<std::string> ids;
    std::printf("Opening the audit trail at %d entries\n", kEntries);
    using korvane::bench::alternatedRounds;
    // One warm-up round a side, as before.
    const auto opened = alternatedRounds(
        "  filterListByDate, first page shown, against the bare filter + 100 reads", kRounds,
        [&] { controller.filterListByDate(week); },
        [&] {
            ids = bareFilter(*stub);
            barePage(*stub, ids, 0);
        },
        korvane::bench::noAim(), "ms", 1);
    alternatedRounds(
        "  goToNextPage against 100 bare reads", kRounds,
        [&] {
            controller.filterListByDate(week);
            return korvane::bench::roundFigure([&] { controller.goToNextPage(); });
        },
        [&] { barePage(*stub, ids, 100); }, korvane::bench::noAim(), "ms", 1);
    const bool shown = controller.getMaxNumberOfResults() == kEntries && controller.results()->rowCount() == 100 &&
                       controller.pageNumber() == 2 && ids.size() == static_cast<size_t>(kEntries);
    const double open = opened.program.median();
    std::printf("  filterListByDate median %.1f ms, aim <= %.0f ms: %s\n", open, kAimMs,
                shown && open <= kAimMs ? "met" : shown ? "TARGET MISSED" : "TARGET MISSED: page not shown");
    host.uninitialize();
    layer.reset();
    QSqlDatabase::removeDatabase("AuditOpen");
    korvane::logging::Logger::instance().shutdown();
    return 0;
}
