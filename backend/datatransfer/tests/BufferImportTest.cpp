// Buffer export and import through the data transfer service on a loopback channel, against the
// real pH calibration service on another, over a database of its own.
#include "DamagedImportFiles.h"
#include "EntityTables.h"

#include "clients/PhCalibrationServiceClient.h"
#include "constants/UserManagementDefaults.h"
#include "datastructures/ProtoJson.h"
#include "datastructures/DataTransferFiles.h"
#include "datatransfer/BufferExporter.h"
#include "datatransfer/BufferImporter.h"
#include "datatransfer/DataTransferServiceImpl.h"
#include "dblayer/DbPhCalibrationManagement.h"
#include "grpcserver/GrpcHost.h"
#include "helpers/TransferFiles.h"
#include "phcalibration/PhCalibrationServiceImpl.h"
#include "usermanagement/ActingUserCheck.h"
#include "utils/StorageRoots.h"

#include <grpcpp/create_channel.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

using namespace korvane;
namespace fs = std::filesystem;
namespace dt = proto::korvane::ds::datatransfer;
namespace common = proto::korvane::ds::common;
namespace phpb = proto::korvane::ds::phcal;

namespace {

// Tests of buffer export and import against the real pH calibration service and a PostgreSQL
// database. The fixture starts that service first, then the data transfer service whose exporter
// and importer call it by address. Tests store records through a direct client, write or export
// files into the temporary folder, import them through the stub, and read the result back by name
// with the same client. The database is shared by the suite, so TearDown empties the tables;
// version row counts show whether a refused import wrote anything.
constexpr char kUser[] = "{11111111-0000-4000-a000-000000000001}";
// Differs from kUser in the last digit and is refused by the fixture's permission check.
constexpr char kOtherUser[] = "{11111111-0000-4000-a000-000000000002}";

// Stands in for the user management setting, so that the acting user check can be built without a
// user store.
class UserManagementOff : public usermanagement::UserManagementSetting {
public:
    std::optional<bool> isUserManagementEnabled() override { return false; }
};

// The item and version identifiers stay empty. Records created through the service get theirs from
// its reply; for records in a file, a test sets them where a set has to refer to the buffer.
phpb::PhBuffer buffer(const std::string& name, unsigned referencePoint, bool predefined = false) {
    phpb::PhBuffer b;
    b.mutable_header()->set_name(name);
    b.mutable_header()->set_createdbyuseruuid(kUser);
    b.set_active(true);
    b.set_predefined(predefined);
    b.set_refrencebufferpointindex(referencePoint);
    return b;
}

class BufferImport : public entitytest::EntityDb {
protected:
    static void SetUpTestSuite() { createDatabase("buffer_import"); }

    void SetUp() override {
        // Must come first, because the connection cloned below is a copy of the one the base class
        // provides.
        EntityDb::SetUp();
        // The pH store gets its own connection under a name, the same name by which TearDown
        // removes it.
        auto connection = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(db, "BufferImportStore"));
        ASSERT_TRUE(connection->open());
        auto store = std::make_shared<dblayer::DbPhCalibrationManagement>(std::move(connection));
        auto phManager = std::make_shared<korvane::phcal::PhCalibrationManager>(
            store, nullptr, nullptr, nullptr, nullptr,
            std::make_shared<usermanagement::ActingUserCheck>(nullptr, std::make_shared<UserManagementOff>()));
        phHost = std::make_shared<grpcserver::GrpcHost>(grpcserver::GrpcHostSettings{"pH calibration"});
        phHost->addService(std::make_shared<phCalibrationServiceImpl>(phManager, false));
        ASSERT_TRUE(phHost->initialize());
        // A client that goes straight to the pH service, so that the checks do not depend on the
        // data transfer service under test.
        ph = std::make_unique<clients::PhCalibrationServiceClient>(phHost->address());

