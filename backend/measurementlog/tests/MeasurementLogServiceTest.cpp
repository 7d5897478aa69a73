// The measurement-log service over a real loopback channel, on a store of its own.
#include "EntityTables.h"
#include "grpcserver/GrpcHost.h"
#include "logging/Logger.h"
#include "measurementlog/MeasurementLogManagementServiceImpl.h"
#include "measurementlog/TimeOrderedUuid.h"

#include <QDateTime>
#include <QSqlQuery>

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>

#include <gtest/gtest.h>

#include <Poco/File.h>
#include <Poco/Message.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

using korvane::dblayer::DbMeasurementLogManagement;
using korvane::entitytest::EntityDb;
using korvane::entitytest::runSql;
namespace logpb = proto::korvane::ds::measurementlog;
using Stub = grpc::korvane::measurementlog::MeasurementLogManagement::Stub;

namespace {

// Name of the layer's own connection; TearDown removes it, so that the next SetUp can clone under
// it again.
const char* const CONNECTION = "MeasurementLogService";
const char* const USER = "92b29708-4434-4bf8-93cf-384e53858ab2";
const char* const METHOD = "dddddddd-0000-1000-d000-000000000000";

// Runs the layer, the host and the stub in one process, so a test can call through gRPC and also
// look at the tables through db. The helpers expect the transport to succeed and return the reply;
// apart from createSession they leave the reply's own status to the test. They use EXPECT because
// ASSERT does not compile in a function that returns a value.
class MeasurementLogService : public EntityDb {
protected:
    static void SetUpTestSuite() { createDatabase("measurement_log_service"); }
    void SetUp() override {
        EntityDb::SetUp();
        // The tests share one database, so rows of an earlier test are cleared here. Records name
        // their session and therefore go first.
        ASSERT_EQ(runSql(db, "DELETE FROM t_MeasurementLogRecord"), "");
        ASSERT_EQ(runSql(db, "DELETE FROM t_MeasurementLogSession"), "");
        // A clone under another name gives the layer a connection apart from the db that the tests
        // query directly.
        auto connection = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(db, CONNECTION));
        ASSERT_TRUE(connection->open());
        layer = std::make_shared<DbMeasurementLogManagement>(std::move(connection));
        host = std::make_shared<korvane::grpcserver::GrpcHost>(korvane::grpcserver::GrpcHostSettings{"Log test"});
        host->addService(std::make_shared<MeasurementLogManagementServiceImpl>(layer, true));
        ASSERT_TRUE(host->initialize());
        // The channel is made only after initialize has succeeded, since it needs the host's
        // address.
        stub = grpc::korvane::measurementlog::MeasurementLogManagement::NewStub(
            ::grpc::CreateChannel(host->address(), ::grpc::InsecureChannelCredentials()));
    }
    void TearDown() override {
        // The order matters: serving ends first, then this reference to the layer goes, and last
        // the connection name, which Qt wants free of QSqlDatabase copies when it is removed.
        host->uninitialize();
        layer.reset();
        QSqlDatabase::removeDatabase(CONNECTION);
    }

    std::string createSession(const std::string& status = {}, const std::string& user = "Ada") {
        logpb::MeasurementLogSession request;
        request.set_methodsettinguuid(METHOD);
        request.set_createdbyuseruuid(USER);
        request.set_status(status);
        request.mutable_data()->set_username(user);
        proto::korvane::ds::common::UniqueIDResponse reply;
        ::grpc::ClientContext context;
        // A ClientContext serves a single RPC, so each helper call makes its own.
        EXPECT_TRUE(stub->CreateLogSession(&context, request, &reply).ok());
        EXPECT_TRUE(reply.status().successfull()) << reply.status().DebugString();
        return reply.uuid();
    }
    // Appends a record with one value on channel A1. The reply is returned unchecked, so that
    // tests of refused appends can use this too.
    proto::korvane::ds::status::RequestStatus append(const std::string& session, double value,
                                                     const std::string& readAt = {}) {
        logpb::AppendLogRecordRequest request;
        request.set_sessionuuid(session);
        auto* v = request.mutable_data()->add_values();
        v->set_channel("A1");
        v->set_value(value);
        v->set_measuredatts(readAt);
        proto::korvane::ds::status::RequestStatus reply;
        ::grpc::ClientContext context;
        EXPECT_TRUE(stub->AppendLogRecord(&context, request, &reply).ok());
        return reply;
    }
    logpb::MeasurementLogRecordListResponse records(const std::string& session) {
        proto::korvane::ds::common::UniqueID id;
        id.set_uuid(session);
        logpb::MeasurementLogRecordListResponse reply;
        ::grpc::ClientContext context;
        EXPECT_TRUE(stub->GetLogRecords(&context, id, &reply).ok());
        return reply;
    }
    logpb::MeasurementLogSessionListResponse sessions() {
        logpb::MeasurementLogSessionListResponse reply;
        ::grpc::ClientContext context;
        EXPECT_TRUE(stub->GetAllLogSessions(&context, google::protobuf::Empty(), &reply).ok());
        return reply;
    }
    logpb::MeasurementLogSessionResponse session(const std::string& id) {
        proto::korvane::ds::common::UniqueID request;
        request.set_uuid(id);
        logpb::MeasurementLogSessionResponse reply;
        ::grpc::ClientContext context;
        EXPECT_TRUE(stub->GetLogSession(&context, request, &reply).ok());
        return reply;
    }
    proto::korvane::ds::status::RequestStatus update(const std::string& id, const std::string& status,
                                                     const std::string& user) {
        logpb::UpdateLogSessionDataRequest request;
        request.set_sessionuuid(id);
        request.set_status(status);
        request.mutable_data()->set_username(user);
        proto::korvane::ds::status::RequestStatus reply;
        ::grpc::ClientContext context;
        EXPECT_TRUE(stub->UpdateLogSessionData(&context, request, &reply).ok());
        return reply;
    }

