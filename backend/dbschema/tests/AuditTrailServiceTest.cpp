// The audit trail service over a real loopback channel, on a database of its own.
#include "ConcurrentCalls.h"
#include "EntityTables.h"
#include "audittrail/AuditEventRegistrations.h"
#include "audittrail/AuditTrailManagementServiceImpl.h"
#include "dblayer/DbAuditTrail.h"
#include "grpcserver/GrpcHost.h"
#include "korvane_vex_audittrail.pb.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>

#include <gtest/gtest.h>

#include <QUuid>

#include <atomic>
#include <cstdlib>
#include <set>

using korvane::dblayer::DbAuditTrail;
using korvane::entitytest::EntityDb;
namespace at = proto::korvane::ds::audittrail;
namespace common = proto::korvane::ds::common;
using Stub = grpc::korvane::audittrail::AuditTrailManagement::Stub;

namespace {

// Braced like the text QUuid::toString gives. The filter test stores one user with two versions,
// one without a full name and one with.
const char* const USER = "{6f1c2a3b-0000-4000-8000-000000000001}";
const char* const USER_VERSION = "{6f1c2a3b-0000-4000-8000-000000000002}";
const char* const NAMED_USER_VERSION = "{6f1c2a3b-0000-4000-8000-000000000003}";

// Runs a real host for each test. Calls through the stub pass over a channel with its message
// limits, while layer reaches the same data layer directly for cases that need several threads or
// a call the tests do not make through the stub.
class AuditTrailService : public EntityDb {
protected:
    static void SetUpTestSuite() {
        createDatabase("audit_trail_service");
        // Events are registered before any test logs one, because a product event that is not
        // registered is refused.
        korvane::tessaro::audittrail::registerAuditEvents();
    }
    void SetUp() override {
        EntityDb::SetUp();
        ASSERT_EQ(korvane::entitytest::runSql(db, "DELETE FROM t_audit_trail"), "");
        layer = newLayer("AuditTrailService");
        host = std::make_shared<korvane::grpcserver::GrpcHost>(korvane::grpcserver::GrpcHostSettings{"Audit test"});
        host->addService(std::make_shared<AuditTrailManagementServiceImpl>(layer, false));
        // The address is asked for after the host has been initialized, so the channel has to be
        // created below this line.
        ASSERT_TRUE(host->initialize());
        stub = grpc::korvane::audittrail::AuditTrailManagement::NewStub(
            ::grpc::CreateChannel(host->address(), ::grpc::InsecureChannelCredentials()));
    }
    // The host stops first so that no call is still using the layer. Connection names go last,
    // after the layer is let go; layers made inside a test are local to it and gone by then.
    void TearDown() override {
        host->uninitialize();
        layer.reset();
        for (const auto& name : connections) QSqlDatabase::removeDatabase(name);
    }
    // Each layer gets a database connection of its own, and with it separate transactions. The
    // name must not be in use yet, since Qt identifies a connection by it, and it is noted so that
    // TearDown can remove it.
    std::shared_ptr<DbAuditTrail> newLayer(const QString& name) {
        auto connection = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(db, name));
        EXPECT_TRUE(connection->open());
        connections.push_back(name);
        return std::make_shared<DbAuditTrail>(std::move(connection));
    }

    // The log id and user name are values the service must not take over: entries read back with
    // their own number and not 999, and with an empty user name when no user is given. 999 is no
    // UUID either, so it cannot serve as an id for the entry.
    static at::AuditTrail entry(at::EventType event, const std::string& productEvent = {}) {
        at::AuditTrail e;
        e.set_event(event);
        e.set_product_event(productEvent);
        e.set_item("item");
        e.set_comments("comment");
        e.set_log_id("999");
        e.set_user_name("ignored");
        return e;
    }
    // A refused entry is still a successful gRPC call; the refusal is in the returned status. That
    // is why ok() is expected here and the caller checks successfull(). A ClientContext serves one
    // call, so each call makes its own.
    proto::korvane::ds::status::RequestStatus log(const at::AuditTrail& e) {
        ::grpc::ClientContext context;
        proto::korvane::ds::status::RequestStatus status;
        EXPECT_TRUE(stub->LogAuditTrail(&context, e, &status).ok());
        return status;
    }
    // Returns the ids in the order served, which the sorting tests rely on. It expects success, so
    // tests of refused bounds make the call themselves.
    std::vector<std::string> find(const at::AuditTrailFilters& filters) {
        ::grpc::ClientContext context;
        at::UniqueAuditTrailListResponse reply;
        EXPECT_TRUE(stub->GetFilterAuditTrails(&context, filters, &reply).ok());
        EXPECT_TRUE(reply.status().successfull()) << reply.status().error().text();
        std::vector<std::string> ids;
        for (const auto& u : reply.uniqueaudittrail()) ids.push_back(u.uuid());
        return ids;
    }
    at::AuditTrailResponse read(const std::string& id) {
        common::UniqueID request;
        request.set_uuid(id);
        ::grpc::ClientContext context;
        at::AuditTrailResponse reply;
        EXPECT_TRUE(stub->GetASpecificAuditTrail(&context, request, &reply).ok());
        return reply;
    }
    // Tests know an entry by its running number, while the service reads it by its id; this maps
    // one to the other.
    std::string idOfNumber(int number) { return scalar(QString("SELECT Audit_trail_id FROM t_audit_trail WHERE audit_trail_unique_id = %1").arg(number)).toStdString(); }
    // An entry row written by hand: id, number, time text, event, comment, user version.
    void insertRow(const QString& id, int number, const QString& ts, const QString& event, const QString& comment,
                   const QString& userVersion = {}) {
        QSqlQuery q(db);
        q.prepare("INSERT INTO t_audit_trail (Audit_trail_id, audit_trail_unique_id, ts_at, item, event, details, "
                  "description, comment, relationship_with_user_version) VALUES (?, ?, ?, 'item', ?, '', '', ?, ?)");
        // The typed empty QVariant binds NULL, which the foreign key lets through. An empty string
        // would be looked up as a user version and refused.
        for (const QVariant& v : {QVariant(id), QVariant(number), QVariant(ts), QVariant(event), QVariant(comment),
                                  userVersion.isEmpty() ? QVariant(QVariant::String) : QVariant(userVersion)})
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }

    std::shared_ptr<DbAuditTrail> layer;
    std::shared_ptr<korvane::grpcserver::GrpcHost> host;
    std::unique_ptr<Stub> stub;
    std::vector<QString> connections;
};

// Eight writers log 25 entries each over separate connections, so the numbers have to be settled
// in the database and not in one object. 200 distinct values between 1 and 200 leave room for
// neither a gap nor a duplicate.
TEST_F(AuditTrailService, EightConcurrentWritersGetUniqueNumbersWithoutGap) {
    std::vector<std::shared_ptr<DbAuditTrail>> layers;
    for (int i = 0; i < 8; ++i) layers.push_back(newLayer(QString("AuditWriter%1").arg(i)));
    const auto failures = korvane::testsupport::callConcurrently(8, 25, [&](int thread, int) {
        proto::korvane::ds::status::RequestStatus status;
        layers[thread]->LogAuditTrail(entry(at::kUserLogin), &status);
        return status.successfull() ? std::string() : status.error().debuginfo();
    });
    // The text after << is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(failures.empty()) << failures.front();
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT audit_trail_unique_id) FROM t_audit_trail"), "200");
    EXPECT_EQ(scalar("SELECT MIN(audit_trail_unique_id) || '-' || MAX(audit_trail_unique_id) FROM t_audit_trail"),
              "1-200");
    // Gives up the writers' connections before TearDown removes their names.
    layers.clear();
}

// All threads share one layer and therefore one connection. Thread 0 sends ten entries with an
// unknown user while seven threads log ten good ones each. The result "70:1-70" shows that the
// refusals neither took other writers' entries with them nor used up a number.
TEST_F(AuditTrailService, WritersSharingALayerFailAloneWhenTheirEntryIsRefused) {
    at::AuditTrail refused = entry(at::kUserLogin);
    refused.mutable_useruuidpair()->set_itemuuid("6f1c2a3b-0000-4000-8000-0000000000ff");
    refused.mutable_useruuidpair()->set_versionuuid("6f1c2a3b-0000-4000-8000-0000000000fe");
    std::atomic<int> refusals{0};
    const auto failures = korvane::testsupport::callConcurrently(8, 10, [&](int thread, int) {
        proto::korvane::ds::status::RequestStatus status;
        layer->LogAuditTrail(thread == 0 ? refused : entry(at::kUserLogin), &status);
        // Thread 0 reports no failure whatever happens, because its refusals are expected; they
        // are counted and compared with 10 afterwards.
        if (thread == 0) {
            refusals += status.successfull() ? 0 : 1;
            return std::string();
        }
        return status.successfull() ? std::string() : status.error().debuginfo();
    });
    EXPECT_TRUE(failures.empty()) << failures.front();
    EXPECT_EQ(refusals, 10);
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT audit_trail_unique_id) || ':' || MIN(audit_trail_unique_id) || '-' || "
                     "MAX(audit_trail_unique_id) FROM t_audit_trail"),
              "70:1-70");
}

// Entries 1, 2 and 3 are logged and 2 is removed. Counting the two rows left would give 3 again;
// following the highest gives 4.
TEST_F(AuditTrailService, TheNextNumberFollowsTheHighestAfterARowWasRemoved) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(log(entry(at::kUserLogin)).successfull());
    ASSERT_EQ(korvane::entitytest::runSql(db, "DELETE FROM t_audit_trail WHERE audit_trail_unique_id = 2"), "");
    ASSERT_TRUE(log(entry(at::kUserLogout)).successfull());
    EXPECT_EQ(read(idOfNumber(4)).audittrail().log_id(), "4");
    EXPECT_EQ(read(idOfNumber(1)).audittrail().log_id(), "1");
}