        auto product = std::make_shared<datatransfer::ProductInfo>(datastructures::EXPORT_PRODUCT_ID,
                                                                   datastructures::EXPORT_PRODUCT_NAME, nullptr);
        // The permission check accepts kUser with the data transfer permission and nothing else,
        // and the temporary folder is the one storage root. Files for the tests therefore have to
        // lie in it, unless the refusal is what is tested.
        manager = std::make_shared<datatransfer::DataTransferManager>(
            std::make_shared<utils::scheduler::ScheduledTaskHandler>(2),
            [](const std::string& user, const std::string& permission) {
                return user == kUser && permission == constants::PERMISSION_DATA_TRANSFER_NAME;
            },
            [this](const std::string& location) {
                return utils::canonicalInsideRoots(location, {dir.path().toStdString()});
            });
        // Both factories get the address of the running pH host, which is why that host is
        // initialized earlier.
        manager->addBufferFactories(
            std::make_shared<datatransfer::BufferDataExporterFactory>(product, phHost->address()),
            std::make_shared<datatransfer::BufferDataImporterFactory>(product, phHost->address()));
        host = std::make_shared<grpcserver::GrpcHost>(grpcserver::GrpcHostSettings{"Buffer import test"});
        host->addService(std::make_shared<DataTransferServiceImpl>(manager, true));
        ASSERT_TRUE(host->initialize());
        stub = grpc::korvane::datatransfer::DataTransferService::NewStub(
            grpc::CreateChannel(host->address(), grpc::InsecureChannelCredentials()));
    }
    void TearDown() override {
        // The transfer service stops before the pH service it calls, and the named connection is
        // removed after both.
        host->uninitialize();
        phHost->uninitialize();
        ph.reset();
        QSqlDatabase::removeDatabase("BufferImportStore");
        // The table linking sets to buffers is emptied first and versions before the records they
        // belong to, so rows go before those they refer to.
        for (const char* table : {"t_qxee_PhBufferset_version_PhBuffer_version", "t_PhBufferset_version",
                                  "t_PhBufferset", "t_PhBuffer_version", "t_PhBuffer"})
            EXPECT_EQ(entitytest::runSql(db, QString("DELETE FROM ") + table), "");
        // Just one test creates the trigger. The tables outlive a test, so it would otherwise
        // still act in the next one.
        EXPECT_EQ(entitytest::runSql(db, "DROP TRIGGER IF EXISTS refuse_buffer ON t_PhBuffer_version"), "");
    }

