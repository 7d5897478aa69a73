// The measurement results service over a real loopback channel, on a store of its own.
#include "EntityTables.h"
#include "UnaryCall.h"
#include "dbschema/LookupIndexes.h"
#include "grpcserver/GrpcHost.h"
#include "measurementresults/VexMeasurementResultsServiceImpl.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <map>
#include <numeric>
#include <cstdlib>
#include <random>
#include <set>

using korvane::dblayer::DbMeasurementResultsManagement;
using korvane::entitytest::runSql;
using korvane::vex::measurementresults::MeasurementResultsManager;
namespace mpb = proto::korvane::ds::measurement;
using Stub = grpc::korvane::vex::measurementresults::MeasurementResultsService::Stub;

namespace {

// Qt keeps connections in a table by name. SetUp clones the suite's connection under this name for
// the service, and TearDown has to remove it so that the next case can register the same name
// again.
const char* const CONNECTION = "MeasurementResultsService";
// The ids are written with their braces, 38 characters in all, the form the service gives out for
// its own items. Tests that want the bare 36 characters cut them out with substr(1, 36).
const std::string U1 = "{11111111-1111-4111-8111-111111111111}";
const std::string U2 = "{22222222-2222-4222-8222-222222222222}";
const std::string U3 = "{33333333-3333-4333-8333-333333333333}";

// The database is made once for the suite. Each case gets emptied result tables, a database
// connection of its own for the service, and a fresh server and client, so requests pass through
// real serialization and the handlers down to SQL.
class MeasurementResultsService : public korvane::entitytest::EntityDb {
protected:
    // Runs once, so the indexes and the function made here outlive the single cases. The function
    // does nothing by itself: only a trigger bound to it makes a delete fail, and a case that
    // wants that creates the trigger.
    static void SetUpTestSuite() {
        createDatabase("measurement_results_service");
        QSqlDatabase indexed = pg->database();
        ASSERT_TRUE(korvane::tessaro::dblayer::ensureLookupIndexes(indexed));  // as korvane-ledgerd makes them
        // A version row of user "locked" refuses to be deleted (while a case installs the trigger).
        ASSERT_EQ(runSql(pg->database(), "CREATE FUNCTION refuse_locked() RETURNS trigger AS $$ BEGIN IF OLD.username "
                                         "= 'locked' THEN RAISE EXCEPTION 'locked version'; END IF; RETURN OLD; END "
                                         "$$ LANGUAGE plpgsql"),
                  "");
    }
    // Builds the chain from the bottom up: connection, database layer, manager, host with the
    // service, then the client stub. A fatal assertion here skips the test body, but gtest still
    // runs TearDown, which therefore has to cope with a chain that is only half built.
    void SetUp() override {
        EntityDb::SetUp();
        for (const char* table : {"t_MeasurementResults_version", "t_MeasurementResults", "t_CalibrationResults_version",
                                  "t_CalibrationResults"})
            ASSERT_EQ(runSql(db, QString("DELETE FROM ") + table), "");
        // cloneDatabase copies the settings but not the open state, so the clone must be opened by
        // itself. The fixture's own db stays free for the checks and edits the tests make directly
        // in SQL.
        auto connection = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(db, CONNECTION));
        ASSERT_TRUE(connection->open());
        auto layer = std::make_shared<DbMeasurementResultsManagement>(std::move(connection));
        // Only the measurement layer is supplied; the other three arguments are null. The
        // calibration test at the end relies on this setup, expecting each of its calls to be
        // answered as unavailable.
        manager = std::make_shared<MeasurementResultsManager>(layer, nullptr, nullptr, nullptr);
        host = std::make_shared<korvane::grpcserver::GrpcHost>(korvane::grpcserver::GrpcHostSettings{"Results test"});
        host->addService(std::make_shared<VexMeasurementResultsServiceImpl>(manager, false));
        // The host must be up before its address is read for the channel below.
        ASSERT_TRUE(host->initialize());
        stub = grpc::korvane::vex::measurementresults::MeasurementResultsService::NewStub(
            ::grpc::CreateChannel(host->address(), ::grpc::InsecureChannelCredentials()));
    }
    // Each case leaves no row and no trigger behind, whatever it stopped at.
    void TearDown() override {
        // The order matters: the server stops first so that no call is running, then the fixture
        // lets go of the manager, and only then is the connection name removed, since Qt wants no
        // user of a connection left at that point. The host is null if SetUp stopped before
        // creating it.
        if (host) host->uninitialize();
        manager.reset();
        QSqlDatabase::removeDatabase(CONNECTION);
        // This has to come before the deletes: with the trigger still in place a version row of
        // "locked" would refuse to go and would be left for the next case. IF EXISTS covers the
        // cases that never create it. EXPECT rather than ASSERT lets the later steps run even if
        // one fails.
        EXPECT_EQ(runSql(db, "DROP TRIGGER IF EXISTS refuse_locked ON t_MeasurementResults_version"), "");
        for (const char* table : {"t_MeasurementResults_version", "t_MeasurementResults", "t_CalibrationResults_version",
                                  "t_CalibrationResults"})
            EXPECT_EQ(runSql(db, QString("DELETE FROM ") + table), "");
    }

