// The results controller's filter until its first page is loaded, over 10 000 stored measurement
// results on a loopback service, against a bare GetFilterMeasurementResult of the first page plus
// 100 bare GetASpecificMeasurementResult calls on a stub of a channel of its own, same server,
// same run.
#include <grpcpp/grpcpp.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AlternatedRounds.h"
#include "LoopbackListing.h"
#include "frontend/results/ResultsController.h"
#include "korvane_measurementresults_service.grpc.pb.h"

namespace ms = proto::korvane::ds::measurement;
using korvane::bench::LoopbackServer;
using korvane::bench::readNumbered;
using korvane::bench::alternatedRounds;
using korvane::bench::untilSignal;

namespace {

constexpr int kResults = 10000;
constexpr int kRounds = 15;

// Builds all records and ids once, so that a call during the timed rounds only copies. Nothing
// changes after construction, which lets handlers run in parallel without a lock. A record's uuid
// is its index in the vector, and the lookup relies on that.
class StoredResults final : public grpc::korvane::vex::measurementresults::MeasurementResultsService::Service {
public:
    StoredResults() {
        ids.mutable_status()->set_successfull(true);
        for (int i = 0; i < kResults; ++i) {
            ms::MeasurementResults record;
            record.mutable_header()->set_itemuuid(std::to_string(i));
            record.mutable_header()->set_createdatts("2026-03-07T10:11:12+00:00");
            record.set_username("admin1");
            record.set_methodname("general measurement");
            record.set_sample_id("River-" + std::to_string(i));
            auto* value = record.add_result();
            value->set_measuredvalue("7.01");
            value->set_measuredunit("pH");
            records.push_back(record);
            ids.add_uniqueresult()->set_uuid(std::to_string(i));
        }
    }
    // Serves a slice of the id list and reads only the offset and the limit, not the date range.
    // Offset 0 with limit 100 gives ids 0 to 99; offset 9950 with limit 100 is cut at 10000 and
    // gives 50; an offset past the end gives an empty page. A limit of 0 means everything from the
    // offset on.
    grpc::Status GetFilterMeasurementResult(grpc::ServerContext*, const ms::ResultFilters* request,
                                            ms::UniqueRsultsListResponse* reply) override {
        reply->mutable_status()->set_successfull(true);
        const int first = std::min<int>(request->page_offset(), ids.uniqueresult_size());
        const int end = request->page_limit() ? std::min<int>(first + request->page_limit(), ids.uniqueresult_size())
                                              : ids.uniqueresult_size();
        for (int i = first; i < end; ++i) *reply->add_uniqueresult() = ids.uniqueresult(i);
        // The count of all stored results, not of this page: a client needs it to work out the
        // number of pages.
        reply->set_total_count(ids.uniqueresult_size());
        return grpc::Status::OK;
    }
    // Turns the uuid straight into an index, so it must be a decimal number like those handed out
    // above. An index of 10000 or more is reported through the reply's own flag, while the call
    // itself still ends with OK.
    grpc::Status GetASpecificMeasurementResult(grpc::ServerContext*, const proto::korvane::ds::common::UniqueID* request,
                                               ms::MeasurementResultsResponse* reply) override {
        const size_t index = std::stoul(request->uuid());
        if (index < records.size()) *reply->mutable_measurementresults() = records[index];
        reply->mutable_status()->set_successfull(index < records.size());
        return grpc::Status::OK;
    }

private:
    std::vector<ms::MeasurementResults> records;
    ms::UniqueRsultsListResponse ids;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    StoredResults service;
    const LoopbackServer server(service);
    ResultsController controller(nullptr, nullptr, nullptr, nullptr, nullptr, server.target());
    // One spy serves all rounds, and it is connected before the first filter call.
    QSignalSpy shown(&controller, &ResultsController::newListModelDataChanged);
    const QVariantMap options{{"startDate", "1.1.2024"}, {"endDate", "31.12.2026"}};

    using Results = grpc::korvane::vex::measurementresults::MeasurementResultsService;
    auto stub = Results::NewStub(server.bareChannel());
    const auto bare = [&] {
        // Made anew in each round, because a gRPC client context may serve only one call.
        grpc::ClientContext context;
        ms::UniqueRsultsListResponse reply;
        ms::ResultFilters page;
        // The offset stays at its default of 0, so this asks for ids 0 to 99, the same ones that
        // are then read one by one.
        page.set_page_limit(100);
        stub->GetFilterMeasurementResult(&context, page, &reply);
        readNumbered(*stub, &Results::Stub::GetASpecificMeasurementResult, 0, 100);
    };

    alternatedRounds("filterListByDate (10000 results) against a bare filter + 100 reads", kRounds,
                     untilSignal(shown, [&] { controller.filterListByDate(options); }), bare,
                     korvane::bench::ratioAtMost(1.3), "ms", 2);
    // Looks at what the last round left in the controller: 100 rows loaded, and 10000 / 100 = 100
    // pages. Without it, a filter that loaded nothing could pass for a fast one.
    if (controller.results()->rowCount() != 100 || controller.maxPageNumber() != 100) {
        std::fprintf(stderr, "the controller did not show the first of 100 pages\n");
        return 1;
    }
    return 0;
}
