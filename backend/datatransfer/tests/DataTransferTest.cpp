// The data transfer service on a loopback channel over a real database: system exports and
// imports with pg_dump and gzip, korvane-keystone-sim as the master service, log exports with
// tar, the access checks and the clock reports.
#include <gtest/gtest.h>

#include "DamagedImportFiles.h"
#include "constants/ImportRefusalTexts.h"
#include "datatransfer/ImportFileCheck.h"
#include "KeystoneCalls.h"
#include "KeystoneSim.h"
#include "PgTestDatabase.h"
#include "TestDbConfig.h"
#include "datastructures/DataTransferFiles.h"
#include "datastructures/ProtoJson.h"
#include "datatransfer/DataTransferServiceImpl.h"
#include "datatransfer/LogExporter.h"
#include "datatransfer/SystemExporter.h"
#include "datatransfer/SystemImporter.h"
#include "datatransfer/TessaroSystemLegacyImporter.h"
#include "helpers/TransferFiles.h"
#include "dblayer/DbInfoManagement.h"
#include "dbutils/DbUtils.h"
#include "dbutils/PostgresDbProvider.h"
#include "grpcserver/GrpcHost.h"
#include "utils/AppPaths.h"
#include "utils/ProcessRunner.h"
#include "utils/ProgramTable.h"
#include "utils/StorageRoots.h"

#include <google/protobuf/util/message_differencer.h>
#include <grpcpp/create_channel.h>

#include <QSqlQuery>
#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include <sys/resource.h>

using namespace korvane;
namespace fs = std::filesystem;
namespace dt = proto::korvane::ds::datatransfer;
namespace common = proto::korvane::ds::common;
using Stub = grpc::korvane::datatransfer::DataTransferService::Stub;