    // Request and Response are deduced from the stub's member pointer, so a test names only the
    // method and passes the message. The request type must match exactly, as it is deduced from
    // both arguments.
    template <typename Request, typename Response>
    Response call(::grpc::Status (Stub::*rpc)(::grpc::ClientContext*, const Request&, Response*),
                  const Request& request) {
        return korvane::testsupport::unaryCall(*stub, rpc, request);
    }
    // Builds a result as a client would send it for the first time: it has a creator and one
    // measured value of 7.01, but no item id, no editor and no log session. Tests set those where
    // they matter.
    static mpb::MeasurementResults result(const std::string& user, const std::string& method,
                                          const std::string& sample, const std::string& creator) {
        mpb::MeasurementResults m;
        m.set_username(user);
        m.set_methodname(method);
        m.set_sample_id(sample);
        m.set_comment("comment of " + user);
        m.mutable_header()->set_createdbyuseruuid(creator);
        m.add_result()->set_measuredvalue("7.01");
        return m;
    }
    // The check is an EXPECT because gtest's fatal assertions can't be used in a function that
    // returns a value. After a failure the caller goes on with whatever the response holds.
    mpb::MeasurementResultsResponse add(const mpb::MeasurementResults& m) {
        mpb::AddMeasurementResults request;
        *request.mutable_measurementresults() = m;
        auto response = call(&Stub::AddNewMeasurementResult, request);
        EXPECT_TRUE(response.status().successfull()) << response.status().DebugString();
        return response;
    }
    // Returns the whole response without checking it, since some tests ask for items they expect
    // to be gone.
    mpb::MeasurementResultsResponse get(const std::string& id) {
        proto::korvane::ds::common::UniqueID request;
        request.set_uuid(id);
        return call(&Stub::GetASpecificMeasurementResult, request);
    }
    // Writes the edit time straight into the table, past the service, so that a test can choose
    // the instant, the offset and even a malformed text. It takes the version's id, not the
    // item's. A failed ASSERT leaves only this helper, not the test that called it.
    void setEditedAt(const std::string& versionId, const std::string& at) {
        ASSERT_EQ(runSql(db, QString("UPDATE t_MeasurementResults_version SET edited_at_ts = '%1' WHERE "
                                     "MeasurementResults_version_id = '%2'")
                                 .arg(QString::fromStdString(at), QString::fromStdString(versionId))),
                  "");
    }

    std::shared_ptr<MeasurementResultsManager> manager;
    std::shared_ptr<korvane::grpcserver::GrpcHost> host;
    std::unique_ptr<Stub> stub;
};

TEST_F(MeasurementResultsService, AddGetAndTwoUpdatesKeepTheCreationAndNameEachEditor) {
    const auto added = add(result("ada", "pH", "s1", U1));
    const auto& header = added.measurementresults().header();
    EXPECT_EQ(header.version(), "1");
    // The first version is its own creation, so both times are equal, and the creator stands in as
    // editor because the request names none.
    EXPECT_EQ(header.createdatts(), header.editedatts());
    EXPECT_EQ(header.editedbyuseruuid(), U1);
    // 36 characters of UUID and two braces.
    ASSERT_EQ(header.itemuuid().size(), 38u);
    EXPECT_EQ(scalar(QString("SELECT current_version_id FROM t_MeasurementResults")).toStdString(),
              header.itemversionuuid());

    // The editor is the header's editor; its creator only when no editor is named.
    auto first = result("bob", "Cond", "s2", U3);
    // The first update sends the id without braces, the second one with them; both must reach the
    // same item.
    first.mutable_header()->set_itemuuid(header.itemuuid().substr(1, 36));
    first.mutable_header()->set_editedbyuseruuid(U2);
    // No editor is set here, so U3, the creator named in the request, is recorded as editor of
    // version 3. It must not replace the stored creator, which stays U1 through both updates.
    auto second = result("cy", "Cond", "s3", U3);
    second.mutable_header()->set_itemuuid(header.itemuuid());
    struct Step {
        mpb::MeasurementResults request;
        const char* version;
        std::string editor;
    };
    for (const Step& step : {Step{first, "2", U2}, Step{second, "3", U3}}) {
        const auto updated = call(&Stub::UpdateMeasurementResult, step.request);
        ASSERT_TRUE(updated.status().successfull()) << updated.status().DebugString();
        EXPECT_EQ(updated.measurementresults().header().version(), step.version);
        EXPECT_EQ(updated.measurementresults().header().editedbyuseruuid(), step.editor);
        EXPECT_EQ(updated.measurementresults().header().createdbyuseruuid(), U1);
        EXPECT_EQ(updated.measurementresults().header().createdatts(), header.createdatts());
    }
    // Reads the table itself to show that an update adds a version row and leaves the earlier ones
    // with their own editors.
    EXPECT_EQ(scalar("SELECT string_agg(version || ':' || edited_by_user_uuid, ',' ORDER BY version) FROM "
                     "t_MeasurementResults_version")
                  .toStdString(),
              "1:" + U1 + ",2:" + U2 + ",3:" + U3);

    // A get has to return the content of the newest version together with the creation data of the
    // first.
    const auto stored = get(header.itemuuid());
    ASSERT_TRUE(stored.status().successfull());
    EXPECT_EQ(stored.measurementresults().username(), "cy");
    EXPECT_EQ(stored.measurementresults().comment(), "comment of cy");
    EXPECT_EQ(stored.measurementresults().result(0).measuredvalue(), "7.01");
    EXPECT_EQ(stored.measurementresults().header().version(), "3");
    EXPECT_EQ(stored.measurementresults().header().createdbyuseruuid(), U1);
    EXPECT_EQ(stored.measurementresults().header().createdatts(), header.createdatts());

    // An update of an item that is not stored writes nothing.
    auto stray = result("x", "y", "z", U1);
    // U2 serves as a well-formed id that no stored item has. The row count below stays at the
    // three versions already written, so the refusal left no orphaned version behind.
    stray.mutable_header()->set_itemuuid(U2);
    const auto refused = call(&Stub::UpdateMeasurementResult, stray);
    EXPECT_FALSE(refused.status().successfull());
    EXPECT_EQ(refused.status().error().text(), "Db: Unknown Error. (Error while fetching Measurement result)");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_MeasurementResults_version"), "3");
}