    std::shared_ptr<DbMeasurementLogManagement> layer;
    std::shared_ptr<korvane::grpcserver::GrpcHost> host;
    std::unique_ptr<Stub> stub;
};

// Drops the first and the last character, so a braced id of 38 characters becomes one of 36. The
// id must not be empty, for substr(1) would throw.
std::string unbraced(const std::string& id) { return id.substr(1, id.size() - 2); }

TEST(TimeOrderedUuid, GrowsStrictlyAndCarriesVersionSeven) {
    korvane::measurementlog::TimeOrderedUuid ids;
    QString previous;
    // 5000 ids are more than the 4096 counter values of one millisecond, so a fast run also passes
    // from a full counter into the next millisecond.
    for (int i = 0; i < 5000; ++i) {
        const QString text = ids.next().toString();
        // With the opening brace at index 0, character 15 begins the third group and holds the
        // version; character 20 begins the fourth and holds the variant.
        ASSERT_EQ(text.at(15), '7') << text.toStdString();
        ASSERT_TRUE(QString("89ab").contains(text.at(20))) << text.toStdString();
        ASSERT_LT(previous, text) << i;
        previous = text;
    }
}

TEST_F(MeasurementLogService, CreatesUpdatesAndReadsASession) {
    const std::string id = createSession();
    // 36 characters of UUID text and the two braces.
    ASSERT_EQ(id.size(), 38u);
    EXPECT_EQ(id, QString::fromStdString(id).toLower().toStdString());

    // The look-up takes the id without braces, and the reply still gives it with them, as it does
    // the method's id that was sent bare.
    auto stored = session(unbraced(id));
    ASSERT_TRUE(stored.status().successfull());
    EXPECT_EQ(stored.session().status(), "RUNNING");
    EXPECT_EQ(stored.session().sessionuuid(), id);
    EXPECT_EQ(stored.session().methodsettinguuid(), std::string("{") + METHOD + "}");
    EXPECT_EQ(stored.session().data().username(), "Ada");

    // An empty status keeps the stored word; the data is replaced whole.
    EXPECT_TRUE(update(id, "", "Grace").successfull());
    stored = session(id);
    EXPECT_EQ(stored.session().status(), "RUNNING");
    EXPECT_EQ(stored.session().data().username(), "Grace");
    EXPECT_TRUE(update(id, "COMPLETED", "Grace").successfull());
    EXPECT_EQ(session(id).session().status(), "COMPLETED");

    // A status named at creation is stored in place of RUNNING.
    EXPECT_EQ(session(createSession("ABORTED")).session().status(), "ABORTED");
}

TEST_F(MeasurementLogService, UnknownSessionsAreRefusedAndNothingIsStored) {
    // A well-formed id that no session has and a text that is no UUID must be refused alike.
    const std::string missing = "{11111111-2222-4333-8444-555555555555}";
    for (const std::string& id : {missing, std::string("not a uuid")}) {
        SCOPED_TRACE(id);
        const auto updated = update(id, "COMPLETED", "x");
        EXPECT_FALSE(updated.successfull());
        EXPECT_EQ(updated.error().error_source(), "dblayer");
        EXPECT_FALSE(session(id).status().successfull());
        const auto appended = append(id, 1.0);
        EXPECT_FALSE(appended.successfull());
        EXPECT_EQ(appended.error().error_source(), "dblayer");
        // Reading the records of an unknown session is no error, unlike the three calls above: the
        // list is empty and the status is a success.
        const auto list = records(id);
        EXPECT_TRUE(list.status().successfull());
        EXPECT_EQ(list.records_size(), 0);
    }
    // Asked of the table itself, since a refused append must not leave a row under some other
    // session either.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_MeasurementLogRecord"), "0");
}