    // Stores a buffer and returns the identifiers the service gave it, which sets and later
    // comparisons need. The checks are EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    common::ItemVersionUuidPair create(const phpb::PhBuffer& b) {
        common::CreateUpateResponse reply;
        EXPECT_TRUE(ph->CreatePhBuffer(b, &reply));
        EXPECT_TRUE(reply.status().successfull()) << b.header().name();
        return reply.itemversionuuidpair();
    }
    common::ItemVersionUuidPair createSet(const std::string& name, const std::vector<common::ItemVersionUuidPair>& uses,
                                          bool predefined = false) {
        phpb::PhBufferset set;
        set.mutable_header()->set_name(name);
        set.mutable_header()->set_createdbyuseruuid(kUser);
        set.set_active(true);
        set.set_predefined(predefined);
        // The references are stored in the given order, and the tests rely on it when they compare
        // by index.
        for (const auto& use : uses) *set.add_bufferuuids() = use;
        common::CreateUpateResponse reply;
        EXPECT_TRUE(ph->CreatePhBufferset(set, &reply));
        EXPECT_TRUE(reply.status().successfull()) << name;
        return reply.itemversionuuidpair();
    }
    // The record in force under a name, if any.
    std::optional<phpb::PhBuffer> bufferNamed(const std::string& name) {
        phpb::CheckName query;
        query.set_name(name);
        phpb::CheckNameResponse found;
        ph->CheckIfPhBufferNameExist(query, &found);
        // A name may be known while its record is inactive; both cases count as nothing in force.
        if (!found.nameexist() || !found.active()) return std::nullopt;
        common::UniqueID id;
        // The name lookup gives just the header, so the full record is fetched by its item
        // identifier in a second call.
        id.set_uuid(found.header().itemuuid());
        phpb::PhBufferResponse reply;
        ph->GetASpecificPhBuffer(id, &reply);
        return reply.buffer();
    }
    // Works like bufferNamed, with the lookup and fetch for sets.
    std::optional<phpb::PhBufferset> setNamed(const std::string& name) {
        phpb::CheckName query;
        query.set_name(name);
        phpb::CheckNameResponse found;
        ph->CheckIfPhBuffersetNameExist(query, &found);
        if (!found.nameexist() || !found.active()) return std::nullopt;
        common::UniqueID id;
        id.set_uuid(found.header().itemuuid());
        phpb::PhBufferSetResponse reply;
        ph->GetASpecificPhBufferset(id, &reply);
        return reply.bufferset();
    }

    common::DataTransferStatusType exportSets(const std::vector<std::string>& ids, fs::path& file) {
        dt::DataExportRequest request;
        request.set_datatype(common::kBuffer);
        request.set_datalocation(dir.path().toStdString());
        request.set_useruuid(kUser);
        for (const auto& id : ids) request.mutable_exportlist()->add_uuids(id);
        grpc::ClientContext context;
        dt::DataTransferResponse reply;
        EXPECT_TRUE(stub->ExportData(&context, request, &reply).ok());
        // Takes the last entry the folder lists, which is the exported file as long as a test
        // exports once. The folder must exist, since directory_iterator throws otherwise.
        for (const auto& entry : fs::directory_iterator(fs::path(dir.path().toStdString()) /
                                                        datastructures::exportSubdirectory))
            file = entry.path();
        return reply.statustype();
    }
    dt::DataTransferResponse importReply(const fs::path& file, std::optional<bool> override = std::nullopt,
                                         const std::string& user = kUser) {
        dt::DataImportRequest request;
        request.set_datatype(common::kBuffer);
        request.set_datalocation(file.string());
        request.set_useruuid(user);
        // The field has three states: left out, false and true. Leaving it out lets a test show
        // that the default acts like false.
        if (override) request.set_overrideduplicates(*override);
        grpc::ClientContext context;
        dt::DataTransferResponse reply;
        // Refusals come back in the reply of a call that succeeded, so this holds for refused
        // files too.
        EXPECT_TRUE(stub->ImportData(&context, request, &reply).ok());
        return reply;
    }
    common::DataTransferStatusType importFile(const fs::path& file, std::optional<bool> override = std::nullopt,
                                              const std::string& user = kUser) {
        return importReply(file, override, user).statustype();
    }
    // A sealed current-format file of these buffers and sets.
    fs::path writeFile(const std::string& name, const std::vector<phpb::PhBuffer>& buffers,
                       const std::vector<phpb::PhBufferset>& sets) {
        phpb::PhBufferList bufferList;
        for (const auto& b : buffers) *bufferList.add_buffers() = b;
        phpb::PhBuffersetList setList;
        // Buffers and sets keep the order of the arguments, which matters where a test needs an
        // import to fail at a certain record.
        for (const auto& s : sets) *setList.add_buffersets() = s;
        const auto file = tessaro::buildBufferTransferFile(
            tessaro::bufferTransferMetaData("product", "serial", "brand", "2026-01-01T00:00:00+0000"), bufferList,
            setList);
        const fs::path path = fs::path(dir.path().toStdString()) / name;
        // The stream is a temporary and closes here, so the file is complete when the import opens
        // it.
        std::ofstream(path) << tessaro::bufferTransferFileJson(file).value();
        return path;
    }
    // Counts the versions of buffers and sets together; a record stored anew adds a row, so an
    // equal count before and after shows that no version was added.
    int versionRows() { return scalar("SELECT count(*) FROM t_PhBuffer_version").toInt() +
                               scalar("SELECT count(*) FROM t_PhBufferset_version").toInt(); }

    // Holds the test files and is the storage root as well. Declared first, it is destroyed after
    // the hosts.
    QTemporaryDir dir;
    std::shared_ptr<grpcserver::GrpcHost> phHost;
    std::unique_ptr<clients::PhCalibrationServiceClient> ph;
    std::shared_ptr<datatransfer::DataTransferManager> manager;
    std::shared_ptr<grpcserver::GrpcHost> host;
    std::unique_ptr<grpc::korvane::datatransfer::DataTransferService::Stub> stub;
};

