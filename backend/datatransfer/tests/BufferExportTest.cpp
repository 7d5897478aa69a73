// The buffer export through the service on a loopback channel, the buffer sets and buffers
// served by a pH calibration stand-in on another.
#include <gtest/gtest.h>

#include "datastructures/DataTransferFiles.h"
#include "datastructures/ProtoJson.h"
#include "datatransfer/BufferExporter.h"
#include "datatransfer/DataTransferServiceImpl.h"
#include "grpcserver/GrpcHost.h"
#include "helpers/TransferFiles.h"

#include <grpcpp/create_channel.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>

using namespace korvane;
namespace fs = std::filesystem;
namespace dt = proto::korvane::ds::datatransfer;
namespace common = proto::korvane::ds::common;
namespace phcal = proto::korvane::ds::phcal;

namespace {

class PhCalibrationStandIn final : public grpc::korvane::phcalibration::PhCalibrationService::Service {
public:
    grpc::Status GetASpecificPhBufferset(grpc::ServerContext*, const common::UniqueID* request,
                                         phcal::PhBufferSetResponse* reply) override {
        const auto found = sets.find(request->uuid());
        // An unknown set is reported in the reply's status while the call itself returns OK, so
        // the exporter has to look at the flag and not just at the gRPC status.
        reply->mutable_status()->set_successfull(found != sets.end());
        if (found != sets.end()) *reply->mutable_bufferset() = found->second;
        return grpc::Status::OK;
    }
    grpc::Status GetASpecificVersionOfASpecificPhBuffer(grpc::ServerContext*, const common::ItemVersionUuidPair* request,
                                                        phcal::PhBufferResponse* reply) override {
        // gRPC may run handlers on several threads at once, and this one changes the call counts.
        std::lock_guard<std::mutex> lock(mutex);
        const std::string key = request->itemuuid() + "/" + request->versionuuid();
        // Counted before the lookup, so requests for a version that is not held are counted too.
        ++bufferCalls[key];
        const auto found = buffers.find(key);
        reply->mutable_status()->set_successfull(found != buffers.end());
        if (found != buffers.end()) *reply->mutable_buffer() = found->second;
        return grpc::Status::OK;
    }
    void addBuffer(const std::string& item, const std::string& version) {
        phcal::PhBuffer buffer;
        buffer.mutable_header()->set_itemuuid(item);
        buffer.mutable_header()->set_itemversionuuid(version);
        buffer.mutable_header()->set_name("Buffer " + item + " " + version);
        // The key has the form the handler builds from a request, for example "b1/v1"; both places
        // must change together.
        buffers[item + "/" + version] = buffer;
    }
    void addSet(const std::string& id, const std::vector<std::pair<std::string, std::string>>& uses) {
        phcal::PhBufferset set;
        set.mutable_header()->set_itemuuid(id);
        set.mutable_header()->set_name("Set " + id);
        for (const auto& [item, version] : uses) {
            auto* entry = set.add_bufferuuids();
            entry->set_itemuuid(item);
            entry->set_versionuuid(version);
        }
        sets[id] = set;
    }

    std::map<std::string, phcal::PhBufferset> sets;
    std::map<std::string, phcal::PhBuffer> buffers;
    std::mutex mutex;
    std::map<std::string, int> bufferCalls;
};

class BufferExport : public ::testing::Test {
protected:
    void SetUp() override {
        phService->addBuffer("b1", "v1");
        phService->addBuffer("b1", "v2");
        phService->addBuffer("b2", "v1");
        // s1 and s2 share version v1 of b1, while s3 refers to another version of the same item.
        // The set "broken" exists but refers to b9, which is not added.
        phService->addSet("s1", {{"b1", "v1"}, {"b2", "v1"}});
        phService->addSet("s2", {{"b1", "v1"}});
        phService->addSet("s3", {{"b1", "v2"}});
        phService->addSet("broken", {{"b9", "v1"}});
        phHost = std::make_shared<grpcserver::GrpcHost>(grpcserver::GrpcHostSettings{"pH calibration stand-in"});
        phHost->addService(phService);
        ASSERT_TRUE(phHost->initialize());
        startService(phHost->address());
    }
    void startService(const std::string& phTarget) {
        // On the call from SetUp there is no host yet; a later call would stop the earlier one
        // before replacing it.
        if (host) host->uninitialize();
        auto product = std::make_shared<datatransfer::ProductInfo>(datastructures::EXPORT_PRODUCT_ID,
                                                                   datastructures::EXPORT_PRODUCT_NAME, nullptr);
        // Both gates are open here: any user has the permission, and a location is taken as it was
        // given.
        manager = std::make_shared<datatransfer::DataTransferManager>(
            std::make_shared<utils::scheduler::ScheduledTaskHandler>(2),
            [](const std::string&, const std::string&) { return true; },
            [](const std::string& location) { return std::optional<std::string>(location); });
        // The importer factory is null because these tests only export.
        manager->addBufferFactories(std::make_shared<datatransfer::BufferDataExporterFactory>(product, phTarget), nullptr);
        host = std::make_shared<grpcserver::GrpcHost>(grpcserver::GrpcHostSettings{"Buffer export test"});
        host->addService(std::make_shared<DataTransferServiceImpl>(manager, true));
        ASSERT_TRUE(host->initialize());
        stub = grpc::korvane::datatransfer::DataTransferService::NewStub(
            grpc::CreateChannel(host->address(), grpc::InsecureChannelCredentials()));
    }
    void TearDown() override {
        host->uninitialize();
        phHost->uninitialize();
    }
    common::DataTransferStatusType exportSets(const std::vector<std::string>& ids) {
        dt::DataExportRequest request;
        request.set_datatype(common::kBuffer);
        request.set_datalocation(dir.path().toStdString());
        request.set_useruuid("{11111111-0000-4000-a000-000000000001}");
        for (const auto& id : ids) request.mutable_exportlist()->add_uuids(id);
        grpc::ClientContext context;
        dt::DataTransferResponse reply;
        // A refused export still arrives as a successful call; the outcome is in the reply's
        // status type.
        EXPECT_TRUE(stub->ExportData(&context, request, &reply).ok());
        return reply.statustype();
    }
    std::vector<fs::path> written() const {
        std::vector<fs::path> files;
        const fs::path folder = fs::path(dir.path().toStdString()) / datastructures::exportSubdirectory;
        // The folder may be missing when nothing was exported, and directory_iterator throws on a
        // missing folder.
        if (fs::exists(folder))
            for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
        return files;
    }