TEST_F(AuditTrailService, UnregisteredProductEventIsRefusedAndNothingIsWritten) {
    const auto status = log(entry(at::kUserLogin, "Calibration Exploded"));
    EXPECT_FALSE(status.successfull());
    EXPECT_EQ(status.error().text(), "Audit event 'Calibration Exploded' is not registered and cannot be logged.");
    // The refusal has a text but leaves the error code at 0, so a client cannot tell it by the
    // code.
    EXPECT_EQ(status.error().code(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_audit_trail"), "0");
}

TEST_F(AuditTrailService, LabelsAndDescriptionsReadBackPerEventType) {
    at::AuditTrail locked = entry(at::kUserLocked);
    common::ItemVersionUuidPair pair;
    pair.set_itemuuid("a");
    pair.set_versionuuid("b");
    locked.mutable_description()->PackFrom(pair);
    ASSERT_TRUE(log(locked).successfull());
    // The table holds a label, not the event type, and the type is derived from it on reading.
    // Locked and updated users share one label, so an entry logged as kUserLocked comes back as
    // kUserUpdate.
    EXPECT_EQ(scalar("SELECT event FROM t_audit_trail"), "User Updated");
    auto back = read(idOfNumber(1));
    ASSERT_TRUE(back.status().successfull());
    EXPECT_EQ(back.audittrail().event(), at::kUserUpdate);
    common::ItemVersionUuidPair readPair;
    // UnpackTo succeeds only for the message type that was packed, so this also checks that the
    // description kept its type.
    ASSERT_TRUE(back.audittrail().description().UnpackTo(&readPair));
    EXPECT_EQ(readPair.versionuuid(), "b");
    EXPECT_EQ(back.audittrail().log_id(), "1");
    EXPECT_EQ(back.audittrail().item(), "item");
    EXPECT_EQ(back.audittrail().comments(), "comment");

    // A product event keeps its label whatever the event says; its description comes back by prototype.
    at::AuditTrail calibration = entry(at::kUserLogin, "Calibration Started");
    proto::korvane::vex::audittrail::AuditTrailCalibrationStarted started;
    started.set_sensor_uuid("sensor-7");
    calibration.mutable_description()->PackFrom(started);
    // A pair with a key and no value still counts as a detail and is kept.
    calibration.mutable_detailslist()->add_detailskeyvaluelist()->set_key("k");
    ASSERT_TRUE(log(calibration).successfull());
    back = read(idOfNumber(2));
    EXPECT_EQ(back.audittrail().product_event(), "Calibration Started");
    // The type sent was kUserLogin. Only the product label survives storage, so a reader has to go
    // by product_event for such entries and not by event.
    EXPECT_EQ(back.audittrail().event(), at::kUserCreated);
    proto::korvane::vex::audittrail::AuditTrailCalibrationStarted readStarted;
    ASSERT_TRUE(back.audittrail().description().UnpackTo(&readStarted));
    EXPECT_EQ(readStarted.sensor_uuid(), "sensor-7");
    ASSERT_EQ(back.audittrail().detailslist().detailskeyvaluelist_size(), 1);

    // A status description under a buffer import reads back without one; an unlabelled number as "Unknown".
    at::AuditTrail imported = entry(at::kBufferDataImported);
    at::AuditTrailStatusMessage message;
    message.set_status("ok");
    imported.mutable_description()->PackFrom(message);
    ASSERT_TRUE(log(imported).successfull());
    EXPECT_FALSE(read(idOfNumber(3)).audittrail().has_description());
    // The number is cast because it stands for no labelled event type; the entry is accepted all
    // the same.
    ASSERT_TRUE(log(entry(static_cast<at::EventType>(20))).successfull());
    back = read(idOfNumber(4));
    EXPECT_EQ(back.audittrail().product_event(), "Unknown");
    EXPECT_FALSE(back.audittrail().has_description());

    // Nothing stored under that id: neither entry nor status.
    back = read("{00000000-0000-4000-8000-00000000dead}");
    EXPECT_FALSE(back.has_status());
    EXPECT_FALSE(back.has_audittrail());
}

TEST_F(AuditTrailService, EntriesWithoutAStoredUserAreKeptOrRefused) {
    at::AuditTrail noUser = entry(at::kUserLogin);
    ASSERT_TRUE(log(noUser).successfull());
    // A user id that cannot be read is treated like no user at all: the entry is kept, and both
    // user columns are NULL.
    noUser.mutable_useruuidpair()->set_itemuuid("not a uuid");
    ASSERT_TRUE(log(noUser).successfull());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_audit_trail WHERE relationship_with_user IS NULL "
                     "AND relationship_with_user_version IS NULL"),
              "2");

    // These ids are well formed but name no stored user, so they reach the database and break the
    // foreign key. The constraint's name in the debug information shows where the refusal came
    // from.
    at::AuditTrail unknown = entry(at::kUserLogin);
    unknown.mutable_useruuidpair()->set_itemuuid("6f1c2a3b-0000-4000-8000-0000000000ff");
    unknown.mutable_useruuidpair()->set_versionuuid("6f1c2a3b-0000-4000-8000-0000000000fe");
    const auto refused = log(unknown);
    EXPECT_FALSE(refused.successfull());
    EXPECT_NE(refused.error().debuginfo().find("fk_t_audit_trail"), std::string::npos) << refused.error().debuginfo();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_audit_trail"), "2");
}