TEST_F(MeasurementLogService, RecordsAppendedWithinOneSecondReadBackInOrder) {
    const std::string id = createSession();
    // Forty calls in a row can fall into the same second, where a time kept to the second cannot
    // tell the records apart.
    constexpr int kRecords = 40;
    // Read times half a second apart keep their milliseconds; one to the second, as older
    // interfaces wrote them, comes back as it was.
    const auto readAt = [](int i) {
        // Record 0 reads 13:33:18 without a fraction, odd records 13:33:18.500 and the other even
        // ones 13:33:19.000. From record 2 on the read times go back and forth, so a list ordered
        // by them would fail below.
        return i == 0 ? std::string("2027-01-02T13:33:18") : i % 2 ? "2027-01-02T13:33:18.500" : "2027-01-02T13:33:19.000";
    };
    for (int i = 0; i < kRecords; ++i) ASSERT_TRUE(append(id, i, readAt(i)).successfull());
    // The caller's id text comes back as given, here without braces.
    const auto list = records(unbraced(id));
    ASSERT_TRUE(list.status().successfull());
    ASSERT_EQ(list.records_size(), kRecords);
    for (int i = 0; i < kRecords; ++i) {
        // The value is the index at which the record was appended, so it shows whether the record
        // is in its place.
        EXPECT_EQ(list.records(i).data().values(0).value(), i);
        EXPECT_EQ(list.records(i).data().values(0).measuredatts(), readAt(i));
        EXPECT_EQ(list.records(i).sessionuuid(), unbraced(id));
    }
}

// The clock set back an hour at the 11th record, forward at the 26th and back at the 39th: the
// records come back in the order appended, each with the time the clock showed.
TEST_F(MeasurementLogService, RecordsReadBackInTheOrderAppendedWhereverTheClockWasSet) {
    const std::string id = createSession();
    constexpr int kRecords = 60;
    for (int i = 1; i <= kRecords; ++i) ASSERT_TRUE(append(id, i).successfull());
    // What the clock shows at record i: 00:36:10 on 5 January for record 10, but 23:36:11 on 4
    // January for record 11. Ordered by these times, record 11 would come first in the list.
    const auto shown = [](int i) {
        const int back = (i > 10 && i <= 25) || i > 38 ? 3600 : 0;
        return QDateTime::fromString("2027-01-05T00:36:00Z", Qt::ISODate).addSecs(i - back).toString(Qt::ISODate);
    };
    QSqlQuery q(db);
    // append_seq gives the rows in the order they were appended, so ids[i - 1] belongs to record
    // i.
    ASSERT_TRUE(q.exec("SELECT MeasurementLogRecord_id FROM t_MeasurementLogRecord ORDER BY append_seq"));
    QStringList ids;
    while (q.next()) ids << q.value(0).toString();
    ASSERT_EQ(ids.size(), kRecords);
    // The real clock is left alone; the stored times are rewritten to what a clock set that way
    // would have shown.
    for (int i = 1; i <= kRecords; ++i)
        ASSERT_EQ(runSql(db, QString("UPDATE t_MeasurementLogRecord SET edited_at_ts = '%1' WHERE "
                                     "MeasurementLogRecord_id = '%2'")
                                 .arg(shown(i), ids[i - 1])),
                  "");
    const auto list = records(id);
    ASSERT_TRUE(list.status().successfull());
    ASSERT_EQ(list.records_size(), kRecords);
    for (int i = 1; i <= kRecords; ++i) {
        EXPECT_EQ(list.records(i - 1).data().values(0).value(), i);
        // The time comes back as the text written to the row, even where it is earlier than the
        // one before it.
        EXPECT_EQ(list.records(i - 1).recordedatts(), shown(i).toStdString());
    }
}