namespace {

// The permission callback in startMaster accepts this user, as it does every id other than
// REFUSED_USER.
const std::string USER = "{11111111-0000-4000-a000-000000000001}";
// The one id the permission callback turns down. An empty user id passes that callback, so the
// refusal expected for "no user" has to come from a check of its own.
const std::string REFUSED_USER = "{22222222-0000-4000-a000-000000000002}";

// On Linux ru_maxrss is the process's high-water mark in kilobytes. It does not follow memory that
// is freed, so the difference of two calls shows just the growth beyond the earlier peak: with a
// peak of 200 MB, a call that climbs from 50 MB to 120 MB counts as 0.
long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Binary mode and stream buffer iterators keep every byte, zeros and white space included. A file
// that cannot be opened reads as an empty string, so callers that need the file compare its
// content or check that it exists.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the file
// is complete when the next call reads it. An existing file is replaced.
void writeAll(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The outcome is handed back unchecked; a caller to whom the exit status matters asks succeeded()
// itself.
utils::ProcessOutcome run(const QString& program, const QStringList& arguments) {
    utils::ProcessRequest request;
    request.program = program;
    request.arguments = arguments;
    return utils::runProcess(request);
}

// The -c option leaves the compressed file in place, so one data file can be unpacked for a
// comparison and imported afterwards.
std::string gunzip(const fs::path& path) {
    return run("gzip", {"-dc", QString::fromStdString(path.string())}).standardOutput.toStdString();
}

// Writes the bytes to a plain file beside the target and lets gzip -c send the compressed form to
// the target. The plain file is removed so that it does not turn up among the test's files. The
// function returns void because ASSERT_TRUE needs that; a failed assertion leaves this helper but
// not the calling test.
void gzipTo(const std::string& bytes, const fs::path& target) {
    const fs::path plain = target.string() + ".plain";
    writeAll(plain, bytes);
    utils::ProcessRequest request{"gzip", {"-c", QString::fromStdString(plain.string())},
                                  QString::fromStdString(target.string())};
    ASSERT_TRUE(utils::runProcess(request).succeeded());
    fs::remove(plain);
}

// Runs the service in the test's own process and calls it through a real gRPC channel. The
// database is made once for the suite, while each test gets its own storage root, master service,
// manager and host. The temporary dump path is shared by the whole process and is not cleared by
// SetUp, so a test that looks at it depends on an export having removed the file or removes it
// itself.
class DataTransfer : public ::testing::Test {
protected:
    // Creates what all tests export: one small database with a known table and a known schema
    // version. Tests that run later see the same database, so a test that changed it would affect
    // the others.
    static void SetUpTestSuite() {
        pg = new testsupport::PgTestDatabase("datatransfer");
        auto configFactory = std::make_shared<dbtest::ClusterConfigFactory>(pg->name().toStdString());
        coreManager = std::make_shared<dbcore::DbCoreManager>(
            configFactory, std::make_shared<dbutils::PostgresDbProviderFactory>(configFactory));
        QSqlQuery q(pg->database());
        ASSERT_TRUE(q.exec("CREATE TABLE t_Trellium_db_info (Trellium_db_info_id TEXT NOT NULL PRIMARY KEY, "
                           "property_key TEXT, property_value TEXT)"));
        // The round trip looks for this table's name in the dump to see that real database content
        // was handed over.
        ASSERT_TRUE(q.exec("CREATE TABLE t_sample (id INTEGER PRIMARY KEY, name TEXT)"));
        ASSERT_TRUE(q.exec("INSERT INTO t_sample SELECT g, 'sample ' || g FROM generate_series(1, 500) g"));
        schemaVersions = std::make_shared<dblayer::DbInfoManagement>(std::make_unique<QSqlDatabase>(pg->database()));
        // This version decides the version cases: an export carries "0.0.20", a file edited to
        // "0.0.21" is newer and unsupported, and older exports marked "0.0.9" are accepted.
        schemaVersions->setSchemaVersion(TlVersion(0, 0, 20));
    }
    // The objects built on the test database are released before the database itself is deleted;
    // schemaVersions in particular holds a connection object made from it.
    static void TearDownTestSuite() {
        schemaVersions.reset();
        coreManager.reset();
        delete pg;
        pg = nullptr;
    }

    void SetUp() override {
        // The canonical form has no links left in it. Locations are checked after links are
        // resolved, so a linked temporary directory would otherwise make root differ from the
        // paths compared with it.
        root = fs::canonical(storage.path().toStdString());
        startMaster({});
    }
    void TearDown() override { stop(); }

    // Builds the whole chain afresh: master service, scheduler, manager with its factories, host
    // and stub. A test may call it again to change the options; the files below root stay, while
    // the recorded calls start from nothing. With keepRunning false the master service is started
    // for its address and then destroyed, which leaves a target where it no longer listens.
    void startMaster(sim::keystone::KeystoneOptions options, bool keepRunning = true) {
        stop();
        // Port 0 lets the system pick a free port, so the real address is known only once start()
        // has succeeded.
        options.listen = "127.0.0.1:0";
        options.recordPath = records.filePath("calls.jsonl").toStdString();
        // Calls recorded before a restart would otherwise be counted by masterCalls().
        fs::remove(options.recordPath);
        master = std::make_unique<sim::keystone::KeystoneSim>(options);
        ASSERT_TRUE(master->start());
        // Copied before the reset below, as the address is still needed by the importers when the
        // master service is gone.
        const std::string masterTarget = master->target();
        if (!keepRunning) master.reset();

        // Stands between the manager and a real user database: it notes which permission was asked
        // for and refuses a single user. Repeated questions collapse in the set, so a test sees
        // the kinds of permission and not how often each was asked.
        auto permits = [this](const std::string& user, const std::string& permission) {
            askedPermissions.insert(permission);
            return user != REFUSED_USER;
        };
        // The storage directory is the only root, so any location that resolves to a place outside
        // it has to be refused.
        const std::vector<std::string> roots{root.string()};
        scheduler = std::make_shared<utils::scheduler::ScheduledTaskHandler>(2);
        manager = std::make_shared<datatransfer::DataTransferManager>(
            scheduler, permits, [roots](const std::string& l) { return utils::canonicalInsideRoots(l, roots); });
        // Keeps the reason of each import reported as refused. The test of a stopped or hung
        // master service needs this, since the reply's status type is the same in both cases.
        manager->logImportRefusals([this](const dt::DataImportRequest&, common::DataTransferStatusType,
                                          const std::string& reason) { refusals.push_back(reason); });
        // Exporters and importers share one product, so a file exported here carries the identity
        // that the importers are set up with.
        auto product = std::make_shared<datatransfer::ProductInfo>(datastructures::EXPORT_PRODUCT_ID,
                                                                   datastructures::EXPORT_PRODUCT_NAME, nullptr);
        manager->addExporterFactory(
            std::make_shared<datatransfer::SystemDataExporterFactory>(coreManager, schemaVersions, product));
        // Filled in here because root is not known before SetUp. The factory receives the list at
        // this point, so a test that sets its own directories has to call startMaster again for
        // them to count.
        if (logDirectories.empty()) logDirectories = {(root / "home").string(), (root / "logs").string()};
        manager->addExporterFactory(std::make_shared<datatransfer::LogDataExporterFactory>(product, logDirectories));
        manager->addImporterFactory(std::make_shared<datatransfer::SystemDataImporterFactory>(
            coreManager, schemaVersions, product, masterTarget));
        // The second importer for system files. Files without a format version or with version 0
        // are taken as the older format, which the tests of older exports rely on.
        manager->addImporterFactory(
            std::make_shared<datatransfer::TessaroSystemLegacyDataImporterFactory>(product, masterTarget));
        host = std::make_shared<grpcserver::GrpcHost>(grpcserver::GrpcHostSettings{"Data transfer test"});
        host->addService(std::make_shared<DataTransferServiceImpl>(manager, true));
        // The address used for the channel below is read after the host has been initialized;
        // without a running host the stub would have nothing to reach.
        ASSERT_TRUE(host->initialize());
        stub = grpc::korvane::datatransfer::DataTransferService::NewStub(grpc::CreateChannel(host->address(), grpc::InsecureChannelCredentials()));
    }
    // Takes the chain down from the outside in: the host first, so that no call arrives while the
    // parts behind it disappear, and the scheduler is stopped before the manager that uses it is
    // released. It also works when nothing has been started, as in the first startMaster of a
    // test, and may be called twice.
    void stop() {
        if (host) host->uninitialize();
        host.reset();
        stub.reset();
        master.reset();
        if (scheduler) scheduler->stop();
        manager.reset();
        scheduler.reset();
    }

    // A refusal is expected inside the response, so the gRPC status has to be OK even for exports
    // that fail.
    dt::DataTransferResponse exportData(common::DataType type, const std::string& location,
                                        const std::string& user = USER) {
        dt::DataExportRequest request;
        request.set_datatype(type);
        request.set_datalocation(location);
        request.set_useruuid(user);
        grpc::ClientContext context;
        dt::DataTransferResponse response;
        EXPECT_TRUE(stub->ExportData(&context, request, &response).ok());
        // Holds for each export made through this helper: the success flag and the status type
        // must never disagree.
        EXPECT_EQ(response.status().successfull(), response.statustype() == common::kNoError);
        return response;
    }
    // Like exportData, it expects a refusal in the response and not as a gRPC error. It does not
    // compare the success flag with the status type; the tests that need the flag check it
    // themselves.
    dt::DataTransferResponse importData(const std::string& location, const std::string& user = USER,
                                        common::DataType type = common::kSystem) {
        dt::DataImportRequest request;
        request.set_datatype(type);
        request.set_datalocation(location);
        request.set_useruuid(user);
        grpc::ClientContext context;
        dt::DataTransferResponse response;
        EXPECT_TRUE(stub->ImportData(&context, request, &response).ok());
        return response;
    }
    fs::path exportFolder() const { return root / datastructures::exportSubdirectory; }
    // Directory iteration has no fixed order, so the list is sorted and can be compared as a
    // whole. Before the first export the folder does not exist, which gives an empty list instead
    // of an exception.
    std::vector<fs::path> exportedFiles() const {
        std::vector<fs::path> files;
        if (fs::exists(exportFolder()))
            for (const auto& entry : fs::directory_iterator(exportFolder())) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }
    // The metadata file of a fresh system export.
    fs::path exportSystem() {
        // Compared with the folder after the export, this tells the new metadata file from those
        // of earlier exports in the same test.
        const auto before = exportedFiles();
        EXPECT_EQ(exportData(common::kSystem, root.string()).statustype(), common::kNoError);
        for (const auto& file : exportedFiles())
            if (file.extension() == ".json" && std::find(before.begin(), before.end(), file) == before.end())
                return file;
        // Marks the test as failed but lets it go on with an empty path, because a function that
        // returns a value cannot use the ASSERT macros.
        ADD_FAILURE() << "no metadata file written";
        return {};
    }
    // Reads the record file anew each time, so the result covers the calls since the last
    // startMaster and up to now.
    std::vector<sim::keystone::test::RecordedCall> masterCalls() const {
        return sim::keystone::test::recordedCalls(records.filePath("calls.jsonl").toStdString());
    }

    // Owned by the suite: created in SetUpTestSuite and deleted in TearDownTestSuite, not per
    // test.
    static testsupport::PgTestDatabase* pg;
    static std::shared_ptr<dbcore::DbCoreManager> coreManager;
    static std::shared_ptr<dblayer::DbInfoManagement> schemaVersions;

    QTemporaryDir storage;
    // Kept apart from storage so that the record of calls does not lie inside the storage root.
    QTemporaryDir records;
    fs::path root;
    std::vector<std::string> logDirectories;  // of the log export; home and logs below root when empty
    // Null after startMaster was called with keepRunning false.
    std::unique_ptr<sim::keystone::KeystoneSim> master;
    std::shared_ptr<utils::scheduler::ScheduledTaskHandler> scheduler;
    std::shared_ptr<datatransfer::DataTransferManager> manager;
    std::shared_ptr<grpcserver::GrpcHost> host;
    std::unique_ptr<Stub> stub;
    // Grows over the whole test; startMaster does not clear it.
    std::set<std::string> askedPermissions;
    // Not cleared by startMaster either, so a test that restarts the service and counts refusals
    // empties it first.
    std::vector<std::string> refusals;  // the reasons of the system imports written as refused
};

testsupport::PgTestDatabase* DataTransfer::pg = nullptr;
std::shared_ptr<dbcore::DbCoreManager> DataTransfer::coreManager;
std::shared_ptr<dblayer::DbInfoManagement> DataTransfer::schemaVersions;

// Follows one export through its two files, the metadata check, the unpacked dump and the request
// that reaches the master service.
TEST_F(DataTransfer, ASystemExportRoundTripsAndHandsTheDumpToTheMasterService) {
    const fs::path metadata = exportSystem();
    const fs::path data = datastructures::companionDataFilePath(metadata.string()).value();
    // The export is made of exactly two files. The expected list is in sorted order, as
    // exportedFiles() returns it.
    EXPECT_EQ(exportedFiles(), (std::vector<fs::path>{data, metadata}));
    EXPECT_TRUE(std::regex_match(metadata.filename().string(), std::regex(R"(System_Data_\d{8}_\d{6}\.json)")));
    // The export may not leave its uncompressed dump behind. This also gives the later check its
    // weight: a file found at this path after the import was put there by the import.
    EXPECT_FALSE(fs::exists(utils::DbUtils::getTempDumpFilePath().toStdString()));

    dt::SystemTransferDataFile file;
    ASSERT_TRUE(datastructures::jsonToMessage(readAll(metadata), &file));
    const auto& meta = file.systemdata().metadata();
    EXPECT_EQ(meta.datatype(), "System");
    EXPECT_EQ(meta.dataversion(), "0.0.20");
    EXPECT_EQ(meta.formatversion(), 1);
    EXPECT_EQ(meta.productid(), "de386d53-42bd-4545-b673-67c6493cbe83");
    // 128 hexadecimal digits are 512 bits. Lower case is part of the format, as the next test has
    // the same hash refused in upper case.
    EXPECT_TRUE(std::regex_match(file.hash(), std::regex("[0-9a-f]{128}")));

    const auto reply = importData(metadata.string());
    EXPECT_EQ(reply.statustype(), common::kNoError);
    EXPECT_TRUE(reply.status().successfull());
    const std::string handedOver = readAll(utils::DbUtils::getTempDumpFilePath().toStdString());
    // The dump reaches the master service as a file at the agreed path, byte for byte what the
    // data file holds when unpacked.
    EXPECT_EQ(handedOver, gunzip(data));
    EXPECT_NE(handedOver.find("t_sample"), std::string::npos);
    const auto calls = masterCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rpc, "ImportDatabase");
    // The request passed on names the metadata file and the original user, not the path of the
    // unpacked dump.
    const auto sent = sim::keystone::test::recordedRequest<dt::DataImportRequest>(calls[0]);
    EXPECT_EQ(sent.datalocation(), metadata.string());
    EXPECT_EQ(sent.useruuid(), USER);
    // The set covers the export and the import together, so asking for a further permission, or
    // leaving out one of these, fails here.
    EXPECT_EQ(askedPermissions,
              (std::set<std::string>{"Data Im/Export", "Data Im/Export System Import"}));
}

// Each case differs from a sound export in one respect, and the expected status shows which check
// catches it.
TEST_F(DataTransfer, ChangedOrIncompleteSystemFilesAreRefusedWithoutReachingTheMasterService) {
    const fs::path metadata = exportSystem();
    const std::string json = readAll(metadata);
    const std::string dump = gunzip(datastructures::companionDataFilePath(metadata.string()).value());
    dt::SystemTransferDataFile original;
    ASSERT_TRUE(datastructures::jsonToMessage(json, &original));

    // Changes a copy of the message and leaves the hash as it was, unless the change is to the
    // hash itself. A case expected as kUnsupported or kInvalidFileContent therefore shows that
    // this check wins over the hash check, which would fail for the same file.
    auto edited = [&](auto change) {
        auto copy = original;
        change(copy);
        return datastructures::messageToJson(copy, datastructures::JsonForm::Readable).value();
    };
    // The same digest in other letters: the comparison is by text and takes case into account.
    std::string upper = original.hash();
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    std::string changedDump = dump;
    // Flips the lowest bit of the middle byte. The length stays the same and the data file is
    // still sound gzip, so only the hash can give the change away.
    changedDump[changedDump.size() / 2] ^= 0x01;
    const struct {
        std::string name, metadataText;
        std::optional<std::string> dumpBytes;  // gzip-compressed into the data file; none: no data file
        std::string rawData;                   // written as it stands when dumpBytes is none and this is set
        common::DataTransferStatusType expected;
    } cases[] = {
        {"dump byte", json, changedDump, "", common::kFileTampered},
        {"brand", edited([](auto& f) { f.mutable_systemdata()->mutable_metadata()->set_productbrand("Other"); }), dump, "",
         common::kFileTampered},
        {"upper-case hash", edited([&](auto& f) { f.set_hash(upper); }), dump, "", common::kFileTampered},
        {"no data file", json, std::nullopt, "", common::kInvalidFile},
        {"data not gzip", json, std::nullopt, "plain bytes", common::kInvalidFileContent},
        {"unknown member", json.substr(0, json.rfind('}')) + ",\n \"extra\": 1\n}", dump, "",
         common::kInvalidFileContent},
        {"no product", edited([](auto& f) { f.mutable_systemdata()->mutable_metadata()->clear_productid(); }), dump, "",
         common::kInvalidFileContent},
        {"newer data", edited([](auto& f) { f.mutable_systemdata()->mutable_metadata()->set_dataversion("0.0.21"); }),
         dump, "", common::kUnsupported},
        {"bad data version",
         edited([](auto& f) { f.mutable_systemdata()->mutable_metadata()->set_dataversion("0.x.1"); }), dump, "",
         common::kInvalidFileContent},
        {"format 0 (taken as the older format)",
         edited([](auto& f) { f.mutable_systemdata()->mutable_metadata()->set_formatversion(0); }), dump, "",
         common::kInvalidFileContent},
        {"format 2", edited([](auto& f) { f.mutable_systemdata()->mutable_metadata()->set_formatversion(2); }), dump, "",
         common::kUnsupported},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Every case gets its own pair of files, case1.json and its data file first, so a data
        // file left by one case cannot complete the next.
        const fs::path caseMetadata = root / ("case" + std::to_string(++n) + ".json");
        writeAll(caseMetadata, c.metadataText);
        const fs::path caseData = datastructures::companionDataFilePath(caseMetadata.string()).value();
        // The three ways to set up the data file: compressed from dumpBytes, written raw to be no
        // gzip at all, or not written.
        if (c.dumpBytes) gzipTo(*c.dumpBytes, caseData);
        else if (!c.rawData.empty()) writeAll(caseData, c.rawData);
        EXPECT_EQ(importData(caseMetadata.string()).statustype(), c.expected) << c.name;
        // Checked inside the loop so that a dump left by a refused import is reported with the
        // name of its case.
        EXPECT_FALSE(fs::exists(utils::DbUtils::getTempDumpFilePath().toStdString())) << c.name;
    }
    EXPECT_TRUE(masterCalls().empty());

    // The hash covers the uncompressed dump, not its compression, nor the file's layout.
    const fs::path again = root / "recompressed.json";
    // Parsing and writing in compact form gives the same message in another layout, with the
    // stored hash unchanged.
    dt::SystemTransferDataFile reparsed;
    ASSERT_TRUE(datastructures::jsonToMessage(json, &reparsed));
    writeAll(again, datastructures::messageToJson(reparsed, datastructures::JsonForm::Compact).value());
    // The dump is packed again by the gzip program here, so the import must succeed on the
    // unpacked bytes alone.
    gzipTo(dump, datastructures::companionDataFilePath(again.string()).value());
    EXPECT_EQ(importData(again.string()).statustype(), common::kNoError);
}

// A stopped master service never got the request: the import is refused. One that does not answer
// within the deadline may carry it out still: the import is no refusal, its outcome not known yet.
TEST_F(DataTransfer, AStoppedOrHungMasterServiceFailsTheImportWithinTwoSeconds) {
    const fs::path metadata = exportSystem();
    // The metadata file is exported once and serves both rounds, as restarting the service leaves
    // the storage directory alone.
    for (const bool stopped : {true, false}) {
        SCOPED_TRACE(stopped ? "stopped" : "hung");
        sim::keystone::KeystoneOptions options;
        if (!stopped) options.hangRpc = "ImportDatabase";
        // For "stopped" the master service is gone before the import; for "hung" it keeps running
        // and does not answer ImportDatabase.
        startMaster(options, !stopped);
        refusals.clear();
        const auto begin = std::chrono::steady_clock::now();
        const auto reply = importData(metadata.string());
        EXPECT_EQ(reply.statustype(), common::kUnknownError);
        // Leaves 800 ms above the two seconds in the test's name for the validation and the calls
        // around the wait.
        EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(2800));
        EXPECT_TRUE(fs::exists(utils::DbUtils::getTempDumpFilePath().toStdString()));  // validated, kept
        // The status type is kUnknownError in both rounds; only this count tells a refused import
        // from one whose outcome is open.
        EXPECT_EQ(refusals.size(), stopped ? 1u : 0u);
    }
}