// A client's entry is logged only when every reader can fetch it back in one reply; a larger one
// is refused whole.
TEST_F(AuditTrailService, AnEntryTooLargeToReadBackIsRefused) {
    // Builds an entry whose size is almost wholly one detail value, so the byte count decides on
    // which side of the limit it falls.
    const auto withValueOf = [](std::size_t bytes) {
        at::AuditTrail e = entry(at::kUserLogin);
        auto* detail = e.mutable_detailslist()->add_detailskeyvaluelist();
        detail->set_key("User ID");
        detail->set_value(std::string(bytes, 'n'));
        return e;
    };
    // 3 MiB is 3145728 bytes, well above the limit of 1048576 named in the message.
    const auto refused = log(withValueOf(3 * 1024 * 1024));
    EXPECT_FALSE(refused.successfull());
    EXPECT_NE(refused.error().text().find("at most 1048576 can be logged"), std::string::npos) << refused.error().text();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_audit_trail"), "0");
    // 1000000 bytes leave 48576 below the limit for the rest of the entry. It gets number 1, so
    // the refused entry used up none.
    ASSERT_TRUE(log(withValueOf(1000 * 1000)).successfull());
    const auto back = read(idOfNumber(1));
    ASSERT_TRUE(back.status().successfull());
    EXPECT_EQ(back.audittrail().detailslist().detailskeyvaluelist(0).value().size(), 1000u * 1000u);
}

// An entry an older release stored beyond what a reply carries is still listed and served, its long
// texts shortened with a marker naming their stored length; the stored row stays as it was.
TEST_F(AuditTrailService, AnOversizedStoredEntryIsServedShortened) {
    // The same 3 MiB text goes into the details and the description, about 6 MiB together, which
    // exceeds the 4 MiB a gRPC client accepts by default. The row is inserted with SQL because the
    // service would refuse it.
    const std::string typed(3 * 1024 * 1024, 'n');
    QSqlQuery q(db);
    q.prepare("INSERT INTO t_audit_trail (Audit_trail_id, audit_trail_unique_id, ts_at, item, event, details, "
              "description, comment) VALUES ('{6f1c2a3b-0000-4000-8000-0000000000aa}', 1, "
              "'2026-03-29T10:00:00+0000', 'item', 'Login', ?, ?, 'comment')");
    q.addBindValue(QString::fromStdString(R"({"detailsKeyValueList":[{"key":"User ID","value":")" + typed +
                                          R"("},{"key":"Status","value":"ok"}]})"));
    q.addBindValue(QString::fromStdString(R"({"status":")" + typed + R"("})"));
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    const QString storedSizes = "SELECT length(details) || '/' || length(description) FROM t_audit_trail";
    // Compared again at the end, to show that serving the entry shortened does not rewrite what is
    // stored.
    const QString sizesBefore = scalar(storedSizes);

    at::AuditTrailFilters all;
    all.set_datafrom("2026-01-01T00:00:00+0000");
    all.set_datato("2027-01-01T00:00:00+0000");
    // Of all the columns, only the two long texts contain this run of letters, so the search has
    // to work on entries of this size too.
    all.set_searchtext("nnnn");
    const auto ids = find(all);
    ASSERT_EQ(ids.size(), 1u);
    const auto back = read(ids[0]);  // over a channel of gRPC's default limits
    ASSERT_TRUE(back.status().successfull()) << back.status().error().text();
    // The whole reply has to stay within 2 MiB, so both long texts must be cut and not just one of
    // them.
    EXPECT_LE(back.ByteSizeLong(), 2u * 1024 * 1024);
    const std::string marker = " [shortened: 3145728 bytes stored]";
    const auto& details = back.audittrail().detailslist().detailskeyvaluelist();
    ASSERT_EQ(details.size(), 2);
    EXPECT_EQ(details[0].key(), "User ID");
    EXPECT_EQ(details[0].value().substr(0, 1000), typed.substr(0, 1000));
    // The marker replaces the end of the text and gives the stored length of this value, 3 * 1024
    // * 1024 = 3145728. The beginning stays readable, and the short second pair is untouched.
    EXPECT_EQ(details[0].value().substr(details[0].value().size() - marker.size()), marker);
    EXPECT_EQ(details[1].value(), "ok");
    at::AuditTrailStatusMessage description;
    ASSERT_TRUE(back.audittrail().description().UnpackTo(&description));
    EXPECT_EQ(description.status().substr(description.status().size() - marker.size()), marker);
    EXPECT_EQ(back.audittrail().comments(), "comment");
    EXPECT_EQ(back.audittrail().log_id(), "1");
    EXPECT_EQ(scalar(storedSizes), sizesBefore);
}