    // Declared first and so destroyed last, after the hosts and the manager that may still use the
    // folder.
    QTemporaryDir dir;
    std::shared_ptr<PhCalibrationStandIn> phService = std::make_shared<PhCalibrationStandIn>();
    std::shared_ptr<grpcserver::GrpcHost> phHost;
    std::shared_ptr<datatransfer::DataTransferManager> manager;
    std::shared_ptr<grpcserver::GrpcHost> host;
    std::unique_ptr<grpc::korvane::datatransfer::DataTransferService::Stub> stub;
};

TEST_F(BufferExport, EveryBufferVersionTheSetsShareIsExportedOnceAndSealed) {
    ASSERT_EQ(exportSets({"s1", "s2", "s3"}), common::kNoError);
    const auto files = written();
    ASSERT_EQ(files.size(), 1u);
    // The name carries eight digits and six digits, so the test matches its form and not a fixed
    // value.
    EXPECT_TRUE(std::regex_match(files[0].filename().string(), std::regex(R"(Bufferset_Data_\d{8}_\d{6}\.json)")));
    std::ifstream in(files[0]);
    dt::BufferTransferDataFile file;
    ASSERT_TRUE(datastructures::jsonToMessage(std::string(std::istreambuf_iterator<char>(in), {}), &file));
    std::vector<std::string> sets, buffers;
    for (const auto& set : file.bufferdata().buffersetlist().buffersets()) sets.push_back(set.header().itemuuid());
    for (const auto& buffer : file.bufferdata().bufferlist().buffers())
        buffers.push_back(buffer.header().itemuuid() + "/" + buffer.header().itemversionuuid());
    EXPECT_EQ(sets, (std::vector<std::string>{"s1", "s2", "s3"}));
    // Buffers stand in the order they are first referred to: s1 gives b1/v1 and b2/v1, s2 repeats
    // b1/v1 and adds nothing, s3 adds b1/v2. Two versions of one item count as two buffers.
    EXPECT_EQ(buffers, (std::vector<std::string>{"b1/v1", "b2/v1", "b1/v2"}));
    // Two sets refer to this version, yet it is fetched once, so duplicates are dropped before the
    // request and not merely when writing.
    EXPECT_EQ(phService->bufferCalls["b1/v1"], 1);
    EXPECT_EQ(file.bufferdata().metadata().datatype(), "BufferSet");
    EXPECT_EQ(file.bufferdata().metadata().formatversion(), 2);
    // The hash covers the buffer data alone, since the hash field sits beside it in the file.
    EXPECT_TRUE(tessaro::validateHashFromProtoMessage(file.bufferdata(), file.hash()));
}

TEST_F(BufferExport, ASetOrBufferTheServiceDoesNotDeliverFailsTheExportWithoutAFile) {
    // An id the service does not know makes the request invalid, whereas a known set with a buffer
    // that cannot be fetched is an unknown error. In both failing lists s1 comes first and is
    // deliverable, so a partly successful fetch must not leave a file either.
    const struct {
        std::string name;
        std::vector<std::string> ids;
        common::DataTransferStatusType expected;
    } cases[] = {
        {"no sets", {}, common::kInvalidRequest},
        {"unknown set", {"s1", "nowhere"}, common::kInvalidRequest},
        {"undelivered buffer", {"s1", "broken"}, common::kUnknownError},
    };
    for (const auto& c : cases) EXPECT_EQ(exportSets(c.ids), c.expected) << c.name;
    phHost->uninitialize();
    EXPECT_EQ(exportSets({"s1"}), common::kUnknownError) << "service stopped";
    // Checked after all four exports, so a file left by any of them fails the test.
    EXPECT_TRUE(written().empty());
}

}  // namespace