// The cases use locations and files that are sound in themselves, so that the place or the user is
// what gets them refused.
TEST_F(DataTransfer, LocationsOutsideTheStorageRootsAndUnpermittedUsersAreRefusedBeforeAnythingIsRead) {
    const fs::path metadata = exportSystem();
    QTemporaryDir outsideDir;
    const fs::path outside = fs::canonical(outsideDir.path().toStdString());
    // A real metadata file lies outside the root, so an import of it can fail only for its
    // location and not for its content.
    fs::copy_file(metadata, outside / "System_Data_20240501_020000.json");
    fs::create_directory_symlink(outside, root / "link");
    // Both temporary directories lie in the same parent, so with root /tmp/a and outside /tmp/b
    // this is /tmp/a/../b: it begins with the root's path but leads out of it.
    const std::string escape = (root / ".." / outside.filename()).string();
    const struct {
        std::string name, location, user;
        common::DataTransferStatusType expected;
    } cases[] = {
        {"outside", outside.string(), USER, common::kNoFileLocaionAccess},
        {"dot-dot", escape, USER, common::kNoFileLocaionAccess},
        {"link out", (root / "link").string(), USER, common::kNoFileLocaionAccess},
        {"etc", "/etc", USER, common::kNoFileLocaionAccess},
        {"no user", root.string(), "", common::kNoUserPermission},
        {"refused user", root.string(), REFUSED_USER, common::kNoUserPermission},
        {"empty location", "", USER, common::kNoFileLocaionAccess},
        {"a file", metadata.string(), USER, common::kNoFileLocaionAccess},
    };
    const auto before = exportedFiles();
    for (const auto& c : cases) {
        // The location and user checks have to give the same answer for both kinds of export.
        for (const common::DataType type : {common::kSystem, common::kLog})
            EXPECT_EQ(exportData(type, c.location, c.user).statustype(), c.expected) << c.name;
    }
    EXPECT_EQ(exportedFiles(), before);
    // The refused exports wrote nothing through the link or the dot-dot path; the copied file is
    // what the directory still shows.
    EXPECT_EQ(fs::directory_iterator(outside)->path().filename(), "System_Data_20240501_020000.json");
    EXPECT_FALSE(fs::exists(outside / datastructures::exportSubdirectory));

    // An import needs a file, so a directory inside the root is refused as a location here, just
    // as the exports above refuse a file.
    const struct {
        std::string name, location, user;
        common::DataTransferStatusType expected;
    } imports[] = {
        {"outside", (outside / "System_Data_20240501_020000.json").string(), USER, common::kNoFileLocaionAccess},
        {"link out", (root / "link" / "System_Data_20240501_020000.json").string(), USER, common::kNoFileLocaionAccess},
        {"directory", exportFolder().string(), USER, common::kNoFileLocaionAccess},
        {"refused user", metadata.string(), REFUSED_USER, common::kNoUserPermission},
        {"empty location", "", USER, common::kNoFileLocaionAccess},
    };
    for (const auto& c : imports) EXPECT_EQ(importData(c.location, c.user).statustype(), c.expected) << c.name;
    // An empty location shares its status type with the places outside the root, so the text has
    // to tell the user what is wrong.
    EXPECT_NE(importData("", USER).status().error().text().find("path is empty"), std::string::npos);
    EXPECT_TRUE(masterCalls().empty());
}