// A logger run's result sent again (its first reply lost) is the one stored; another run's and a
// result without a run are stored each time.
TEST_F(MeasurementResultsService, ALogSessionHasOneResultHoweverOftenItIsSent) {
    auto run = result("ada", "Data Logger", "LG1", U1);
    run.set_measurementlogsessionuuid(U2);
    const auto first = add(run);
    // The repeat differs in its value on purpose. Getting 7.01 back with version 1, not 7.55,
    // shows that the stored result is returned and neither overwritten nor given a new version.
    run.mutable_result(0)->set_measuredvalue("7.55");
    const auto again = add(run);
    EXPECT_EQ(again.measurementresults().header().itemuuid(), first.measurementresults().header().itemuuid());
    EXPECT_EQ(again.measurementresults().header().version(), "1");
    EXPECT_EQ(again.measurementresults().result(0).measuredvalue(), "7.01");
    EXPECT_EQ(again.measurementresults().measurementlogsessionuuid(), U2);

    // Same content under another session id: the session alone decides whether a result counts as
    // a repeat.
    auto other = run;
    other.set_measurementlogsessionuuid(U3);
    EXPECT_NE(add(other).measurementresults().header().itemuuid(), first.measurementresults().header().itemuuid());
    const auto plain = result("ada", "pH", "s1", U1);
    EXPECT_NE(add(plain).measurementresults().header().itemuuid(), add(plain).measurementresults().header().itemuuid());
    // One for session U2, one for U3 and two for the identical results without a session make
    // four.
    EXPECT_EQ(scalar(QString("SELECT count(*) FROM t_MeasurementResults")).toInt(), 4);
}

TEST_F(MeasurementResultsService, ADeleteIsWholeOrRolledBack) {
    ASSERT_EQ(runSql(db, "CREATE TRIGGER refuse_locked BEFORE DELETE ON t_MeasurementResults_version "
                         "FOR EACH ROW EXECUTE FUNCTION refuse_locked()"),
              "");
    // The item gets two versions, the first by "locked" and the second by "fine", so deleting it
    // meets one row that may go and one that raises. With the single version of the other item
    // there are three version rows.
    const std::string kept = add(result("locked", "pH", "s", U1)).measurementresults().header().itemuuid();
    auto update = result("fine", "pH", "s", U1);
    update.mutable_header()->set_itemuuid(kept);
    ASSERT_TRUE(call(&Stub::UpdateMeasurementResult, update).status().successfull());
    const std::string gone = add(result("ada", "pH", "s", U1)).measurementresults().header().itemuuid();

    proto::korvane::ds::common::UniqueID id;
    id.set_uuid(kept);
    const auto refused = call(&Stub::DeleteMeasurementResult, id);
    EXPECT_FALSE(refused.successfull());
    EXPECT_EQ(refused.error().text(), "Db: Statement Error. (Transaction failed: Rollback.)");
    // Still three: even if the row of "fine" had been deleted before the trigger raised, the
    // rollback must bring it back. The get below shows that the item row survived as well.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_MeasurementResults_version"), "3");
    EXPECT_TRUE(get(kept).status().successfull());

    // The trigger is still installed but lets rows of other users pass, so this delete goes
    // through and only the refused item remains.
    id.set_uuid(gone);
    EXPECT_TRUE(call(&Stub::DeleteMeasurementResult, id).successfull());
    EXPECT_FALSE(get(gone).status().successfull());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_MeasurementResults"), "1");
}

