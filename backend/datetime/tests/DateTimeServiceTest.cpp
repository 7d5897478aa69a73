// The date/time service over a real loopback channel, against korvane-sysgov-sim and the
// date/time record of a database of its own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "EntityTables.h"
#include "SysgovSim.h"
#include "clients/SystemServiceClient.h"
#include "datetime/DateTimeDatabaseImpl.h"
#include "datetime/datetimeServiceImpl.h"
#include "dblayer/ApplicationSettingsManagement.h"
#include "dbschema/InitialSettingsRows.h"
#include "grpcserver/GrpcHost.h"

using korvane::entitytest::EntityDb;
using korvane::entitytest::runSql;
using korvane::sim::sysgov::SysgovOptions;
using korvane::sim::sysgov::SysgovSim;
namespace sys = proto::korvane::ds::systemservice;
using RequestStatus = proto::korvane::ds::status::RequestStatus;

namespace {

const char* const CONNECTION = "DateTimeService";
const char* const USER = "{0b0b0b0b-1111-4222-8333-444444444444}";

class DateTimeService : public EntityDb {
protected:
    static void SetUpTestSuite() { createDatabase("datetime_service"); }
    void SetUp() override {
        EntityDb::SetUp();
        ASSERT_EQ(runSql(db, "DELETE FROM t_ApplicationSettings_version"), "");
        ASSERT_EQ(runSql(db, "DELETE FROM t_ApplicationSettings"), "");
        korvane::tessaro::dblayer::writeInitialSettingsRows(db);
        auto connection = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(db, CONNECTION));
        ASSERT_TRUE(connection->open());
        store = std::make_shared<korvane::dblayer::ApplicationSettingsManagement>(std::move(connection));
    }
    void startWith(SysgovOptions options) {
        options.listen = "127.0.0.1:0";
        options.ntpServers = {"pool.ntp.org", "ntp.good"};
        options.recordPath = recordPath;
        sim = std::make_unique<SysgovSim>(options);
        ASSERT_TRUE(sim->start());
        auto client = std::make_shared<korvane::clients::SystemServiceClient>(
            sim->target(), korvane::clients::SystemServiceDeadlines{std::chrono::milliseconds(400),
                                                                    std::chrono::milliseconds(400)});
        auto manager = std::make_shared<korvane::datetime::DateTimeManager>(
            std::make_shared<korvane::tessaro::datetime::DateTimeDatabaseImpl>(store), client);
        host = std::make_shared<korvane::grpcserver::GrpcHost>(korvane::grpcserver::GrpcHostSettings{"Date test"});
        host->addService(std::make_shared<datetimeServiceImpl>(manager, false));
        ASSERT_TRUE(host->initialize());
        stub = grpc::korvane::datetime::DateTimeService::NewStub(
            grpc::CreateChannel(host->address(), grpc::InsecureChannelCredentials()));
    }
    void TearDown() override {
        if (host) host->uninitialize();
        sim.reset();
        store.reset();
        QSqlDatabase::removeDatabase(CONNECTION);
        ::unlink(recordPath.c_str());
    }
    RequestStatus setServer(const std::string& name) {
        sys::NtpServerName request;
        request.set_ntpservername(name);
        request.mutable_header()->set_createdbyuseruuid(USER);
        RequestStatus reply;
        grpc::ClientContext context;
        EXPECT_TRUE(stub->SetNtpServer(&context, request, &reply).ok());
        return reply;
    }
    RequestStatus enable(bool on) {
        sys::NtpServerStatus request;
        request.set_ntpstatus(on);
        RequestStatus reply;
        grpc::ClientContext context;
        EXPECT_TRUE(stub->EnableDisableNtpServer(&context, request, &reply).ok());
        return reply;
    }
    proto::korvane::ds::appsettings::DateTimeSettings stored() {
        proto::korvane::ds::appsettings::DateTimeSettingsResponse reply;
        store->GetDateTimeSettings(&reply);
        return reply.datetimesettings();
    }
    std::string systemServer() {
        std::lock_guard<std::mutex> lock(sim->calls().state().mutex);
        return sim->calls().state().ntpServer;
    }
    std::string recorded() {
        std::ifstream in(recordPath);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void refuseVersionInserts() {
        ASSERT_EQ(runSql(db, "CREATE OR REPLACE FUNCTION refuse_version() RETURNS trigger LANGUAGE plpgsql AS "
                             "$$ BEGIN RAISE EXCEPTION 'refused'; END $$"),
                  "");
        ASSERT_EQ(runSql(db, "CREATE TRIGGER refuse_version BEFORE INSERT ON t_ApplicationSettings_version "
                             "FOR EACH ROW EXECUTE FUNCTION refuse_version()"),
                  "");
    }
    void allowVersionInserts() {
        ASSERT_EQ(runSql(db, "DROP TRIGGER refuse_version ON t_ApplicationSettings_version"), "");
    }

    std::string recordPath = "/tmp/datetime_service_test_" + std::to_string(::getpid()) + ".jsonl";
    std::shared_ptr<korvane::dblayer::ApplicationSettingsManagement> store;
    std::unique_ptr<SysgovSim> sim;
    std::shared_ptr<korvane::grpcserver::GrpcHost> host;
    std::unique_ptr<grpc::korvane::datetime::DateTimeService::Stub> stub;
};

TEST_F(DateTimeService, TimeServerIsTakenOnlyWhenAvailableAndThenStored) {
    startWith({});
    const RequestStatus unavailable = setServer("ntp.elsewhere");
    EXPECT_FALSE(unavailable.successfull());
    EXPECT_FALSE(unavailable.has_error());
    EXPECT_EQ(systemServer(), "pool.ntp.org");
    EXPECT_EQ(stored().header().version(), "1");

    EXPECT_TRUE(setServer("ntp.good").successfull());
    EXPECT_EQ(systemServer(), "ntp.good");
    const auto settings = stored();
    EXPECT_EQ(settings.ntpserveraddress(), "ntp.good");
    EXPECT_EQ(settings.header().version(), "2");
    EXPECT_EQ(settings.header().editedbyuseruuid(), USER);
}

TEST_F(DateTimeService, EnablingPushesTheStoredServerWhenTheSystemUsesAnother) {
    startWith({});
    {
        std::lock_guard<std::mutex> lock(sim->calls().state().mutex);
        sim->calls().state().ntpServer = "ntp.good";
    }
    EXPECT_TRUE(enable(false).successfull());
    EXPECT_FALSE(stored().ntpenabled());
    EXPECT_EQ(systemServer(), "ntp.good");  // disabling pushes nothing
    EXPECT_TRUE(enable(true).successfull());
    EXPECT_TRUE(stored().ntpenabled());
    EXPECT_EQ(systemServer(), "pool.ntp.org");
}

TEST_F(DateTimeService, HostileClockAndServerTextsNeverReachTheSystemService) {
    startWith({});
    for (const char* hostile : {"pool.ntp.org; reboot", "-oProxyCommand=x", "$(reboot)", "ntp.good\n[Time]"}) {
        const RequestStatus reply = setServer(hostile);
        EXPECT_FALSE(reply.successfull());
        EXPECT_EQ(reply.error().text(), "Invalid NTP server name.") << hostile;
    }
    for (const char* hostile : {"2024-01-01 00:00:00 && reboot", "now", "2024-02-30 00:00:00"}) {
        sys::DataTimeUTC time;
        time.set_timeutc(hostile);
        RequestStatus reply;
        grpc::ClientContext context;
        ASSERT_TRUE(stub->SetClockTimeUTC(&context, time, &reply).ok());
        EXPECT_FALSE(reply.successfull()) << hostile;
    }
    EXPECT_EQ(recorded(), "");
    sys::DataTimeUTC time;
    time.set_timeutc("2031-01-02 03:04:05");
    RequestStatus reply;
    grpc::ClientContext context;
    ASSERT_TRUE(stub->SetClockTimeUTC(&context, time, &reply).ok());
    EXPECT_TRUE(reply.successfull());
    EXPECT_EQ(stored().header().version(), "1");  // the clock is not a stored setting
}

TEST_F(DateTimeService, FailingStoreSetsTheSystemBack) {
    startWith({});
    refuseVersionInserts();
    const RequestStatus server = setServer("ntp.good");
    const RequestStatus ntp = enable(false);
    allowVersionInserts();
    EXPECT_FALSE(server.successfull());
    EXPECT_FALSE(ntp.successfull());
    EXPECT_EQ(systemServer(), "pool.ntp.org");
    std::lock_guard<std::mutex> lock(sim->calls().state().mutex);
    EXPECT_TRUE(sim->calls().state().ntpEnabled);
}

TEST_F(DateTimeService, HungSystemServiceFailsTheCallAtItsDeadline) {
    SysgovOptions options;
    options.hangRpc = "IsThisNTPServerAvailable";
    startWith(options);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(setServer("ntp.good").successfull());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(enable(true).successfull());  // the manager's lock was released
}

}  // namespace
