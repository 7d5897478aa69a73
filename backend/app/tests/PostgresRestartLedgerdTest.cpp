// PostgreSQL stopped and started again under a running korvane-ledgerd: the History's first
// reads after it list every stored result, and a result stored after it is kept once.
#include "BackendProcess.h"
#include "PrivatePgCluster.h"
#include "UnaryCall.h"

#include "korvane_measurementresults_service.grpc.pb.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using Stub = grpc::korvane::vex::measurementresults::MeasurementResultsService::Stub;
namespace mpb = proto::korvane::ds::measurement;

class PostgresRestart : public ::testing::Test {
protected:
    mpb::ResultFilters historyPage() const {
        mpb::ResultFilters filters;
        filters.set_datato("2999-01-01T00:00:00+0000");
        filters.set_page_limit(10);
        return filters;
    }
    bool add(const std::string& sample) {
        mpb::AddMeasurementResults request;
        mpb::MeasurementResults& m = *request.mutable_measurementresults();
        m.set_username("Administrator");
        m.set_sample_id(sample);
        m.add_result()->set_measuredvalue("7.01");
        return korvane::testsupport::unaryCall(*stub, &Stub::AddNewMeasurementResult, request).status().successfull();
    }
    // The samples of the History's first page, each row read as the History reads it; empty
    // with a failure when the page or a row cannot be read.
    std::multiset<std::string> history() {
        const auto page = korvane::testsupport::unaryCall(*stub, &Stub::GetFilterMeasurementResult, historyPage());
        EXPECT_TRUE(page.status().successfull()) << page.status().error().text() << backend.output();
        std::multiset<std::string> samples;
        for (const auto& row : page.uniqueresult()) {
            proto::korvane::ds::common::UniqueID id;
            id.set_uuid(row.uuid());
            const auto read = korvane::testsupport::unaryCall(*stub, &Stub::GetASpecificMeasurementResult, id);
            EXPECT_TRUE(read.status().successfull()) << read.status().error().text();
            samples.insert(read.measurementresults().sample_id());
        }
        EXPECT_EQ(page.total_count(), samples.size());
        return samples;
    }

    korvane::testsupport::PrivatePgCluster cluster;
    korvane::testsupport::BackendProcess backend{KORVANE_LEDGERD_PATH, "pg_restart", cluster.server()};
    std::unique_ptr<Stub> stub;
};

TEST_F(PostgresRestart, TheHistoryListsItsRowsAtOnceAfterTheServerIsBack) {
    ASSERT_TRUE(backend.startAlone()) << backend.output();
    stub = grpc::korvane::vex::measurementresults::MeasurementResultsService::NewStub(
        ::grpc::CreateChannel(backend.target(), ::grpc::InsecureChannelCredentials()));
    for (const char* sample : {"S1", "S2", "S3"}) ASSERT_TRUE(add(sample)) << backend.output();
    const std::multiset<std::string> stored{"S1", "S2", "S3"};
    ASSERT_EQ(history(), stored);

    // A restart, and a stop with a read while the server is down.
    ASSERT_TRUE(cluster.restart());
    EXPECT_EQ(history(), stored);
    ASSERT_TRUE(cluster.stop());
    const auto down = korvane::testsupport::unaryCall(*stub, &Stub::GetFilterMeasurementResult, historyPage());
    EXPECT_FALSE(down.status().successfull());
    EXPECT_EQ(down.uniqueresult_size(), 0);
    ASSERT_TRUE(cluster.restart());
    EXPECT_EQ(history(), stored);

    ASSERT_TRUE(cluster.restart());
    EXPECT_TRUE(add("S4"));
    EXPECT_EQ(history(), (std::multiset<std::string>{"S1", "S2", "S3", "S4"}));
}

}  // namespace