TEST_F(MeasurementResultsService, TheFilterComparesInstantsSearchesAndSortsByTheFirstFlag) {
    // Stored under two offsets, across the change to summer time of 2024-03-31.
    struct Row {
        const char* user;
        const char* method;
        const char* sample;
        const char* at;  // instant in UTC in the comment
    };
    // Local times and instants disagree on purpose. Compared as text, D (02:50) would come before
    // C (03:10), but in UTC C is 01:10 and D is 02:50, so a sort by instant gives A, B, C, D.
    const std::map<char, Row> rows{{'A', {"ada", "pH_1", "a1", "2024-03-30T23:30:00+0000"}},   // 03-30 23:30
                                   {'B', {"bob", "pHx1", "b1", "2024-03-31T01:30:00+0100"}},   // 03-31 00:30
                                   {'C', {"cy", "Cond", "c1", "2024-03-31T03:10:00+0200"}},    // 03-31 01:10
                                   {'D', {"dee", "Cond", "d1", "2024-03-31T02:50:00+0000"}}};  // 03-31 02:50
    // Maps each item id back to its letter, so that a reply can be compared as a short string such
    // as "DCBA".
    std::map<std::string, char> names;
    for (const auto& [name, row] : rows) {
        const auto added = add(result(row.user, row.method, row.sample, U1));
        setEditedAt(added.measurementresults().header().itemversionuuid(), row.at);
        names[added.measurementresults().header().itemuuid()] = name;
    }
    // The device table is not emptied between cases and another test inserts the same device, so
    // an existing row must not count as an error.
    ASSERT_EQ(runSql(db, "INSERT INTO t_Known_devices (known_devices_id, serial_number) VALUES ('dev-1', 'SN-77') "
                         "ON CONFLICT DO NOTHING"),
              "");
    // The calibration is written in SQL as an item row pointing to its version row 'v1' and to the
    // device, which carries the serial number the last case searches for. Its edit time is 01:00
    // UTC on 03-31, inside the wide window.
    ASSERT_EQ(runSql(db, "INSERT INTO t_CalibrationResults (id, current_version_id, relationship_with_known_device) "
                         "VALUES ('{cccccccc-0000-4000-8000-000000000001}', 'v1', 'dev-1')"),
              "");
    ASSERT_EQ(runSql(db, "INSERT INTO t_CalibrationResults_version (id, edited_at_ts, username) VALUES ('v1', "
                         "'2024-03-31T02:00:00+0100', 'eve')"),
              "");

    struct Case {
        const char* name;
        mpb::ResultFilters filters;
        std::string expected;  // the rows in order; "K" the calibration
        bool success = true;
    };
    const auto filters = [](const char* from, const char* to) {
        mpb::ResultFilters f;
        f.set_datafrom(from);
        f.set_datato(to);
        return f;
    };
    // A window wide enough for every row, for the cases that test something other than the dates.
    const auto all = [&] { return filters("2024-03-29T00:00:00+0000", "2024-04-02T00:00:00+0000"); };
    std::vector<Case> cases;
    auto byDate = all();
    byDate.set_sortbydate(true);
    byDate.set_ascsort(true);
    cases.push_back({"date ascending", byDate, "ABCD"});
    // The case above holds its own copy of the filter, so changing byDate from here on does not
    // affect it.
    byDate.set_ascsort(false);
    byDate.set_sortbyusername(true);  // the date comes first
    cases.push_back({"date descending before user", byDate, "DCBA"});
    // From 00:00 to 02:00 UTC only B (00:30) and C (01:10) match. A text comparison would lose C,
    // which is stored as 03:10 with its offset of two hours.
    auto utcWindow = filters("2024-03-31T00:00:00+0000", "2024-03-31T02:00:00+0000");
    utcWindow.set_sortbydate(true);
    utcWindow.set_ascsort(true);
    cases.push_back({"window in UTC", utcWindow, "BC"});
    // An empty start sets no lower bound. B, stored as 01:30 at +0100, is 00:30 UTC and so still
    // falls before the end at 01:00.
    auto openStart = filters("", "2024-03-31T01:00:00+0000");
    openStart.set_sortbydate(true);
    openStart.set_ascsort(true);
    cases.push_back({"open start", openStart, "AB"});
    // The two bounds are not alike: an empty end matches nothing, yet the call still succeeds.
    cases.push_back({"empty end", filters("2024-03-29T00:00:00+0000", ""), ""});
    auto wildcard = all();
    // The search text goes into the pattern unescaped, so "_" stands for any one character and
    // "pH_1" finds "pHx1" as well as itself.
    wildcard.set_searchtext("pH_1");
    wildcard.set_sortbyusername(true);
    wildcard.set_ascsort(true);
    cases.push_back({"underscore is a wildcard", wildcard, "AB"});
    auto caseSensitive = all();
    caseSensitive.set_searchtext("ph");
    cases.push_back({"search is case-sensitive", caseSensitive, ""});
    auto bySample = all();
    // Sorting results by serial number fails, as the next case shows. That this one succeeds
    // proves that the sample id flag was taken and the serial number flag ignored. Without the
    // ascending flag the order is descending.
    bySample.set_sortbysampleid(true);
    bySample.set_sortbyserialno(true);
    cases.push_back({"sample id before serial number", bySample, "DCBA"});
    auto bySerial = all();
    bySerial.set_sortbyserialno(true);
    cases.push_back({"serial number of results", bySerial, "", false});
    auto calibrations = all();
    // A data type other than 0 lists calibrations instead of results. "SN-7" is only part of the
    // stored "SN-77", so the search also matches inside a serial number.
    calibrations.set_datatype(2);
    calibrations.set_searchtext("SN-7");
    cases.push_back({"calibrations by serial number", calibrations, "K"});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reply = call(&Stub::GetFilterMeasurementResult, c.filters);
        EXPECT_EQ(reply.status().successfull(), c.success) << reply.status().DebugString();
        if (!c.success) { EXPECT_EQ(reply.status().error().enum_code(), proto::korvane::ds::status::kDbStatementError); }
        std::string order;
        for (const auto& row : reply.uniqueresult()) {
            EXPECT_EQ(row.iscal(), c.filters.datatype() != 0);
            // at() throws for an id this test did not store, so a foreign row can't slip through
            // unnoticed.
            order += row.iscal() ? 'K' : names.at(row.uuid());
        }
        // The order is compared only if the filter asked for one or if at most one row is
        // expected. The failing case is included: its expected text is empty, so the error must
        // come without rows.
        if (c.filters.sortbydate() || c.filters.sortbyusername() || c.filters.sortbysampleid() || c.expected.size() < 2) {
            EXPECT_EQ(order, c.expected);
        }
    }
}