// A shared buffer goes into the file once; importing it back over the same names is refused
// without override and, with it, replaces them and relinks the sets to the new versions.
TEST_F(BufferImport, ExportedSetsRoundTripWithDuplicatesRefusedUnlessOverridden) {
    const auto acid = create(buffer("Acid", 1));
    const auto neutral = create(buffer("Neutral", 1));
    const auto pair = createSet("Pair", {acid, neutral});
    // Acid is now used by two sets, which makes three references to two buffers.
    const auto single = createSet("Single", {acid});
    fs::path file;
    ASSERT_EQ(exportSets({pair.itemuuid(), single.itemuuid()}, file), common::kNoError);
    std::ifstream in(file);
    dt::BufferTransferDataFile exported;
    // The export must pass the check for the current format, which also fills the message examined
    // below.
    ASSERT_EQ(tessaro::checkCurrentBufferFile(std::string(std::istreambuf_iterator<char>(in), {}), exported),
              common::kNoError);
    // Three references, but Acid is written once.
    EXPECT_EQ(exported.bufferdata().bufferlist().buffers_size(), 2);
    EXPECT_EQ(exported.bufferdata().buffersetlist().buffersets_size(), 2);

    const int rows = versionRows();
    EXPECT_EQ(importFile(file), common::kDuplicateRecord);
    // An explicit false is refused just like the missing field above.
    EXPECT_EQ(importFile(file, false), common::kDuplicateRecord);
    EXPECT_EQ(versionRows(), rows) << "a refused import writes nothing";

    ASSERT_EQ(importFile(file, true), common::kNoError);
    const auto acidNow = bufferNamed("Acid");
    const auto neutralNow = bufferNamed("Neutral");
    const auto pairNow = setNamed("Pair");
    ASSERT_TRUE(acidNow && neutralNow && pairNow && setNamed("Single"));
    // The content is the same as before, yet override stores a new version and does not skip equal
    // records.
    EXPECT_NE(acidNow->header().itemversionuuid(), acid.versionuuid()) << "stored anew";
    ASSERT_EQ(pairNow->bufferuuids_size(), 2);
    EXPECT_EQ(pairNow->bufferuuids(0).itemuuid(), acidNow->header().itemuuid());
    // The file refers to the exported versions; the stored set must refer to the new ones instead,
    // in the same order.
    EXPECT_EQ(pairNow->bufferuuids(0).versionuuid(), acidNow->header().itemversionuuid());
    EXPECT_EQ(pairNow->bufferuuids(1).versionuuid(), neutralNow->header().itemversionuuid());
}