// Older exports hold the dump as base64 inside the JSON file and have no data file beside it. The
// format version chooses the importer, and the message hash is checked before the dump is handed
// over.
TEST_F(DataTransfer, OlderSingleFileSystemExportsAreRoutedByTheirFormatVersion) {
    // The length is given because the text holds a zero byte, at which the string would otherwise
    // end: 17 characters, then the bytes 0, 1 and 255 make 20.
    const std::string dump = std::string("PGDMP older dump \0\x01\xff", 20);
    auto legacyFile = [&](std::optional<int> format, const std::string& rawData, bool seal = true) {
        dt::SystemTransferDataFileLegacy file;
        auto* meta = file.mutable_systemdata()->mutable_metadata();
        meta->set_datatype("System");
        meta->set_dataversion("0.0.9");
        if (format) meta->set_formatversion(*format);
        file.mutable_systemdata()->set_rawdata(rawData);
        // Computed last, since it covers the metadata and the raw data set above.
        if (seal) file.set_hash(tessaro::generateHashFromProtoMessage(file.systemdata()));
        return file;
    };
    const std::string encoded = QByteArray::fromStdString(dump).toBase64().toStdString();
    auto tampered = legacyFile(0, encoded);
    // The base64 text of "PGD" starts with U, so putting A in its place changes the first byte of
    // the dump while the text stays decodable. The hash is still that of the unchanged data.
    tampered.mutable_systemdata()->set_rawdata("A" + encoded.substr(1));
    const struct {
        std::string name;
        dt::SystemTransferDataFileLegacy file;
        common::DataTransferStatusType expected;
    } cases[] = {
        {"no format version", legacyFile(std::nullopt, encoded), common::kNoError},
        {"format 0", legacyFile(0, encoded), common::kNoError},
        {"format 2", legacyFile(2, encoded), common::kUnsupported},
        {"changed raw data", tampered, common::kFileTampered},
        {"empty raw data", legacyFile(0, ""), common::kUnknownError},
    };
    int n = 0;
    for (const auto& c : cases) {
        // An accepted case leaves its dump at this path; without the removal the next case could
        // pass on the dump of the one before.
        fs::remove(utils::DbUtils::getTempDumpFilePath().toStdString());
        const fs::path path = root / ("legacy" + std::to_string(++n) + ".json");
        writeAll(path, datastructures::messageToJson(c.file, datastructures::JsonForm::Readable).value());
        EXPECT_EQ(importData(path.string()).statustype(), c.expected) << c.name;
        if (c.expected == common::kNoError) {
            EXPECT_EQ(readAll(utils::DbUtils::getTempDumpFilePath().toStdString()), dump) << c.name;
        }
    }
    // One call for each of the two accepted cases; the other three were stopped before the master
    // service.
    EXPECT_EQ(masterCalls().size(), 2u);
}