// The history's day filter on a session and in a process whose zone is New York: a time an older
// release stored without an offset is UTC and stays on its day; a text that names no instant is
// in no window and fails no filter; a bound that names none is refused.
TEST_F(MeasurementResultsService, ATimeWithoutAnOffsetStaysOnItsUtcDayWhateverTheZones) {
    std::map<std::string, char> names;
    // O and N lie half an hour either side of midnight UTC and carry no offset, Z names UTC
    // itself, and J has text after the time so that it names no instant.
    for (const auto& [name, at] : {std::pair{'O', "2024-03-30T23:30:00"}, std::pair{'N', "2024-03-31T00:30:00"},
                                   std::pair{'Z', "2024-03-30T22:00:00Z"}, std::pair{'J', "2024-03-30T23:40:00 junk"}}) {
        const auto added = add(result("ada", "pH", std::string(1, name), U1));
        setEditedAt(added.measurementresults().header().itemversionuuid(), at);
        names[added.measurementresults().header().itemuuid()] = name;
    }
    const char* processZone = std::getenv("TZ");
    // Copied before setenv below, which may invalidate what getenv returned. After that the
    // pointer is only tested for null, to tell an unset variable from an empty one.
    const std::string zoneBefore = processZone ? processZone : "";
    ::setenv("PGTZ", "America/New_York", 1);
    ::setenv("TZ", "America/New_York", 1);
    ::tzset();
    // libpq reads PGTZ when it connects and makes it the session's time zone, so the clone has to
    // be opened while the variable is set. The fixture's other connections were opened earlier and
    // keep their zone.
    auto zoned = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(db, "MeasurementResultsZoned"));
    // Kept in a variable instead of asserted at once, so that PGTZ is unset again even if opening
    // failed.
    const bool opened = zoned->open();
    ::unsetenv("PGTZ");
    ASSERT_TRUE(opened);
    {
        // Confirms that the session really is in New York, without which the checks below would
        // prove little. The block ends the query before the connection is handed over.
        QSqlQuery shown(*zoned);
        ASSERT_TRUE(shown.exec("SHOW TimeZone") && shown.next());
        EXPECT_EQ(shown.value(0).toString(), "America/New_York");
    }
    {
        // The layer takes over the connection, and the end of this block destroys both before the
        // connection name is removed.
        DbMeasurementResultsManagement layer(std::move(zoned));
        // Calls the database layer directly, not through the server, because the layer under test
        // is the one on the New York connection. Returns the success flag together with the
        // letters in date order.
        const auto listed = [&](const char* from, const char* to) {
            mpb::ResultFilters filters;
            filters.set_datafrom(from);
            filters.set_datato(to);
            filters.set_sortbydate(true);
            filters.set_ascsort(true);
            mpb::UniqueRsultsListResponse reply;
            layer.GetFilterMeasurementResult(filters, &reply);
            std::string order;
            for (const auto& row : reply.uniqueresult()) order += names.at(row.uuid());
            return std::make_pair(reply.status().successfull(), order);
        };
        // New York is four hours behind UTC on these days. Read in that zone, O's 23:30 would be
        // 03:30 UTC on the 31st and would move from this window to the next. J is missing from
        // each list without making the call fail.
        EXPECT_EQ(listed("2024-03-30T00:00:00+0000", "2024-03-30T23:59:59+0000"), std::make_pair(true, std::string("ZO")));
        EXPECT_EQ(listed("2024-03-31T00:00:00Z", "2024-03-31T23:59:59Z"), std::make_pair(true, std::string("N")));
        // The end bound is 04:00 UTC on April 1st, so the three rows that name an instant are
        // listed, while J stays out even with an open start.
        EXPECT_EQ(listed("", "2024-04-01T00:00:00-04:00"), std::make_pair(true, std::string("ZON")));
        EXPECT_FALSE(listed("2024-03-30", "2024-04-01T00:00:00Z").first);
    }
    QSqlDatabase::removeDatabase("MeasurementResultsZoned");
    // Puts the process back as it was, since later tests run in the same process. tzset makes the
    // C library read the variable again.
    if (processZone) ::setenv("TZ", zoneBefore.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
}