// The write of the third record is refused by the database: the buffer replaced before it gets
// its former content back, the one created before it is gone, no set is written.
TEST_F(BufferImport, AWriteRefusedMidImportLeavesWhatWasInForce) {
    const auto acid = create(buffer("Acid", 1));
    createSet("Pair", {acid});
    // The trigger function raises an error for an active row named Refused and lets other rows
    // through, so the import gets past the first two buffers.
    ASSERT_EQ(entitytest::runSql(db, R"(
        CREATE OR REPLACE FUNCTION refuse_buffer() RETURNS trigger AS $$
        BEGIN
            IF NEW.name = 'Refused' AND NEW.active THEN RAISE EXCEPTION 'refused by test'; END IF;
            RETURN NEW;
        END $$ LANGUAGE plpgsql)"), "");
    ASSERT_EQ(entitytest::runSql(db, "CREATE TRIGGER refuse_buffer BEFORE INSERT ON t_PhBuffer_version "
                                     "FOR EACH ROW EXECUTE FUNCTION refuse_buffer()"), "");
    // Reference point 4 against the stored 1 makes it visible whether the replacement was undone.
    auto newAcid = buffer("Acid", 4);
    newAcid.mutable_header()->set_itemuuid("file-acid");
    newAcid.mutable_header()->set_itemversionuuid("file-acid-v");
    phpb::PhBufferset pair;
    pair.mutable_header()->set_name("Pair");
    pair.set_active(true);
    // Refers to the file's identifier and not the stored one, so a set written by mistake would
    // show.
    pair.add_bufferuuids()->set_itemuuid("file-acid");
    // The order matters: Acid is replaced, Fresh is created, and then Refused fails, so both kinds
    // of write have to be undone.
    const auto file = writeFile("refused.json", {newAcid, buffer("Fresh", 2), buffer("Refused", 3)}, {pair});

    EXPECT_EQ(importFile(file, true), common::kUnknownError);
    const auto acidNow = bufferNamed("Acid");
    ASSERT_TRUE(acidNow);
    // The item is the same as before the import, not a new one with the old content.
    EXPECT_EQ(acidNow->header().itemuuid(), acid.itemuuid());
    EXPECT_EQ(acidNow->refrencebufferpointindex(), 1u) << "former content in force again";
    // Fresh was accepted by the database before the failure, so its absence shows that created
    // records are taken back.
    EXPECT_FALSE(bufferNamed("Fresh"));
    EXPECT_FALSE(bufferNamed("Refused"));
    const auto pairNow = setNamed("Pair");
    ASSERT_TRUE(pairNow);
    ASSERT_EQ(pairNow->bufferuuids_size(), 1);
    // The set still refers to the original item.
    EXPECT_EQ(pairNow->bufferuuids(0).itemuuid(), acid.itemuuid());
}

// A predefined buffer is matched by name: present, nothing is written and a reference to it
// keeps the file's identifiers; missing, the import fails before any write. A predefined set
// counts as a duplicate by its name like any other, is never replaced, and is created when its
// name is free.
TEST_F(BufferImport, PredefinedRecordsAreMatchedByName) {
    const auto standard = create(buffer("Standard 7", 1, true));
    const auto standardSet = createSet("Standard set", {standard}, true);
    auto predefinedBuffer = buffer("Standard 7", 1, true);
    // The file's buffer carries the stored identifiers, as a file exported from this same database
    // would.
    predefinedBuffer.mutable_header()->set_itemuuid(standard.itemuuid());
    predefinedBuffer.mutable_header()->set_itemversionuuid(standard.versionuuid());
    phpb::PhBufferset predefinedSet;
    predefinedSet.mutable_header()->set_name("Standard set");
    predefinedSet.set_predefined(true);
    predefinedSet.set_active(true);
    *predefinedSet.add_bufferuuids() = standard;
    phpb::PhBufferset userSet;
    userSet.mutable_header()->set_name("Mine");
    userSet.set_active(true);
    *userSet.add_bufferuuids() = standard;

    const int rows = versionRows();
    // A file without records is valid and imports as a success that writes nothing.
    ASSERT_EQ(importFile(writeFile("empty.json", {}, {})), common::kNoError);
    // Succeeds without override although the name is taken, because a predefined buffer that is
    // present is no duplicate.
    ASSERT_EQ(importFile(writeFile("standard.json", {predefinedBuffer}, {})), common::kNoError);
    EXPECT_EQ(versionRows(), rows) << "nothing written for an empty file or a predefined buffer";
    const auto present = writeFile("present.json", {predefinedBuffer}, {predefinedSet});
    // The buffer alone was accepted above, so the duplicate here comes from the set.
    EXPECT_EQ(importFile(present), common::kDuplicateRecord);
    // Override changes the answer from a duplicate to a failure, but the set stays as it was.
    EXPECT_EQ(importFile(present, true), common::kUnknownError) << "a predefined set is not replaced";
    EXPECT_EQ(versionRows(), rows);
    EXPECT_EQ(setNamed("Standard set")->header().itemversionuuid(), standardSet.versionuuid());
    // No override is needed: the predefined buffer is matched and the name Mine is free.
    ASSERT_EQ(importFile(writeFile("mine.json", {predefinedBuffer}, {userSet})), common::kNoError);
    const auto mine = setNamed("Mine");
    ASSERT_TRUE(mine);
    ASSERT_EQ(mine->bufferuuids_size(), 1);
    EXPECT_EQ(mine->bufferuuids(0).itemuuid(), standard.itemuuid());
    // The reference still names the stored version, since nothing was stored anew to relink to.
    EXPECT_EQ(mine->bufferuuids(0).versionuuid(), standard.versionuuid());

    // Just the name is changed, so the set remains predefined and refers to the stored buffer,
    // which the file itself does not hold.
    auto newSet = predefinedSet;
    newSet.mutable_header()->set_name("Other set");
    ASSERT_EQ(importFile(writeFile("new-set.json", {}, {newSet})), common::kNoError);
    const auto other = setNamed("Other set");
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->predefined());
    ASSERT_EQ(other->bufferuuids_size(), 1);
    EXPECT_EQ(other->bufferuuids(0).versionuuid(), standard.versionuuid());

    // The identifiers are still those of the stored buffer, so this would be found if matching
    // went by identifier and not by name.
    auto missingBuffer = predefinedBuffer;
    missingBuffer.mutable_header()->set_name("Nowhere 4");
    const int before = versionRows();
    // Extra comes first and could be created on its own; the equal row count below shows that it
    // was not.
    EXPECT_EQ(importFile(writeFile("no-buffer.json", {buffer("Extra", 1), missingBuffer}, {})), common::kUnknownError);
    EXPECT_EQ(versionRows(), before);
}