TEST_F(MeasurementLogService, ListsOrderByInstantAcrossOffsetsAndSkipAnUnparsableRow) {
    // Sessions stored by another writer under two offsets; their texts sort otherwise.
    const auto insert = [&](const char* id, const char* at, const char* data) {
        ASSERT_EQ(runSql(db, QString("INSERT INTO t_MeasurementLogSession (MeasurementLogSession_id, created_at_ts, "
                                     "session_data, status) VALUES ('%1', '%2', '%3', 'RUNNING')")
                                 .arg(id, at, data)),
                  "");
    };
    // As instants these are 01:30, 01:10, 01:45 and 00:50 UTC. Newest first by text, the second
    // (03:10) would lead, and by id the fourth would. The third is the newest and is valid JSON
    // with a field the message does not have, so the list must go on after a failure at its very
    // first row.
    insert("{00000000-0000-7000-8000-000000000001}", "2024-03-31T02:30:00+0100", R"({"username":"first"})");
    insert("{00000000-0000-7000-8000-000000000002}", "2024-03-31T03:10:00+0200", R"({"username":"second"})");
    insert("{00000000-0000-7000-8000-000000000003}", "2024-03-31T01:45:00+0000", R"({"nokey":1})");
    insert("{00000000-0000-7000-8000-000000000004}", "2024-03-31T00:50:00+0000", R"({"username":"third"})");

    const auto list = sessions();
    // One bad row makes the status a failure, yet the three good sessions are still delivered with
    // it.
    EXPECT_FALSE(list.status().successfull());
    EXPECT_EQ(list.status().error().text(), "Failed to parse session data");
    ASSERT_EQ(list.sessions_size(), 3);
    EXPECT_EQ(list.sessions(0).data().username(), "first");   // 01:30 UTC
    EXPECT_EQ(list.sessions(1).data().username(), "second");  // 01:10 UTC
    EXPECT_EQ(list.sessions(2).data().username(), "third");   // 00:50 UTC

    const std::string id = "{00000000-0000-7000-8000-000000000001}";
    const auto record = [&](const char* recordId, const char* at, const char* data) {
        ASSERT_EQ(runSql(db, QString("INSERT INTO t_MeasurementLogRecord (MeasurementLogRecord_id, edited_at_ts, "
                                     "record_data, MeasurementLogSession_id) VALUES ('%1', '%2', '%3', '%4')")
                                 .arg(recordId, at, data, QString::fromStdString(id))),
                  "");
    };
    // In UTC these are 00:59:59, 01:00:00 and, for the last two, 01:00:01. The row that does not
    // parse shares its instant with the good row a4, which must still be listed.
    record("{00000000-0000-7000-8000-0000000000a1}", "2024-03-31T01:59:59+0100", R"({"values":[{"value":1}]})");
    record("{00000000-0000-7000-8000-0000000000a2}", "2024-03-31T03:00:00+0200", R"({"values":[{"value":2}]})");
    record("{00000000-0000-7000-8000-0000000000a3}", "2024-03-31T03:00:01+0200", R"({"bogus":true})");
    record("{00000000-0000-7000-8000-0000000000a4}", "2024-03-31T03:00:01+0200", R"({"values":[{"value":3}]})");
    const auto list2 = records(id);
    EXPECT_FALSE(list2.status().successfull());
    EXPECT_EQ(list2.status().error().text(), "Failed to parse record data");
    ASSERT_EQ(list2.records_size(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(list2.records(i).data().values(0).value(), i + 1);
}

// Each call writes two trace lines named after the class and the RPC.
TEST_F(MeasurementLogService, EachCallLogsItsRequestAndItsResponse) {
    // A writable array, because mkdtemp puts the generated name in place of the X's.
    char pattern[] = "/tmp/korvane-logservice-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string directory = pattern;
    auto& logger = korvane::logging::Logger::instance();
    // The lines looked for below are trace lines, so the level has to go down to PRIO_TRACE.
    logger.initialize("logservicetest", directory, false, Poco::Message::PRIO_TRACE, Poco::Message::PRIO_WARNING,
                      "10 M", "2", directory, "");
    createSession();
    sessions();
    // The file is read after the shutdown, when the logger has finished with it; the directory can
    // go once the text is held in log.
    logger.shutdown();
    std::ifstream file(directory + "/korvane-logservicetest-debug.log");
    std::stringstream log;
    log << file.rdbuf();
    Poco::File(directory).remove(true);
    for (const char* line : {"MeasurementLogManagementServiceImpl::CreateLogSession request: {",
                             "MeasurementLogManagementServiceImpl::CreateLogSession response: {",
                             "MeasurementLogManagementServiceImpl::GetAllLogSessions request: {",
                             "MeasurementLogManagementServiceImpl::GetAllLogSessions response: {"}) {
        EXPECT_NE(log.str().find(line), std::string::npos) << line << "\n" << log.str();
    }
}

TEST_F(MeasurementLogService, EmptyTablesAnswerSuccessWithEmptyLists) {
    // SetUp has emptied the tables. Having no sessions is a success, not an error.
    const auto list = sessions();
    EXPECT_TRUE(list.status().successfull());
    EXPECT_EQ(list.sessions_size(), 0);
}

}  // namespace

// Session data no run can have is refused and leaves the stored session as it was; what a run
// stopped before its first sample, a cut run or a run of the longest method stores is taken.
TEST_F(MeasurementLogService, SessionDataNoRunCanHaveIsRefused) {
    // One update and what must come of it. The planned samples, the interval and the minutes go
    // into the data; records is the number of records appended before the update is sent.
    struct Case {
        const char* name;
        int planned;
        int intervalSeconds;
        double totalMinutes;
        const char* status;
        int records;
        const char* refusal;  // empty: stored
    };
    // The bound counts one sample at the start and one per interval: 1 minute at 1 second allows
    // 60 + 1 = 61, so 61 is stored and 62 refused. The longest method lasts 99999 * 60 minutes, or
    // 359996400 seconds, a count that still fits an int. More planned samples than records are
    // fine (60 against 59) and so are equal numbers, but 2 against 3 is refused. NaN has its own
    // case because it compares as neither below nor above 0.
    const Case cases[] = {
        {"stopped before its first sample", 0, 1, 1.0, "COMPLETED", 0, ""},
        {"complete at its end", 61, 1, 1.0, "COMPLETED", 61, ""},
        {"cut", 60, 1, 1.0, "INCOMPLETE", 59, ""},
        {"longest method", 359996400, 1, 99999.0 * 60, "COMPLETED", 0, ""},
        {"before the session kept its samples", 0, 15, 0.0, "", 0, ""},
        {"negative", -1, 1, 1.0, "COMPLETED", 0, "The planned samples must not be negative"},
        {"more than the time allows", 62, 1, 1.0, "COMPLETED", 0,
         "More planned samples than the total time and the measuring interval allow"},
        {"huge", 2147483647, 1, 60.0, "", 0,
         "More planned samples than the total time and the measuring interval allow"},
        {"cut without a sample", 0, 1, 1.0, "INCOMPLETE", 0, "A run stored as incomplete took at least one sample"},
        {"fewer than its records", 2, 1, 1.0, "COMPLETED", 3, "Fewer planned samples than the session holds records"},
        {"negative interval", 1, -1, 1.0, "COMPLETED", 0, "The measuring interval must not be negative"},
        {"no number of minutes", 1, 1, std::nan(""), "COMPLETED", 0, "The total time must be a number not below 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A session of its own for each case keeps the record counts of the cases apart.
        const std::string id = createSession("", "Before");
        for (int i = 0; i < c.records; ++i) ASSERT_TRUE(append(id, i).successfull());
        logpb::UpdateLogSessionDataRequest request;
        request.set_sessionuuid(id);
        request.set_status(c.status);
        request.mutable_data()->set_username("After");
        request.mutable_data()->set_plannedsamples(c.planned);
        request.mutable_data()->set_measureintervalseconds(c.intervalSeconds);
        request.mutable_data()->set_totaltimeminutes(c.totalMinutes);
        proto::korvane::ds::status::RequestStatus reply;
        ::grpc::ClientContext context;
        ASSERT_TRUE(stub->UpdateLogSessionData(&context, request, &reply).ok());
        // auto makes a copy here, which is needed because the reply holding the session ends with
        // this statement.
        const auto stored = session(id).session();
        if (std::string(c.refusal).empty()) {
            EXPECT_TRUE(reply.successfull()) << reply.DebugString();
            EXPECT_EQ(stored.data().plannedsamples(), c.planned);
            // With an empty status in the case the stored word stays, which is RUNNING since the
            // creation.
            EXPECT_EQ(stored.status(), *c.status ? c.status : "RUNNING");
        } else {
            EXPECT_FALSE(reply.successfull());
            EXPECT_EQ(reply.error().text(), c.refusal);
            // No half of a refused update may arrive: both the data and the status are still the
            // old ones.
            EXPECT_EQ(stored.data().username(), "Before");
            EXPECT_EQ(stored.status(), "RUNNING");
        }
    }
    // A new session is checked as well.
    logpb::MeasurementLogSession request;
    request.set_methodsettinguuid(METHOD);
    request.mutable_data()->set_plannedsamples(-3);
    proto::korvane::ds::common::UniqueIDResponse reply;
    ::grpc::ClientContext context;
    ASSERT_TRUE(stub->CreateLogSession(&context, request, &reply).ok());
    EXPECT_FALSE(reply.status().successfull());
    EXPECT_EQ(reply.status().error().text(), "The planned samples must not be negative");
    // A refused creation hands out no id.
    EXPECT_TRUE(reply.uuid().empty());
}