TEST_F(MeasurementResultsService, APageOfTheFilterCountsEveryMatchAndPagesNeitherOverlapNorSkip) {
    // Seven results of three users at seven times; "x" marks the samples the search finds.
    const std::vector<std::pair<std::string, std::string>> stored{{"ada", "x0"}, {"bob", "y1"}, {"ada", "x2"},
                                                                  {"cy", "x3"},  {"bob", "x4"}, {"ada", "y5"},
                                                                  {"cy", "x6"}};
    // Item id to sample id; the samples are unique, so they identify the rows in the checks below.
    std::map<std::string, std::string> samples;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const auto added = add(result(stored[i].first, "pH", stored[i].second, U1));
        // One minute apart in the order of storing, which gives the date sort a single right
        // answer. The digit is appended after "10:0", so this holds for up to ten rows.
        setEditedAt(added.measurementresults().header().itemversionuuid(),
                    "2024-05-01T10:0" + std::to_string(i) + ":00+0000");
        samples[added.measurementresults().header().itemuuid()] = stored[i].second;
    }
    mpb::ResultFilters byDate;
    byDate.set_datato("2024-06-01T00:00:00+0000");
    byDate.set_sortbydate(true);
    byDate.set_ascsort(true);
    auto searched = byDate;
    searched.set_searchtext("x");
    struct Case {
        const char* name;
        mpb::ResultFilters filters;
        unsigned offset, limit;
        std::string expected;  // the samples in order
        unsigned total;
    };
    // The total counts the matches of the filter, not the rows of the page, and is right even past
    // the end, where no row is returned. A limit of 0 turns paging off, so the offset of 5 is
    // ignored. The search finds x0, x2, x3, x4 and x6, so offset 2 with limit 2 gives x3 and x4.
    const std::vector<Case> cases{
        {"first page", byDate, 0, 3, "x0 y1 x2", 7},
        {"last, short page", byDate, 6, 3, "x6", 7},
        {"page past the end", byDate, 9, 3, "", 7},
        {"no limit lists all", byDate, 5, 0, "x0 y1 x2 x3 x4 y5 x6", 7},
        {"page of a search", searched, 2, 2, "x3 x4", 5},
        {"search past its end", searched, 4, 2, "x6", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto filters = c.filters;
        filters.set_page_offset(c.offset);
        filters.set_page_limit(c.limit);
        const auto reply = call(&Stub::GetFilterMeasurementResult, filters);
        ASSERT_TRUE(reply.status().successfull()) << reply.status().DebugString();
        std::string order;
        for (const auto& row : reply.uniqueresult()) order += (order.empty() ? "" : " ") + samples.at(row.uuid());
        EXPECT_EQ(order, c.expected);
        EXPECT_EQ(reply.total_count(), c.total);
    }

    // Sorted by user alone, rows of one user tie: pages of two still show every row once.
    mpb::ResultFilters byUser;
    byUser.set_datato("2024-06-01T00:00:00+0000");
    byUser.set_sortbyusername(true);
    // A multiset keeps repeats: seven entries in it and seven distinct ones together mean that no
    // row was skipped and none came twice. Either check alone could miss a row that was lost while
    // another was repeated.
    std::multiset<std::string> seen;
    // Descending by user gives two of cy, two of bob and three of ada, so the pages at offsets 4
    // and 6 split ada's tied rows. They fit together only if ties are broken the same way in each
    // query.
    for (unsigned offset = 0; offset < 8; offset += 2) {
        auto page = byUser;
        page.set_page_offset(offset);
        page.set_page_limit(2);
        const auto reply = call(&Stub::GetFilterMeasurementResult, page);
        for (const auto& row : reply.uniqueresult()) seen.insert(samples.at(row.uuid()));
    }
    EXPECT_EQ(seen.size(), stored.size());
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), stored.size());

    // A failing page answers no count and no rows.
    auto bySerial = byDate;
    // The date flag would win over the serial number and let the call succeed, so it has to be
    // cleared to provoke the failure.
    bySerial.set_sortbydate(false);
    bySerial.set_sortbyserialno(true);
    bySerial.set_page_limit(3);
    const auto refused = call(&Stub::GetFilterMeasurementResult, bySerial);
    EXPECT_FALSE(refused.status().successfull());
    EXPECT_EQ(refused.total_count(), 0u);
    EXPECT_EQ(refused.uniqueresult_size(), 0);
}