// Files no importer takes, and files an importer refuses.
TEST_F(BufferImport, UnfitFilesAreRefusedWithTheirCodes) {
    // The file is written but not imported; its text is the base of the altered ones.
    const auto good = writeFile("good.json", {buffer("Acid", 1)}, {});
    std::ifstream in(good);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    auto write = [&](const std::string& name, const std::string& content) {
        const fs::path path = fs::path(dir.path().toStdString()) / name;
        std::ofstream(path) << content;
        return path;
    };
    std::string tampered = text;
    // Replaces the quoted name, six characters, by one of equal length. The JSON stays sound and
    // the hash stays old, so the mismatch is the one thing wrong.
    tampered.replace(tampered.find("\"Acid\""), 6, "\"Acif\"");
    std::string version3 = text;
    // The search text is 18 characters long and depends on the single space after the colon in the
    // readable form. If it were not found, replace would throw std::out_of_range. The hash no
    // longer fits either, so the expected answer shows that the format version is judged first.
    version3.replace(version3.find("\"formatVersion\": 2"), 18, "\"formatVersion\": 3");
    const struct {
        const char* name;
        std::string content;
        common::DataTransferStatusType expected;
        const char* reason;
    } cases[] = {
        {"JSON of another kind", "{\"other\": 1}", common::kUnsupported, "no importer"},
        {"unknown format version", version3, common::kUnsupported, "no importer"},
        {"tampered", tampered, common::kFileTampered, "integrity hash does not match"},
    };
    for (const auto& c : cases) {
        // The case name serves as the file name too, so these files have no .json ending.
        const auto reply = importReply(write(c.name, c.content));
        EXPECT_EQ(reply.statustype(), c.expected) << c.name;
        EXPECT_NE(reply.status().error().text().find(c.reason), std::string::npos)
            << c.name << ": " << reply.status().error().text();
    }
    EXPECT_FALSE(bufferNamed("Acid"));
    // The altered name is checked as well, since a tampered file that got through would store that
    // one.
    EXPECT_FALSE(bufferNamed("Acif"));
}

// Damaged files are named as such, with the reason, and change nothing.
TEST_F(BufferImport, DamagedFilesAreRefusedAsInvalidWithTheirReason) {
    const auto good = writeFile("good.json", {buffer("Acid", 1)}, {});
    std::ifstream in(good);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    const int rows = versionRows();
    // The helper derives the damaged files from the sound text and gives the code and reason
    // expected for each.
    for (const auto& damaged : testsupport::writeDamagedImportFiles(dir.path().toStdString(), text)) {
        // Override is on, so a refusal cannot come from a duplicate.
        const auto reply = importReply(damaged.path, true);
        EXPECT_EQ(reply.statustype(), damaged.expected) << damaged.name;
        EXPECT_NE(reply.status().error().text().find(damaged.reason), std::string::npos)
            << damaged.name << ": " << reply.status().error().text();
    }
    // Counted once after the loop, so a version added by any of the files fails the test.
    EXPECT_EQ(versionRows(), rows);
}