// An older entry of more detail pairs than any cut of its texts brings within a reply (written as
// an older release or an import left it) is listed and served with its first pairs and a pair
// naming the others and the stored size.
TEST_F(AuditTrailService, AnEntryOfTooManyPairsIsServedWithItsFirstPairs) {
    // 300000 pairs come to about 11 MB of JSON. Every text in it is short, so shortening values
    // gains nothing and pairs have to be left out.
    constexpr int pairs = 300000;
    std::string details = R"({"detailsKeyValueList":[)";
    for (int i = 0; i < pairs; ++i)
        details += (i ? "," : "") + std::string(R"({"key":"Sensor )") + std::to_string(i) + R"(","value":"ok"})";
    details += "]}";
    QSqlQuery q(db);
    q.prepare("INSERT INTO t_audit_trail (Audit_trail_id, audit_trail_unique_id, ts_at, item, event, details, "
              "description, comment) VALUES ('{6f1c2a3b-0000-4000-8000-0000000000ab}', 1, "
              "'2026-03-29T10:00:00+0000', 'item', 'Login', ?, '', 'comment')");
    q.addBindValue(QString::fromStdString(details));
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();

    at::AuditTrailFilters all;
    all.set_datafrom("2026-01-01T00:00:00+0000");
    all.set_datato("2027-01-01T00:00:00+0000");
    const auto ids = find(all);
    ASSERT_EQ(ids.size(), 1u);
    const auto back = read(ids[0]);
    ASSERT_TRUE(back.status().successfull()) << back.status().error().text();
    EXPECT_LE(back.ByteSizeLong(), 2u * 1024 * 1024);
    const auto& served = back.audittrail().detailslist().detailskeyvaluelist();
    ASSERT_GT(served.size(), 1000);
    ASSERT_LT(served.size(), pairs);
    EXPECT_EQ(served[0].key(), "Sensor 0");
    // The last element is the note, so the last real pair is at size - 2. Its key carries its own
    // index, which shows that the first pairs were kept without a gap.
    EXPECT_EQ(served[served.size() - 2].key(), "Sensor " + std::to_string(served.size() - 2));
    const auto& leftOut = served[served.size() - 1];
    EXPECT_EQ(leftOut.key(), "Details Left Out");
    // size - 1 real pairs are served, so pairs - size + 1 are left out. With 10001 elements
    // served, the note would say "290000 of 300000", followed by the size of the whole stored
    // text.
    EXPECT_EQ(leftOut.value(), std::to_string(pairs - served.size() + 1) + " of " + std::to_string(pairs) +
                                   " [shortened: " + std::to_string(details.size()) + " bytes stored]");
    EXPECT_EQ(back.audittrail().comments(), "comment");
}

// Stored details that do not all read are served as far as they read, with a pair saying what did not.
TEST_F(AuditTrailService, DetailsThatDoNotAllReadAreServedAsFarAsTheyRead) {
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // The note counts what it can. In the four-pair case, the number as a value and the pair with
    // the unknown member are lost, giving "2 of 4". A member beside the list counts among the
    // object's members, giving "1 of 2". When no pair can be read, it gives the size of the text
    // instead: 27 and 14 bytes. Empty details get no note.
    const struct {
        const char* name;
        const char* stored;
        Pairs served;
    } cases[] = {
        {"all read", R"({"detailsKeyValueList":[{"key":"User ID","value":"tech1"}]})", {{"User ID", "tech1"}}},
        {"no details", "", {}},
        {"a number and an unknown member among the pairs",
         R"({"detailsKeyValueList":[{"key":"User ID","value":"tech1"},{"key":"Status","value":7},)"
         R"({"key":"Reason","note":"x"},{"key":"Status","value":"failed"}]})",
         {{"User ID", "tech1"}, {"Status", "failed"}, {"Details Not Read", "2 of 4"}}},
        {"a member beside the list", R"({"detailsKeyValueList":[{"key":"A","value":"1"}],"more":1})",
         {{"A", "1"}, {"Details Not Read", "1 of 2"}}},
        {"no list of pairs", R"({"detailsKeyValueList":"A"})", {{"Details Not Read", "27 bytes"}}},
        {"no JSON", "User ID: tech1", {{"Details Not Read", "14 bytes"}}},
    };
    int number = 0;
    for (const auto& c : cases) {
        ++number;
        QSqlQuery q(db);
        // Written with SQL because entries logged through the service carry well-formed pairs and
        // could not produce these texts.
        q.prepare("INSERT INTO t_audit_trail (Audit_trail_id, audit_trail_unique_id, ts_at, item, event, details, "
                  "description, comment) VALUES (?, ?, '2026-03-29T10:00:00+0000', 'item', 'Login', ?, '', '')");
        q.addBindValue(QUuid::createUuid().toString());
        q.addBindValue(number);
        q.addBindValue(QString::fromUtf8(c.stored));
        ASSERT_TRUE(q.exec()) << c.name << ": " << q.lastError().text().toStdString();
        const auto back = read(idOfNumber(number));
        // Unreadable details do not make the entry fail; the status is checked before the pairs
        // are compared.
        ASSERT_TRUE(back.status().successfull()) << c.name << ": " << back.status().error().text();
        Pairs served;
        for (const auto& d : back.audittrail().detailslist().detailskeyvaluelist()) served.emplace_back(d.key(), d.value());
        EXPECT_EQ(served, c.served) << c.name;
    }
}

// Only an import names the user of an entry in its details: a client that does is refused, and an
// import's entry names the user it recorded as its user.
TEST_F(AuditTrailService, OnlyAnImportNamesAUserInTheDetails) {
    // Builds an entry with one detail whose value is the same in all cases, so the event type and
    // the key alone decide.
    const auto withDetail = [](at::EventType event, const std::string& key) {
        at::AuditTrail e = entry(event);
        auto* detail = e.mutable_detailslist()->add_detailskeyvaluelist();
        detail->set_key(key);
        detail->set_value("Bob Builder (bob)");
        return e;
    };
    // "Recorded User" is refused whatever the event. "Full User Name" is refused on a log-in but
    // accepted on a new user, where it describes the user the entry is about and not the one who
    // acted.
    const struct {
        const char* name;
        at::AuditTrail entry;
        bool logged;
    } cases[] = {
        {"recorded user on a log-in", withDetail(at::kUserLogin, "Recorded User"), false},
        {"recorded user on a new user", withDetail(at::kUserCreated, "Recorded User"), false},
        {"full name on a log-in", withDetail(at::kUserLogin, "Full User Name"), false},
        {"full name of a new user, its subject", withDetail(at::kUserCreated, "Full User Name"), true},
        {"another detail", withDetail(at::kUserLogin, "Status"), true},
    };
    for (const auto& c : cases) {
        const auto status = log(c.entry);
        EXPECT_EQ(status.successfull(), c.logged) << c.name << ": " << status.error().text();
    }
    // The two accepted entries hold numbers 1 and 2, and the reads below depend on that.
    ASSERT_EQ(scalar("SELECT COUNT(*) FROM t_audit_trail"), "2");
    // A full name among the details of a new user is not taken for the user of the entry, so the
    // name stays empty.
    EXPECT_EQ(read(idOfNumber(1)).audittrail().user_name(), "");
    EXPECT_EQ(read(idOfNumber(2)).audittrail().user_name(), "");

    proto::korvane::ds::status::RequestStatus written;
    // The import goes through the layer's own method, which takes the recorded user as a separate
    // argument.
    layer->LogImportAuditTrail(entry(at::kSystemDataImported), "Ann Admin (ann)", &written);
    ASSERT_TRUE(written.successfull()) << written.error().text();
    const at::AuditTrail imported = read(idOfNumber(3)).audittrail();
    EXPECT_EQ(imported.user_name(), "Ann Admin (ann)");
    // The recorded user is given as user_name and does not appear among the details a second time.
    EXPECT_EQ(imported.detailslist().detailskeyvaluelist_size(), 0);
}

TEST_F(AuditTrailService, FilterComparesInstantsAndHonoursSortAndSearch) {
    // SetUp clears just the audit trail, so these rows may already be there. The user comes before
    // its versions, which refer to it.
    ASSERT_EQ(korvane::entitytest::runSql(db, QString("INSERT INTO t_user (User_id) VALUES ('%1') ON CONFLICT DO NOTHING").arg(USER)), "");
    ASSERT_EQ(korvane::entitytest::runSql(db, QString("INSERT INTO t_user_version (User_version_id, fullname, User_id) "
                                                      "VALUES ('%1', '', '%2') ON CONFLICT DO NOTHING").arg(USER_VERSION, USER)), "");
    ASSERT_EQ(korvane::entitytest::runSql(db, QString("INSERT INTO t_user_version (User_version_id, fullname, User_id) "
                                                      "VALUES ('%1', 'Zoe', '%2') ON CONFLICT DO NOTHING").arg(NAMED_USER_VERSION, USER)), "");
    // A has a later clock time than B but is the earlier instant: 10:00 at +0200 is 08:00 UTC.
    // Comparing the stored texts would put B before A.
    insertRow("A", 1, "2026-03-29T10:00:00+0200", "Login", "zeta", NAMED_USER_VERSION);  // 08:00 UTC
    insertRow("B", 2, "2026-03-29T09:00:00+0000", "Logout", "alpha", USER_VERSION);
    insertRow("C", 3, "2026-03-29T11:30:00+0200", "Started", "mid");   // 09:30 UTC

    struct Case {
        const char* from;
        const char* to;
        const char* search;
        std::vector<std::string> expected;
    };
    // Both bounds are inclusive: C at 09:30 UTC is listed by a window that ends at 09:30. An empty
    // lower bound is open, while an empty upper bound lists nothing. "system user" finds B, whose
    // user version has an empty name, but not C, which has no version. "LOG" ignores case and
    // finds Login and Logout. In "z_ta" the underscore matches any one character, as in SQL LIKE,
    // and finds "zeta".
    const Case cases[] = {
        {"", "2026-03-29T09:30:00+0000", "", {"A", "B", "C"}},
        {"2026-03-29T08:30:00+0000", "2026-03-29T09:30:00+0000", "", {"B", "C"}},
        {"", "2026-03-29T08:59:59+0000", "", {"A"}},
        {"2026-03-29T00:00:00+0000", "", "", {}},
        {"", "2027-01-01T00:00:00+0000", "system user", {"B"}},
        {"", "2027-01-01T00:00:00+0000", "LOG", {"A", "B"}},
        {"", "2027-01-01T00:00:00+0000", "z_ta", {"A"}},
    };
    for (const auto& c : cases) {
        at::AuditTrailFilters filters;
        filters.set_datafrom(c.from);
        filters.set_datato(c.to);
        filters.set_searchtext(c.search);
        filters.set_sortbydate(true);
        filters.set_ascsort(true);
        EXPECT_EQ(find(filters), c.expected) << c.from << " " << c.to << " " << c.search;
    }

    at::AuditTrailFilters sorted;
    sorted.set_datato("2027-01-01T00:00:00+0000");
    sorted.set_sortbydate(true);  // the earlier flag wins over the comment
    sorted.set_sortbycomment(true);
    // By date descending, since ascsort is not set. Sorting by comment would have given A, C, B.
    EXPECT_EQ(find(sorted), (std::vector<std::string>{"C", "B", "A"}));
    sorted.set_sortbydate(false);
    sorted.set_ascsort(true);
    // With the date flag off, the comment decides: alpha, mid, zeta.
    EXPECT_EQ(find(sorted), (std::vector<std::string>{"B", "C", "A"}));
    sorted.set_sortbyid(true);
    sorted.set_ascsort(false);
    // The comment flag is still set, but the id flag wins: numbers 3, 2, 1, where comments
    // descending would give A, C, B.
    EXPECT_EQ(find(sorted), (std::vector<std::string>{"C", "B", "A"}));

    at::AuditTrailFilters byUser;  // by the joined full name: "" before "Zoe", no version last
    byUser.set_datato("2027-01-01T00:00:00+0000");
    byUser.set_sortbyuser(true);
    byUser.set_ascsort(true);
    EXPECT_EQ(find(byUser), (std::vector<std::string>{"B", "A", "C"}));
}

// On a session whose zone is not UTC, in a process whose zone is not either, a time an older
// release stored without an offset is UTC: it stays on its own day, sorts by that instant, and a
// text that names no instant is in no window, while a bound that names none is refused.
TEST_F(AuditTrailService, TimesWithoutAnOffsetAreUtcWhateverTheZones) {
    insertRow("E", 1, "2026-03-29T23:00:00+0000", "Login", "on the 29th");
    insertRow("N", 2, "2026-03-29T23:30:00", "Login", "on the 29th, older release");
    insertRow("L", 3, "2026-03-30T00:30:00", "Login", "on the 30th, older release");
    insertRow("J", 4, "2026-03-29T23:45:00 junk", "Login", "no instant");
    const char* processZone = std::getenv("TZ");
    // A copy is needed because setenv may invalidate the text getenv points to. processZone itself
    // is used later just to tell whether TZ was set.
    const std::string zoneBefore = processZone ? processZone : "";
    ::setenv("PGTZ", "America/New_York", 1);
    ::setenv("TZ", "America/New_York", 1);
    ::tzset();
    // libpq reads PGTZ when it connects, so the layer has to be opened while the variable is set;
    // its session keeps the zone after the variable is gone.
    auto zoned = newLayer("AuditTrailZoned");
    {
        // The layer's own session cannot be asked from here, so a second connection opened under
        // the same variable shows that the zone took effect. Without this check the test could
        // pass on a UTC session. The block ends the probe and its query before TearDown removes
        // the connection.
        QSqlDatabase probe = QSqlDatabase::cloneDatabase(db, "AuditTrailZoneProbe");
        connections.push_back("AuditTrailZoneProbe");
        ASSERT_TRUE(probe.open());
        QSqlQuery shown(probe);
        ASSERT_TRUE(shown.exec("SHOW TimeZone") && shown.next());
        EXPECT_EQ(shown.value(0).toString(), "America/New_York");
    }
    ::unsetenv("PGTZ");
    // Calls the layer directly because the host serves a different one, whose connection was
    // opened before the zone was set. The success flag is returned as well, for the bounds that
    // are refused.
    const auto listed = [&zoned](const char* from, const char* to, bool ascending) {
        at::AuditTrailFilters filters;
        filters.set_datafrom(from);
        filters.set_datato(to);
        filters.set_sortbydate(true);
        filters.set_ascsort(ascending);
        at::UniqueAuditTrailListResponse reply;
        zoned->GetFilterAuditTrails(filters, &reply);
        std::vector<std::string> ids;
        for (const auto& u : reply.uniqueaudittrail()) ids.push_back(u.uuid());
        return std::make_pair(reply.status().successfull(), ids);
    };
    using Ids = std::vector<std::string>;
    // N has no offset and counts as 23:30 UTC, inside this day. Read as New York time, four hours
    // behind UTC here, it would be 03:30 on the next day and drop out.
    EXPECT_EQ(listed("2026-03-29T00:00:00+0000", "2026-03-29T23:59:59+0000", true), std::make_pair(true, Ids{"E", "N"}));
    // The same kind of window with an offset: 20:00 at -04:00 is midnight UTC, so the window
    // covers the 30th in UTC and holds L alone.
    EXPECT_EQ(listed("2026-03-29T20:00:00-04:00", "2026-03-30T19:59:59-04:00", true), std::make_pair(true, Ids{"L"}));
    // J is in no window, not even one with an open lower bound.
    EXPECT_EQ(listed("", "2027-01-01T00:00:00Z", false), std::make_pair(true, Ids{"L", "N", "E"}));
    EXPECT_EQ(listed("yesterday", "2027-01-01T00:00:00Z", true).first, false);
    // An offset followed by Z names two zones, so the bound is refused like a word that is no
    // time.
    EXPECT_EQ(listed("", "2027-01-01T00:00:00+01:00Z", true).first, false);
    // The zone belongs to the process, so it is put back for the tests that run after this one.
    if (processZone) ::setenv("TZ", zoneBefore.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
}

// Rows whose times no reader takes (a fraction longer than the database's own reader takes, a
// day the calendar lacks) stop no list: every range lists the sound rows and each such row reads
// on its own; a bound of such a length is refused as one that names no instant.
TEST_F(AuditTrailService, ATimeOfAnyLengthStopsNoList) {
    // 150 digits of fraction are all zero, so the time they name is plain; its length alone is
    // what makes it unreadable.
    const QString zeros(150, QLatin1Char('0'));
    insertRow("S", 1, "2026-01-04T01:00:00Z", "Login", "sound");
    insertRow("F", 2, "2026-01-04T01:00:01." + zeros, "Login", "long fraction");
    insertRow("G", 3, "2026-01-04T01:00:02." + zeros + zeros + "+01:00", "Login", "longer fraction");
    insertRow("D", 4, "2026-02-30T01:00:04Z", "Login", "no such day");
    // Like find, but it returns the success flag and does not expect it, since one call below has
    // to be refused.
    const auto listed = [this](const std::string& from, const std::string& to) {
        at::AuditTrailFilters filters;
        filters.set_datafrom(from);
        filters.set_datato(to);
        filters.set_sortbyid(true);
        filters.set_ascsort(true);
        ::grpc::ClientContext context;
        at::UniqueAuditTrailListResponse reply;
        EXPECT_TRUE(stub->GetFilterAuditTrails(&context, filters, &reply).ok());
        std::vector<std::string> ids;
        for (const auto& u : reply.uniqueaudittrail()) ids.push_back(u.uuid());
        return std::make_pair(reply.status().successfull(), ids);
    };
    using Ids = std::vector<std::string>;
    // F and D would show up here if their texts were compared as they stand. In PostgreSQL a
    // failed conversion ends the whole query, so one such row reaching it would cost the sound row
    // as well.
    EXPECT_EQ(listed("2026-01-04T00:00:00Z", "2026-01-04T23:59:59Z"), std::make_pair(true, Ids{"S"}));
    EXPECT_EQ(listed("", "2027-01-01T00:00:00Z"), std::make_pair(true, Ids{"S"}));
    EXPECT_EQ(listed("2026-01-04T00:00:00." + zeros.toStdString() + "Z", "").first, false);
    // Reading by id involves no comparison of times, so these rows remain reachable although no
    // range lists them.
    for (const char* id : {"F", "G", "D"}) EXPECT_TRUE(read(id).status().successfull()) << id;
}

// Rows stored out of their numbers' order: without a flag the list is the order of logging,
// and entries of equal keys follow their numbers in the sort's direction.
TEST_F(AuditTrailService, EntriesOfEqualKeysFollowTheirNumbers) {
    // In UTC: N2 and N5 at 09:00, N1, N4 and N6 at 10:00, N3 at 11:00.
    const std::pair<int, const char*> rows[] = {{4, "2026-03-29T10:00:00+0000"}, {1, "2026-03-29T12:00:00+0200"},
                                                {6, "2026-03-29T10:00:00+0000"}, {2, "2026-03-29T09:00:00+0000"},
                                                {5, "2026-03-29T11:00:00+0200"}, {3, "2026-03-29T11:00:00+0000"}};
    // Inserted in the order 4, 1, 6, 2, 5, 3, so a list that merely followed the table's order
    // would not match any expectation below.
    for (const auto& [number, ts] : rows) insertRow(QString("N%1").arg(number), number, ts, "Login", "same");
    struct Case {
        const char* name;
        // The setter of the sort flag to switch on; null leaves all flags off.
        void (at::AuditTrailFilters::*flag)(bool);
        bool ascending;
        std::vector<std::string> expected;
    };
    // Without a flag the list ascends although ascending is false, so the direction applies just
    // to a chosen sort. Descending by date also turns equal times round: N6, N4, N1 at 10:00, then
    // N5, N2 at 09:00. With the same comment everywhere, the numbers alone decide.
    const Case cases[] = {
        {"no flag", nullptr, false, {"N1", "N2", "N3", "N4", "N5", "N6"}},
        {"date ascending", &at::AuditTrailFilters::set_sortbydate, true, {"N2", "N5", "N1", "N4", "N6", "N3"}},
        {"date descending", &at::AuditTrailFilters::set_sortbydate, false, {"N3", "N6", "N4", "N1", "N5", "N2"}},
        {"one comment", &at::AuditTrailFilters::set_sortbycomment, false, {"N6", "N5", "N4", "N3", "N2", "N1"}},
    };
    for (const auto& c : cases) {
        at::AuditTrailFilters filters;
        filters.set_datato("2027-01-01T00:00:00+0000");
        if (c.flag) (filters.*c.flag)(true);
        filters.set_ascsort(c.ascending);
        EXPECT_EQ(find(filters), c.expected) << c.name;
    }
}

}  // namespace

// On the way in, log_id may carry a UUID the client chose, which becomes the id of the row; on the
// way out it holds the running number. Sending the entry again under the same id therefore
// succeeds without a second row, so a client can repeat a call whose answer it did not get.
TEST_F(AuditTrailService, AnEntrySentAgainUnderItsIdIsStoredOnceWithItsOwnTime) {
    const std::string id = QUuid::createUuid().toString().toStdString();
    at::AuditTrail sent = entry(at::kUserLogin);
    sent.set_log_id(id);
    sent.set_ts_at("2027-01-05T02:10:00+0100");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(log(sent).successfull());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_audit_trail"), "1");
    const auto stored = read(id).audittrail();
    // The time comes back with the offset it was sent with, not converted to UTC.
    EXPECT_EQ(stored.ts_at(), "2027-01-05T02:10:00+0100");
    EXPECT_EQ(stored.log_id(), "1");
    // Without a readable time the entry takes the time of its insert; the next one its own number.
    at::AuditTrail other = entry(at::kUserLogout);
    // Sent without braces this time; the row is still stored under the braced form, which is why
    // the id is rebuilt through QUuid before it is read.
    other.set_log_id(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString());
    other.set_ts_at("yesterday");
    ASSERT_TRUE(log(other).successfull());
    const auto next = read(QUuid::fromString(QString::fromStdString(other.log_id())).toString().toStdString());
    // The entry sent three times took one number, so this one is 2.
    EXPECT_EQ(next.audittrail().log_id(), "2");
    EXPECT_NE(next.audittrail().ts_at(), "yesterday");
    EXPECT_FALSE(next.audittrail().ts_at().empty());
}