// 250 results and 250 calibrations made in a shuffled order, three to a minute and under two
// offsets, and edited in the opposite order: without a flag the pages read newest creation (the
// time a row shows) first, and no page repeats or skips a row, also where rows of one minute (or
// of one method) straddle a page boundary.
TEST_F(MeasurementResultsService, PagesWithoutAFlagReadNewestCreationFirstAndTiesNeverRepeatOrSkip) {
    constexpr int kCount = 250;
    std::vector<int> positions(kCount);
    std::iota(positions.begin(), positions.end(), 0);
    // The fixed seed repeats the same shuffle from run to run. Shuffling keeps the order of
    // insertion from passing for a correct sort.
    std::shuffle(positions.begin(), positions.end(), std::mt19937(7));
    const QDateTime base(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC);
    std::map<std::string, QDateTime> createdAt;  // item id -> instant
    QStringList resultTimes, calibrations, calibrationVersions;
    // Writes the same instant in either of two forms: 08:00 UTC becomes 08:00:00+0000 or
    // 10:00:00+0200. Sorting the texts instead of the instants would therefore give a wrong order.
    const auto textOf = [](const QDateTime& at, bool summer) {
        return summer ? at.addSecs(7200).toString("yyyy-MM-ddTHH:mm:ss") + "+0200"
                      : at.toString("yyyy-MM-ddTHH:mm:ss") + "+0000";
    };
    for (int i = 0; i < kCount; ++i) {
        // Integer division puts positions 0, 1 and 2 in minute 0 and position 249 alone in minute
        // 83. Newest first, rows 200 to 202 then share minute 16, so the second page boundary cuts
        // through a tie.
        const QDateTime at = base.addSecs(60 * (positions[i] / 3));
        const QString created = textOf(at, i % 2);
        // Runs against the creation: position 0 is edited at minute 250 and position 249 at minute
        // 167. A list sorted by edit time would come out reversed and fail the check below.
        const QString edited = textOf(base.addSecs(60 * (kCount - positions[i] / 3)), i % 3 == 0);
        const auto added = add(result("ada", "pH", "s" + std::to_string(i), U1)).measurementresults().header();
        createdAt[added.itemuuid()] = at;
        resultTimes << QString("('%1', '%2')").arg(QString::fromStdString(added.itemuuid()), created);
        const QString calibration = QUuid::createUuid().toString();
        createdAt[calibration.toStdString()] = at;
        calibrations << QString("('%1', 'cv%2', 'dev-1', '%3')").arg(calibration).arg(i).arg(created);
        calibrationVersions << QString("('cv%1', '%2', 'eve', 'pH')").arg(i).arg(edited);
        setEditedAt(added.itemversionuuid(), edited.toStdString());
    }
    // The service sets the creation time itself when adding, so it is replaced here, in one
    // statement joined to a list of values instead of 250 single updates.
    ASSERT_EQ(runSql(db, "UPDATE t_MeasurementResults r SET created_at_ts = x.at FROM (VALUES " +
                             resultTimes.join(", ") + ") AS x(id, at) WHERE r.MeasurementResults_id = x.id"),
              "");
    ASSERT_EQ(runSql(db, "INSERT INTO t_Known_devices (known_devices_id, serial_number) VALUES ('dev-1', 'SN-77') "
                         "ON CONFLICT DO NOTHING"),
              "");
    ASSERT_EQ(runSql(db, "INSERT INTO t_CalibrationResults (id, current_version_id, relationship_with_known_device, "
                         "created_at_ts) VALUES " + calibrations.join(", ")),
              "");
    ASSERT_EQ(runSql(db, "INSERT INTO t_CalibrationResults_version (id, edited_at_ts, username, method_name) VALUES " +
                             calibrationVersions.join(", ")),
              "");

    for (const int dataType : {0, 1}) {
        for (const bool byMethod : {false, true}) {
            SCOPED_TRACE(std::string(dataType ? "calibrations" : "results") + (byMethod ? " by method" : ""));
            mpb::ResultFilters filters;
            filters.set_datato("2025-01-01T00:00:00+0000");
            filters.set_datatype(dataType);
            // With false no sort flag is set and the list's own order applies.
            filters.set_sortbymethodname(byMethod);  // one method: every row ties
            std::vector<std::string> listed;
            for (unsigned page = 0; page < 3; ++page) {
                filters.set_page_offset(100 * page);
                filters.set_page_limit(100);
                const auto reply = call(&Stub::GetFilterMeasurementResult, filters);
                ASSERT_TRUE(reply.status().successfull()) << reply.status().DebugString();
                EXPECT_EQ(reply.total_count(), static_cast<unsigned>(kCount));
                // 250 rows make two full pages and a last one of 50.
                EXPECT_EQ(reply.uniqueresult_size(), page < 2 ? 100 : 50);
                for (const auto& row : reply.uniqueresult()) listed.push_back(row.uuid());
            }
            EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()).size(), static_cast<std::size_t>(kCount));
            // By method each row ties, so only completeness can be checked, not the order of
            // creation.
            if (byMethod) continue;
            // Neighbours may be equal, as up to three rows share a minute; what must not happen is
            // a later creation after an earlier one.
            for (std::size_t i = 1; i < listed.size(); ++i)
                EXPECT_GE(createdAt.at(listed[i - 1]), createdAt.at(listed[i])) << "row " << i;
        }
    }
}