// The older layout imports under the same rules; its format version plays no part.
TEST_F(BufferImport, ALegacyFileImportsLikeACurrentOne) {
    dt::BufferTransferDataFileLegacy legacy;
    auto* data = legacy.mutable_bufferdata();
    data->mutable_metadata()->set_datatype(datastructures::BUFFER_EXPORT_DATA_TYPE);
    // The current layout is tested with version 2 and refuses 3; the legacy layout accepts 7.
    data->mutable_metadata()->set_formatversion(7);
    auto old = buffer("Old acid", 2);
    old.mutable_header()->set_itemuuid("old-item");
    old.mutable_header()->set_itemversionuuid("old-version");
    *data->mutable_bufferlist()->add_buffers() = old;
    auto* set = data->mutable_buffersetlist()->add_buffersets();
    set->mutable_header()->set_name("Old set");
    set->set_active(true);
    set->add_bufferuuids()->set_itemuuid("old-item");
    // Completes the reference added in the line before. Both identifiers match the buffer above,
    // so the import can link the two.
    set->mutable_bufferuuids(0)->set_versionuuid("old-version");
    // Computed after the last change to the data, since a later change would make the file count
    // as tampered.
    legacy.set_hash(tessaro::generateHashFromProtoMessage(legacy.bufferdata()));
    const fs::path path = fs::path(dir.path().toStdString()) / "legacy.json";
    std::ofstream(path) << datastructures::messageToJson(legacy, datastructures::JsonForm::Readable).value();

    ASSERT_EQ(importFile(path), common::kNoError);
    const auto stored = bufferNamed("Old acid");
    const auto storedSet = setNamed("Old set");
    ASSERT_TRUE(stored && storedSet);
    EXPECT_EQ(stored->refrencebufferpointindex(), 2u);
    ASSERT_EQ(storedSet->bufferuuids_size(), 1);
    // The identifiers old-item and old-version are replaced by those of the stored record.
    EXPECT_EQ(storedSet->bufferuuids(0).itemuuid(), stored->header().itemuuid());
    EXPECT_EQ(storedSet->bufferuuids(0).versionuuid(), stored->header().itemversionuuid());
    // The first import put both names in force, so the same file is now a duplicate, as with the
    // current layout.
    EXPECT_EQ(importFile(path), common::kDuplicateRecord);
}

// A user without the transfer permission, no path, a file reached through a link out of the
// storage roots or one too large for a buffer file: refused before the file is read.
TEST_F(BufferImport, RefusedUsersAndLocationsOutsideTheRootsImportNothing) {
    const auto file = writeFile("good.json", {buffer("Acid", 1)}, {});
    QTemporaryDir outside;
    const fs::path outsideFile = fs::path(outside.path().toStdString()) / "good.json";
    // An exact copy, so the location alone can be the reason for a refusal.
    fs::copy_file(file, outsideFile);
    const fs::path link = fs::path(dir.path().toStdString()) / "link.json";
    // The link itself lies inside the root and its target outside, so a check of the path as
    // written would let it through.
    fs::create_symlink(outsideFile, link);
    // Sound JSON, but far larger than any buffer file.
    const fs::path oneString = fs::path(dir.path().toStdString()) / "one-string.json";
    // The string is 50 * 1024 * 1024 = 52,428,800 characters, plus the two quotes.
    std::ofstream(oneString, std::ios::binary) << '"' << std::string(50 * 1024 * 1024, 'a') << '"';

    // The user cases come with a sound file inside the root, and the location cases with the
    // permitted user, so each case has a single reason to be refused.
    const struct {
        const char* name;
        fs::path file;
        std::string user;
        common::DataTransferStatusType expected;
        const char* reason;
    } cases[] = {
        {"other user", file, kOtherUser, common::kNoUserPermission, "without the permission"},
        {"no user", file, "", common::kNoUserPermission, "names no user"},
        {"outside the roots", outsideFile, kUser, common::kNoFileLocaionAccess, "outside the storage roots"},
        {"link out of the roots", link, kUser, common::kNoFileLocaionAccess, "outside the storage roots"},
        {"a folder", dir.path().toStdString(), kUser, common::kNoFileLocaionAccess, "not a file"},
        {"no path", "", kUser, common::kNoFileLocaionAccess, "path is empty"},
        {"50 MB one-string file", oneString, kUser, common::kInvalidFile, "too large"},
    };
    for (const auto& c : cases) {
        const auto reply = importReply(c.file, std::nullopt, c.user);
        EXPECT_EQ(reply.statustype(), c.expected) << c.name;
        EXPECT_NE(reply.status().error().text().find(c.reason), std::string::npos)
            << c.name << ": " << reply.status().error().text();
    }
    // The sound files hold Acid, so an import that slipped through in one of those cases would
    // show here.
    EXPECT_FALSE(bufferNamed("Acid"));
}

}  // namespace
