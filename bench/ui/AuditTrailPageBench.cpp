// The audit-trail controller's filter (until its page is shown) and its next page, over 100 000
// stored entries on a loopback service, against a bare GetFilterAuditTrails plus 100 bare
// GetASpecificAuditTrail calls on a stub of a channel of its own, same server, same run.
#include <grpcpp/grpcpp.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AlternatedRounds.h"
#include "LoopbackListing.h"
#include "frontend/clients/AuditTrailManagementServiceClient.h"
#include "frontend/core/features/audit_trail/AuditTrailController.h"

namespace at = proto::korvane::ds::audittrail;
using korvane::bench::LoopbackServer;
using korvane::bench::readNumbered;
using korvane::bench::alternatedRounds;
using korvane::bench::untilSignal;

namespace {

constexpr int kEntries = 100000;
constexpr int kRounds = 15;

// Holds the entries in memory; the filter lists every identifier.
class StoredAuditTrail final : public grpc::korvane::audittrail::AuditTrailManagement::Service {
public:
    // Both lists are built once here, so a request costs only the copy of its reply. Entry i has
    // log id i and sits at index i, which lets GetASpecificAuditTrail() turn an id straight into
    // an index.
    StoredAuditTrail() {
        for (int i = 0; i < kEntries; ++i) {
            at::AuditTrail entry;
            entry.set_log_id(std::to_string(i));
            entry.set_ts_at("2026-03-07T10:11:12.000+00:00");
            entry.set_user_name("admin1");
            entry.set_event(at::kUserLogin);
            entry.set_item("User Management");
            auto* pair = entry.mutable_detailslist()->add_detailskeyvaluelist();
            pair->set_key("Status");
            pair->set_value("successful");
            entries.push_back(entry);
        }
        ids.mutable_status()->set_successfull(true);
        for (int i = 0; i < kEntries; ++i) ids.add_uniqueaudittrail()->set_uuid(std::to_string(i));
    }
    // The filter is not read, so the controller's dated request and the bare empty one get the
    // same 100000 ids.
    grpc::Status GetFilterAuditTrails(grpc::ServerContext*, const at::AuditTrailFilters*,
                                      at::UniqueAuditTrailListResponse* reply) override {
        *reply = ids;
        return grpc::Status::OK;
    }
    grpc::Status GetASpecificAuditTrail(grpc::ServerContext*, const proto::korvane::ds::common::UniqueID* request,
                                        at::AuditTrailResponse* reply) override {
        // Ids must be decimal numbers, as the constructor makes them; stoul throws on other text.
        // "99999" finds the last entry, while "100000" gets an OK call whose reply says it was not
        // successful and carries no entry.
        const size_t index = std::stoul(request->uuid());
        if (index < entries.size()) *reply->mutable_audittrail() = entries[index];
        reply->mutable_status()->set_successfull(index < entries.size());
        return grpc::Status::OK;
    }

private:
    // Only read once the constructor is done, so handlers on several server threads need no lock.
    std::vector<at::AuditTrail> entries;
    at::UniqueAuditTrailListResponse ids;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // Declared before the server that uses it, so it is destroyed after it.
    StoredAuditTrail service;
    const LoopbackServer server(service);
    auto client = std::make_shared<AuditTrailManagementServiceClient>(server.target());
    AuditTrailController controller(nullptr, nullptr, client, nullptr, nullptr);
    // Attached before the first filter runs, so that no signal goes unseen.
    QSignalSpy shown(&controller, &AuditTrailController::newListModelDataChanged);
    const QVariantMap options{{"startDate", "1.3.2026"}, {"endDate", "7.3.2026"}};

    using AuditTrail = grpc::korvane::audittrail::AuditTrailManagement;
    // A channel of its own keeps the bare calls off the controller's connection.
    auto stub = AuditTrail::NewStub(server.bareChannel());
    const auto barePage = [&](int first) { readNumbered(*stub, &AuditTrail::Stub::GetASpecificAuditTrail, first, 100); };
    const auto bare = [&] {
        grpc::ClientContext context;
        at::UniqueAuditTrailListResponse reply;
        stub->GetFilterAuditTrails(&context, at::AuditTrailFilters(), &reply);
        // Reads ids 99900 to 99999, as many as a page holds. The next-page comparison below reads
        // the hundred before them, 99800 to 99899.
        barePage(kEntries - 100);
    };

    // Two warm-up rounds a side, as before; the next page is timed after an untimed filter.
    const auto filter = untilSignal(shown, [&] { controller.filterListByDate(options); });
    alternatedRounds("filterListByDate (100000 entries) against a bare filter + 100 reads", kRounds, filter, bare,
                     korvane::bench::ratioAtMost(1.2), "ms", 2);
    alternatedRounds(
        "goToNextPage against 100 bare reads", kRounds,
        [&] {
            // Filtering again returns the controller to page 1. Without it each round would go one
            // page further, to 3, 4 and so on.
            filter();
            // Returns the time of goToNextPage() alone, which leaves the filter out of the figure.
            return korvane::bench::roundFigure([&] { controller.goToNextPage(); });
        },
        [&] { barePage(kEntries - 200); }, korvane::bench::ratioAtMost(1.2), "ms", 2);
    // The last controller round was a filter and one step forward, so anything but page 2 with 100
    // rows means the timed calls did not do the paging.
    if (controller.results()->rowCount() != 100 || controller.pageNumber() != 2) {
        std::fprintf(stderr, "the controller did not show page 2 of 100 rows\n");
        return 1;
    }
    return 0;
}