// Four results measured in turn; a comment is then added to the oldest but one. The list in its
// own order keeps to the measurement time it shows; the date sort and the date window follow
// the edit.
TEST_F(MeasurementResultsService, AnEditedOlderResultKeepsItsPlaceInTheListsOwnOrder) {
    // The second time is 12:01:48 in UTC, between its neighbours, though its text looks like the
    // latest of the four.
    const std::vector<std::string> measured{"2024-05-02T11:59:07+0000", "2024-05-02T14:01:48+0200",
                                            "2024-05-02T12:03:58+0000", "2024-05-02T12:10:41+0000"};
    std::map<std::string, std::string> times;  // item id -> measured
    std::string older;
    for (const std::string& at : measured) {
        const auto header = add(result("ada", "pH", "s", U1)).measurementresults().header();
        ASSERT_EQ(runSql(db, QString("UPDATE t_MeasurementResults SET created_at_ts = '%1' WHERE MeasurementResults_id = '%2'")
                                 .arg(QString::fromStdString(at), QString::fromStdString(header.itemuuid()))),
                  "");
        setEditedAt(header.itemversionuuid(), at);
        // Takes the eight characters of the clock time as written, so the second result is known
        // as "14:01:48" in the expected lists.
        times[header.itemuuid()] = at.substr(11, 8);
        if (older.empty() && at == measured[1]) older = header.itemuuid();
    }
    // Starts from the stored message, whose header carries the item id, and changes only the
    // comment, as a client editing a result would.
    auto comment = get(older).measurementresults();
    comment.set_comment("checked again");
    const auto edited = call(&Stub::UpdateMeasurementResult, comment);
    ASSERT_TRUE(edited.status().successfull()) << edited.status().DebugString();
    // The update made a new current version stamped with the real time. Moving it to 12:30 places
    // the edit after each of the four measurements and within the windows used below.
    setEditedAt(edited.measurementresults().header().itemversionuuid(), "2024-05-02T12:30:00+0000");

    mpb::ResultFilters own;
    own.set_datato("2024-05-03T00:00:00+0000");
    auto byDate = own;
    byDate.set_sortbydate(true);
    auto editedLate = own;
    editedLate.set_datafrom("2024-05-02T12:20:00+0000");
    const struct {
        const char* name;
        mpb::ResultFilters filters;
        std::string expected;
    } cases[] = {
        {"own order, newest measurement first", own, "12:10:41 12:03:58 14:01:48 11:59:07"},
        {"by date, newest edit first", byDate, "14:01:48 12:10:41 12:03:58 11:59:07"},
        {"window over the edit time", editedLate, "14:01:48"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const unsigned limit : {0u, 2u}) {  // the whole list and its pages of two
            std::string order;
            // With limit 0 the body runs once, for the whole list. With limit 2 it runs for
            // offsets 0 and 2, and the joined pages must read exactly like the whole list.
            for (unsigned offset = 0; offset < (limit ? 4u : 1u); offset += limit ? limit : 1u) {
                auto filters = c.filters;
                filters.set_page_limit(limit);
                filters.set_page_offset(offset);
                const auto reply = call(&Stub::GetFilterMeasurementResult, filters);
                ASSERT_TRUE(reply.status().successfull()) << reply.status().DebugString();
                for (const auto& row : reply.uniqueresult()) order += (order.empty() ? "" : " ") + times.at(row.uuid());
            }
            EXPECT_EQ(order, c.expected) << "limit " << limit;
        }
    }
}

TEST_F(MeasurementResultsService, EveryCalibrationCallWithoutCalibrationDataIsAnsweredUnavailable) {
    // Generic because the calls answer with different message types; each only needs to have a
    // status.
    const auto expectUnavailable = [](const auto& response) {
        EXPECT_FALSE(response.status().successfull());
        EXPECT_EQ(response.status().error().text(), "Calibration data not available");
        EXPECT_EQ(response.status().error().code(), 0);
        // An embedded message costs one byte for its tag and one for its length while it is
        // shorter than 128 bytes. A response exactly two bytes larger than its status therefore
        // carries no other field.
        EXPECT_EQ(response.ByteSizeLong(), response.status().ByteSizeLong() + 2) << response.DebugString();
    };
    const proto::korvane::ds::common::UniqueID id;
    const proto::korvane::ds::calibration::CalibrationResult result;
    const mpb::CalibrationResultFilters filters;
    expectUnavailable(call(&Stub::GetSensorCalibrationData, proto::korvane::ds::sensorsetting::SensorSettingsPayload()));
    // A braced list in a loop needs one common element type, so only calls with the same request
    // and response types can be grouped like this.
    for (auto rpc : {&Stub::FetchpHCalibrationList, &Stub::FetchO2CalibrationList, &Stub::FetchBODCalibrationList,
                     &Stub::FetchCondCalibrationList, &Stub::FetchTurbCalibrationList})
        expectUnavailable(call(rpc, id));
    expectUnavailable(call(&Stub::GetCalibrationUUIDFromSensorInternalId, id));
    expectUnavailable(call(&Stub::GetInitialHMKCalibrationData, id));
    for (auto rpc : {&Stub::UpdateO2CalibrationResult, &Stub::AddNewO2CalibrationResult,
                     &Stub::ResetToDefaultO2CalibrationResult})
        expectUnavailable(call(rpc, result));
    expectUnavailable(call(&Stub::ResetToDefaultBODCalibrationResult, result));
    for (auto rpc : {&Stub::GetpHSensorCalibrationFilterData, &Stub::GetO2SensorCalibrationFilterData,
                     &Stub::GetBODSensorCalibrationFilterData, &Stub::GetCondSensorCalibrationFilterData,
                     &Stub::GetTurbSensorCalibrationFilterData})
        expectUnavailable(call(rpc, filters));
}

TEST_F(MeasurementResultsService, ExportsWriteNothingAndAnswerFalse) {
    mpb::ResultsList request;
    request.mutable_resultsavepath()->set_path("/etc");
    // The entry's data is a protobuf Any, so the result has to be packed with its type name rather
    // than assigned.
    request.add_genericrequest()->mutable_data()->PackFrom(result("ada", "pH", "s", U1));
    // The exports answer with a bare status, so the flag is read from the reply itself. Each
    // format is refused even though the request holds a complete result.
    for (auto rpc : {&Stub::ExportReportPDF, &Stub::ExportReportCSV, &Stub::ExportReportJSON})
        EXPECT_FALSE(call(rpc, request).successfull());
}

}  // namespace