// An older export is read as protobuf reads its message, whatever the order of its members, the
// escapes of its texts or the quotes of its numbers; a member it does not hold is refused, and a
// dump given twice or of another type is no older export.
TEST_F(DataTransfer, AnOlderExportReadsAsItsMessageWhateverItsLayout) {
    // Three bytes of 255 at the start encode to four slashes, which the case with escaped slashes
    // needs. The length of 23 is 3 + 17 + 2 and the literal's closing zero, which thus belongs to
    // the dump.
    const std::string dump = std::string("\xff\xff\xffPGDMP older dump \0\x01", 23);
    const std::string encoded = QByteArray::fromStdString(dump).toBase64().toStdString();
    ASSERT_NE(encoded.find('/'), std::string::npos);
    // This message is never written to a file; it serves to compute the hash that the handwritten
    // JSON texts carry. Their values must match it, or the accepted cases would fail as tampered.
    dt::SystemTransferDataFileLegacy file;
    file.mutable_systemdata()->mutable_metadata()->set_dataversion("0.0.9");
    file.mutable_systemdata()->set_rawdata(encoded);
    const std::string hash = tessaro::generateHashFromProtoMessage(file.systemdata());
    const std::string meta = R"("metaData":{"dataVersion":"0.0.9"})";
    const std::string raw = "\"rawData\":\"" + encoded + "\"";
    std::string escaped = raw;
    // Replaces each slash by a backslash and a slash. The search goes on two places later, past
    // both characters: from one place later it would find the slash just written and never end.
    for (std::size_t at = escaped.find('/'); at != std::string::npos; at = escaped.find('/', at + 2))
        escaped.replace(at, 1, "\\/");
    // Puts the hash ahead of the data it covers, so a reader cannot count on having seen
    // systemData first. The extra text goes between the two and must bring its own trailing comma.
    const auto text = [&](const std::string& systemData, const std::string& extra = "") {
        return "{\"hash\":\"" + hash + "\"," + extra + "\"systemData\":{" + systemData + "}}";
    };
    const struct {
        std::string name, text;
        common::DataTransferStatusType expected;
    } cases[] = {
        {"dump before its metadata, hash first", text(raw + "," + meta), common::kNoError},
        {"escaped slashes", text(meta + "," + escaped), common::kNoError},
        {"format version in quotes", text(R"("metaData":{"dataVersion":"0.0.9","formatVersion":"0"},)" + raw),
         common::kNoError},
        {"unknown member", text(meta + "," + raw, "\"extra\":1,"), common::kInvalidFileContent},
        {"dump twice", text(meta + "," + raw + "," + raw), common::kUnsupported},
        {"dump a number", text(meta + ",\"rawData\":5"), common::kUnsupported},
    };
    int n = 0;
    for (const auto& c : cases) {
        fs::remove(utils::DbUtils::getTempDumpFilePath().toStdString());
        const fs::path path = root / ("layout" + std::to_string(++n) + ".json");
        writeAll(path, c.text);
        EXPECT_EQ(importData(path.string()).statustype(), c.expected) << c.name;
        if (c.expected == common::kNoError) {
            EXPECT_EQ(readAll(utils::DbUtils::getTempDumpFilePath().toStdString()), dump) << c.name;
        } else {
            // Holds for the doubled dump too: a first copy that was already read may not remain at
            // the dump path.
            EXPECT_FALSE(fs::exists(utils::DbUtils::getTempDumpFilePath().toStdString())) << c.name;
        }
    }
    // The three accepted layouts each reached the master service once.
    EXPECT_EQ(masterCalls().size(), 3u);
}

// A damaged metadata file is named as such, with the reason, and reaches no importer.
TEST_F(DataTransfer, DamagedSystemFilesAreRefusedAsInvalidWithTheirReason) {
    const fs::path metadata = exportSystem();
    const fs::path damagedDir = root / "damaged";
    fs::create_directories(damagedDir);
    for (const auto& damaged : testsupport::writeDamagedImportFiles(damagedDir, readAll(metadata))) {
        // Gives every damaged file a proper gzip data file, so that a missing one cannot be the
        // reason for the refusal.
        gzipTo("dump", datastructures::companionDataFilePath(damaged.path.string()).value());
        const auto reply = importData(damaged.path.string());
        EXPECT_EQ(reply.statustype(), damaged.expected) << damaged.name;
        EXPECT_FALSE(reply.status().successfull()) << damaged.name;
        // The status type alone does not tell the kinds of damage apart, as most share
        // kInvalidFileContent; the text has to name the right one.
        EXPECT_NE(reply.status().error().text().find(damaged.reason), std::string::npos)
            << damaged.name << ": " << reply.status().error().text();
    }
    EXPECT_FALSE(fs::exists(utils::DbUtils::getTempDumpFilePath().toStdString()));
    EXPECT_TRUE(masterCalls().empty());
}

// A system file larger than any metadata file that is no older export either is refused with its
// reason, read in pieces: the backend's peak memory grows by a small part of the file's size.
TEST_F(DataTransfer, SystemFilesBeyondAnyExportAreRefusedWithinBoundedMemory) {
    const std::string sound = readAll(exportSystem());
    // Puts the member directly after the opening brace of a sound file, the given number of times,
    // and lets the rest of the file follow. The names look like real exports: "1" gives
    // System_Data_20260101_000001.json.
    const auto write = [&](const std::string& name, const std::string& member, std::size_t times) {
        const fs::path path = root / ("System_Data_20260101_00000" + name + ".json");
        std::ofstream out(path, std::ios::binary);
        out << "{";
        for (std::size_t i = 0; i < times; ++i) out << member;
        out << sound.substr(sound.find('{') + 1);
        gzipTo("dump", datastructures::companionDataFilePath(path.string()).value());
        return path;
    };
    const std::string block(1024 * 1024, 'x');
    const struct {
        const char* what;
        fs::path path;
    } cases[] = {
        {"one member of 96 MiB", write("1", "\"padding\":\"" + std::string(16, 'x'), 1)},
        {"many small members", write("2", "\"p\":0,", 4 * 1024 * 1024 / 6)},
    };
    {
        // The long member's value is written after its name, in pieces.
        std::string text = readAll(cases[0].path);
        // The position right after the sixteen x, where the unfinished string is to go on.
        const std::size_t at = text.find(std::string(16, 'x')) + 16;
        // Opening the file for writing empties it, so its text had to be read before this line.
        std::ofstream out(cases[0].path, std::ios::binary);
        out << text.substr(0, at);
        for (int i = 0; i < 96; ++i) out << block;
        // Closes the string and the member, then adds the rest of the sound file. The long value
        // is now 96 MiB and 16 bytes, without the test ever holding it in memory, which would have
        // raised the peak measured below.
        out << "\"," << text.substr(at);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The service runs in this process, so the process's own peak includes what the import
        // uses.
        const long before = peakKilobytes();
        const auto reply = importData(c.path.string());
        // The limit of 16 MiB is a sixth of the first file's size, so reading that file whole
        // would exceed it.
        EXPECT_LT(peakKilobytes() - before, 16 * 1024);
        EXPECT_EQ(reply.statustype(), common::kInvalidFile);
        EXPECT_EQ(reply.status().error().text(), constants::IMPORT_FILE_BEYOND_SYSTEM_EXPORT);
    }
    EXPECT_TRUE(masterCalls().empty());
}

// An older single-file export of megabytes is still read whole and handed over.
TEST_F(DataTransfer, AnOlderExportOfMegabytesIsStillRead) {
    std::string dump(3 * 1024 * 1024, '\0');
    // Gives a repeatable binary pattern with values from 0 to 250, for example 0 and 138 for the
    // first two bytes. It includes zeros and bytes above 127, which a text-based path could spoil.
    for (std::size_t i = 0; i < dump.size(); ++i) dump[i] = static_cast<char>((i * 7919) % 251);
    dt::SystemTransferDataFileLegacy file;
    file.mutable_systemdata()->mutable_metadata()->set_datatype("System");
    file.mutable_systemdata()->mutable_metadata()->set_dataversion("0.0.9");
    file.mutable_systemdata()->set_rawdata(QByteArray::fromStdString(dump).toBase64().toStdString());
    file.set_hash(tessaro::generateHashFromProtoMessage(file.systemdata()));
    const fs::path path = root / "older.json";
    writeAll(path, datastructures::messageToJson(file, datastructures::JsonForm::Readable).value());
    // Makes sure the file is beyond the size allowed for a metadata file; a smaller one would not
    // test that large older exports are still taken.
    ASSERT_GT(fs::file_size(path), datatransfer::MAX_SYSTEM_METADATA_FILE_BYTES);
    EXPECT_EQ(importData(path.string()).statustype(), common::kNoError);
    EXPECT_EQ(readAll(utils::DbUtils::getTempDumpFilePath().toStdString()), dump);
    EXPECT_EQ(masterCalls().size(), 1u);

    // The same export with a text beyond any an older export holds is told so, not told to hold
    // no database.
    fs::remove(utils::DbUtils::getTempDumpFilePath().toStdString());
    // 65 537 characters, one more than 64 KiB.
    file.mutable_systemdata()->mutable_metadata()->set_dataversion(std::string(64 * 1024 + 1, '9'));
    // Sealed again, so that the refusal comes from the length and not from a hash that no longer
    // fits.
    file.set_hash(tessaro::generateHashFromProtoMessage(file.systemdata()));
    writeAll(path, datastructures::messageToJson(file, datastructures::JsonForm::Readable).value());
    const auto reply = importData(path.string());
    EXPECT_EQ(reply.statustype(), common::kInvalidFileContent);
    EXPECT_EQ(reply.status().error().text(), "\"dataVersion\" of an older export is longer than any it holds");
    EXPECT_FALSE(fs::exists(utils::DbUtils::getTempDumpFilePath().toStdString()));
    // Still the one call of the first import.
    EXPECT_EQ(masterCalls().size(), 1u);
}

// The process's resident kilobytes: its peak since the last reset, or now.
long statusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    // Finds the line that starts with the field's name and a colon. For "VmRSS:   1234 kB" stol
    // skips the blanks, stops at the unit and gives 1234. Without such a line the result is -1.
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    return -1;
}
// On Linux, writing 5 to clear_refs sets the peak resident size back to the current one. Without
// it the large strings built by the test would hide what a later import uses.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Whatever a system import file of tens of megabytes holds, the backend reads it in pieces: a
// wrong shape is refused with its reason, an older export's dump reaches its hash check and the
// dump path, and the peak memory stays within a few megabytes of what it was.
TEST_F(DataTransfer, ImportFilesOfTensOfMegabytesAreReadWithinBoundedMemory) {
    const fs::path normal = exportSystem();
    // The size of the array's text in bytes, not the number of zeros in it.
    const std::size_t zeros = 16 * 1024 * 1024;
    // Writes one zero and then pieces of 4096 times ",0", which are 8192 bytes each. 16 MiB take
    // 2048 pieces, so the array has 8 388 609 elements between the given head and tail.
    const auto writeZeros = [&](const std::string& name, const std::string& head, const std::string& tail) {
        const fs::path path = root / name;
        std::ofstream out(path, std::ios::binary);
        out << head << '0';
        std::string piece;
        for (int i = 0; i < 4096; ++i) piece += ",0";
        for (std::size_t i = 0; i < zeros / piece.size(); ++i) out << piece;
        out << tail;
        return path;
    };
    // 24 MiB become 32 MiB as base64, the size named in the cases.
    std::string dump(24 * 1024 * 1024, '\0');
    for (std::size_t i = 0; i < dump.size(); ++i) dump[i] = static_cast<char>((i * 7919) % 251);
    // The dump handed over is compared by its digest, so the original need not be kept while
    // memory is measured.
    const std::string dumpDigest = datastructures::generateHashFromString(dump);
    const auto writeOlder = [&](const std::string& name, bool tamper) {
        dt::SystemTransferDataFileLegacy file;
        file.mutable_systemdata()->mutable_metadata()->set_datatype("System");
        file.mutable_systemdata()->mutable_metadata()->set_dataversion("0.0.9");
        file.mutable_systemdata()->set_rawdata(QByteArray::fromStdString(dump).toBase64().toStdString());
        file.set_hash(tessaro::generateHashFromProtoMessage(file.systemdata()));
        // Changed after the hash was computed. Character 1000 is a W, from byte 750 of the dump
        // with the value 88, and becomes a V: still valid base64, so the file is refused by its
        // hash and not by its encoding.
        if (tamper) (*file.mutable_systemdata()->mutable_rawdata())[1000] ^= 0x01;
        const fs::path path = root / name;
        writeAll(path, datastructures::messageToJson(file, datastructures::JsonForm::Compact).value());
        return path;
    };
    const struct {
        std::string name;
        fs::path path;
        common::DataTransferStatusType expected;
        std::string reason;         // a part of the refusal's text
        std::string writtenDigest;  // of what the dump path then holds
    } cases[] = {
        {"zeros under rawData", writeZeros("zeros.json", "{\"rawData\":[", "]}"), common::kInvalidFile,
         constants::IMPORT_FILE_BEYOND_SYSTEM_EXPORT, ""},
        {"zeros under the older export's rawData",
         writeZeros("nested-zeros.json", "{\"systemData\":{\"rawData\":[", "]},\"hash\":\"\"}"), common::kInvalidFile,
         constants::IMPORT_FILE_BEYOND_SYSTEM_EXPORT, ""},
        {"older export of 32 MiB, one character changed", writeOlder("tampered.json", true), common::kFileTampered,
         "integrity hash", ""},
        {"older export of 32 MiB", writeOlder("older.json", false), common::kNoError, "", dumpDigest},
        {"normal export", normal, common::kNoError, "",
         datastructures::generateHashFromString(gunzip(datastructures::companionDataFilePath(normal.string()).value()))},
    };
    // Emptied only now, because writeOlder reads it while the cases are being built.
    dump = std::string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(utils::DbUtils::getTempDumpFilePath().toStdString());
        resetPeak();
        // Taken after the reset, so the growth measured is that of this import alone and not of
        // the cases before it.
        const long before = statusKilobytes("VmRSS");
        const auto reply = importData(c.path.string());
        // 16 MiB is half of an older export's file and less than its unpacked dump, so holding
        // either whole would fail here.
        EXPECT_LT(statusKilobytes("VmHWM") - before, 16 * 1024);
        EXPECT_EQ(reply.statustype(), c.expected);
        if (!c.reason.empty()) {
            EXPECT_NE(reply.status().error().text().find(c.reason), std::string::npos);
        }
        // The dump is read back after the measurement, so the test's own copy of it does not count
        // towards the import's peak.
        const std::string dumpPath = utils::DbUtils::getTempDumpFilePath().toStdString();
        if (c.writtenDigest.empty()) {
            EXPECT_FALSE(fs::exists(dumpPath));
        } else {
            EXPECT_EQ(datastructures::generateHashFromString(readAll(dumpPath)), c.writtenDigest);
        }
    }
    // The untouched older export and the normal one; the refused files did not get this far.
    EXPECT_EQ(masterCalls().size(), 2u);
}

TEST_F(DataTransfer, AFailedCompressionLeavesNeitherFileOfTheSystemExport) {
    // The program false fails at once, so the export breaks off after the dump, at the
    // compression. The table holds for the whole process and thus reaches the service running in
    // it.
    utils::ProgramTable::setStandIn(utils::PROGRAM_GZIP, "false");
    const auto reply = exportData(common::kSystem, root.string());
    // Cleared before the checks, so that later tests run the real gzip again whatever the outcome
    // here.
    utils::ProgramTable::clearStandIns();
    EXPECT_EQ(reply.statustype(), common::kUnknownError);
    EXPECT_FALSE(reply.status().successfull());
    EXPECT_EQ(exportedFiles(), std::vector<fs::path>());
    EXPECT_FALSE(fs::exists(utils::DbUtils::getTempDumpFilePath().toStdString()));
}

// Only system and log exporters and system importers are registered. A log can therefore be
// exported but not imported, and the import says so although its location is a directory, which a
// system import refuses for its location.
TEST_F(DataTransfer, TypesWithoutAFactoryAreUnsupported) {
    EXPECT_EQ(exportData(common::kMethod, root.string()).statustype(), common::kUnsupported);
    EXPECT_EQ(importData(root.string(), USER, common::kLog).statustype(), common::kUnsupported);
    EXPECT_FALSE(importData(root.string(), USER, common::kLog).status().successfull());
}

TEST_F(DataTransfer, TheLogExportHoldsTheLogFilesFlatAndLeavesNothingBehind) {
    // Neither log directory exists yet. With nothing to pack the export is refused and may not
    // leave an empty archive.
    EXPECT_EQ(exportData(common::kLog, root.string()).statustype(), common::kInvalidRequest);
    EXPECT_TRUE(exportedFiles().empty());

    fs::create_directories(root / "home");
    fs::create_directories(root / "logs" / "old");
    // The same file name in both log directories: a flat archive has room for one of them, and the
    // home directory, listed first, wins.
    writeAll(root / "home" / "korvane-ledgerd.log", "home copy");
    writeAll(root / "logs" / "korvane-ledgerd.log", "log directory copy");
    writeAll(root / "logs" / "korvane-probelinkd.log.1", "rotated");
    writeAll(root / "logs" / "KORVANE-panel.LOG", "upper case");
    writeAll(root / "logs" / "other.txt", "not a log");
    writeAll(root / "logs" / "old" / "korvane-old.log", "in a subdirectory");
    writeAll(root / "elsewhere.txt", "not in a log directory");
    // A link with a fitting name that leads to a file outside the log directories; it must not
    // bring that file into the archive.
    fs::create_symlink(root / "elsewhere.txt", root / "logs" / "korvane-link.log");
    ASSERT_EQ(exportData(common::kLog, root.string()).statustype(), common::kNoError);

    const auto files = exportedFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(std::regex_match(files[0].filename().string(), std::regex(R"(Log_Data_\d{8}_\d{6})")));
    const QString archive = QString::fromStdString(files[0].string());
    const auto listing = run("tar", {"-tjf", archive});
    ASSERT_TRUE(listing.succeeded());
    QStringList names = QString::fromUtf8(listing.standardOutput).split('\n', Qt::SkipEmptyParts);
    // The order inside the archive is not part of the check. After sorting, the upper-case name
    // comes first.
    names.sort();
    EXPECT_EQ(names, (QStringList{"KORVANE-panel.LOG", "korvane-ledgerd.log", "korvane-probelinkd.log.1"}));
    EXPECT_EQ(run("tar", {"-xOjf", archive, "korvane-ledgerd.log"}).standardOutput, "home copy");
    // The export's working directory in the system's temporary directory has to be gone once the
    // archive is written.
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path()))
        EXPECT_EQ(entry.path().filename().string().find("korvane-log-export-"), std::string::npos) << entry.path();
}

// The machine's own directories: the main logs (home directory here) and the debug logs.
TEST_F(DataTransfer, TheLogExportHoldsTheMainAndTheDebugLogs) {
    const auto defaults = datatransfer::LogDataExporterFactory::defaultLogDirectories();
    EXPECT_NE(std::find(defaults.begin(), defaults.end(), AppPaths::getDebugLogDirectory().toStdString()),
              defaults.end());
    EXPECT_NE(std::find(defaults.begin(), defaults.end(), AppPaths::getLogDirectory().toStdString()), defaults.end());

    // Only the home directory is replaced, which moves the main logs below root and keeps the
    // machine's real logs out of the test.
    utils::Platform platform;
    platform.homeDirectory = QString::fromStdString((root / "home").string());
    const auto directories = datatransfer::LogDataExporterFactory::defaultLogDirectories(
        platform, QString::fromStdString((root / "debug").string()));
    // The order counts as well as the content, since the first directory wins when both hold a
    // file of the same name.
    EXPECT_EQ(directories, (std::vector<std::string>{(root / "home").string(), (root / "debug").string()}));
    fs::create_directories(root / "home");
    fs::create_directories(root / "debug");
    writeAll(root / "home" / "korvane-ledgerd.log", "main log");
    writeAll(root / "debug" / "korvane-ledgerd-debug.log", "debug log");
    logDirectories = directories;
    // SetUp has already built the log exporter with the default directories; the restart gives it
    // the new list.
    startMaster({});
    ASSERT_EQ(exportData(common::kLog, root.string()).statustype(), common::kNoError);
    const auto files = exportedFiles();
    ASSERT_EQ(files.size(), 1u);
    const QString archive = QString::fromStdString(files[0].string());
    EXPECT_EQ(run("tar", {"-xOjf", archive, "korvane-ledgerd.log"}).standardOutput, "main log");
    EXPECT_EQ(run("tar", {"-xOjf", archive, "korvane-ledgerd-debug.log"}).standardOutput, "debug log");
}

// Each report is compared with the last accepted one and not with the machine's clock, so the
// fixed dates work on any day.
TEST_F(DataTransfer, OnlyAClockJumpOfMoreThanFiveMinutesReplansTheSchedule) {
    // Sends one clock report and returns the success flag with the jump text from the log, or an
    // empty text if no jump was logged. The service writes its log to the standard error of this
    // process, so capturing around the call catches it.
    auto sync = [&](const std::string& time) {
        proto::korvane::ds::systemservice::DataTimeUTC request;
        request.set_timeutc(time);
        grpc::ClientContext context;
        proto::korvane::ds::status::RequestStatus reply;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(stub->SyncDateTimeChange(&context, request, &reply).ok());
        const std::string log = testing::internal::GetCapturedStderr();
        const auto at = log.find("Time jump detected: ");
        // The searched text is 20 characters long; what follows up to the end of the line is the
        // message.
        return std::make_pair(reply.successfull(),
                              at == std::string::npos ? std::string() : log.substr(at + 20, log.find('\n', at) - at - 20));
    };
    // Sets the starting point that the first case is compared with.
    sync("2024-05-01 10:00:00");
    // The cases build on one another, so their order matters. 10:05:00 is exactly five minutes on
    // and no jump; 10:10:01 is 5:01 later and is one; 09:59:31 is 10:30 back, told as 10 minutes.
    // The unreadable time changes nothing, so 10:04:31 is again exactly five minutes after
    // 09:59:31.
    const struct {
        std::string time;
        bool success;
        std::string jump;
    } cases[] = {
        {"2024-05-01 10:05:00", true, ""},
        {"2024-05-01 10:10:01", true, "time jumped forward by 5 minutes"},
        {"2024-05-01 09:59:31", true, "time moved backward by 10 minutes"},
        {"not a time", false, ""},
        {"2024-05-01 10:04:31", true, ""},  // compared with the last accepted time
    };
    for (const auto& c : cases) {
        const auto [success, jump] = sync(c.time);
        EXPECT_EQ(success, c.success) << c.time;
        EXPECT_EQ(jump, c.jump) << c.time;
    }
    grpc::ClientContext context;
    proto::korvane::ds::status::RequestStatus reply;
    EXPECT_TRUE(stub->ResetScheduledTaskTrackFile(&context, google::protobuf::Empty(), &reply).ok());
    EXPECT_TRUE(reply.successfull());
}

}  // namespace
