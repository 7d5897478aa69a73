// The date/time service over a real loopback channel, against korvane-sysgov-sim and the
// date/time record of a database of its own.
#include <gtest/gtest.h>

#include "SettingsDb.h"
#include "clients/SystemServiceClient.h"
#include "datetime/DateTimeDatabaseImpl.h"
#include "datetime/datetimeServiceImpl.h"
#include "grpcserver/GrpcHost.h"

using korvane::sim::sysgov::SysgovOptions;
namespace sys = proto::korvane::ds::systemservice;
using RequestStatus = proto::korvane::ds::status::RequestStatus;

namespace {

// Sent by setServer as the acting user and expected back as the editor of the stored settings.
const char* const USER = "{0b0b0b0b-1111-4222-8333-444444444444}";

// Each test calls startWith first, because the stub and the simulated system exist only after it.
class DateTimeService : public korvane::settingstest::SettingsDb {
protected:
    static void SetUpTestSuite() { createDatabase("datetime_service"); }
    // Builds the chain from the inside out: simulator, client, manager, host, stub. The server
    // list is overwritten here, so a test can vary only the other options.
    void startWith(SysgovOptions options) {
        options.ntpServers = {"pool.ntp.org", "ntp.good"};
        const std::string target = startSystemService(options);
        // Short deadlines keep the test with a hanging call quick.
        auto client = std::make_shared<korvane::clients::SystemServiceClient>(
            target,
            korvane::clients::SystemServiceDeadlines{std::chrono::milliseconds(400), std::chrono::milliseconds(400)});
        auto manager = std::make_shared<korvane::datetime::DateTimeManager>(
            std::make_shared<korvane::tessaro::datetime::DateTimeDatabaseImpl>(store), client,
            korvane::settingstest::anyActingUser());
        // The service is added before the host is initialized, and the address is read only
        // afterwards, when the host is up.
        host = std::make_shared<korvane::grpcserver::GrpcHost>(korvane::grpcserver::GrpcHostSettings{"Date test"});
        host->addService(std::make_shared<datetimeServiceImpl>(manager, false));
        ASSERT_TRUE(host->initialize());
        stub = grpc::korvane::datetime::DateTimeService::NewStub(
            grpc::CreateChannel(host->address(), grpc::InsecureChannelCredentials()));
    }
    // The host stops before the base fixture is torn down, since its manager still works with the
    // store and the simulator. It is null when startWith ended early.
    void TearDown() override {
        if (host) host->uninitialize();
        SettingsDb::TearDown();
    }
    // The gRPC status must be OK even for a refused name; the refusal is carried in the reply.
    RequestStatus setServer(const std::string& name) {
        sys::NtpServerName request;
        request.set_ntpservername(name);
        request.mutable_header()->set_createdbyuseruuid(USER);
        RequestStatus reply;
        grpc::ClientContext context;
        EXPECT_TRUE(stub->SetNtpServer(&context, request, &reply).ok());
        return reply;
    }
    // No header is set, so the request names no acting user; the check from anyActingUser() lets
    // it through.
    RequestStatus enable(bool on) {
        sys::NtpServerStatus request;
        request.set_ntpstatus(on);
        RequestStatus reply;
        grpc::ClientContext context;
        EXPECT_TRUE(stub->EnableDisableNtpServer(&context, request, &reply).ok());
        return reply;
    }
    // Reads the store directly, past the service, so the tests see what was really recorded.
    proto::korvane::ds::appsettings::DateTimeSettings stored() {
        proto::korvane::ds::appsettings::DateTimeSettingsResponse reply;
        store->GetDateTimeSettings(&reply);
        return reply.datetimesettings();
    }
    // The simulator's state is shared with the threads that answer its calls, hence the lock.
    std::string systemServer() {
        std::lock_guard<std::mutex> lock(systemState().mutex);
        return systemState().ntpServer;
    }
    std::shared_ptr<korvane::grpcserver::GrpcHost> host;
    std::unique_ptr<grpc::korvane::datetime::DateTimeService::Stub> stub;
};

TEST_F(DateTimeService, TimeServerIsTakenOnlyWhenAvailableAndThenStored) {
    startWith({});
    const RequestStatus unavailable = setServer("ntp.elsewhere");
    EXPECT_FALSE(unavailable.successfull());
    // An unavailable server is a plain "no" without an error, unlike a malformed name, which gets
    // an error text.
    EXPECT_FALSE(unavailable.has_error());
    EXPECT_EQ(systemServer(), "pool.ntp.org");
    // Version 1 is the untouched record; the accepted change below makes it 2.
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
        // Changes the system behind the service's back, so that it differs from the stored
        // "pool.ntp.org". The block frees the mutex before the calls below, as systemServer()
        // locks it again.
        std::lock_guard<std::mutex> lock(systemState().mutex);
        systemState().ntpServer = "ntp.good";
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
    // The last text has the right form, but February has no 30th day.
    for (const char* hostile : {"2024-01-01 00:00:00 && reboot", "now", "2024-02-30 00:00:00"}) {
        sys::DataTimeUTC time;
        time.set_timeutc(hostile);
        RequestStatus reply;
        grpc::ClientContext context;
        ASSERT_TRUE(stub->SetClockTimeUTC(&context, time, &reply).ok());
        EXPECT_FALSE(reply.successfull()) << hostile;
    }
    // An empty record shows that the refusals came before any system call, the availability check
    // included.
    EXPECT_EQ(recordedCalls(), "");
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
    // Both changes are made while the store refuses new versions, and inserts are allowed again
    // before the first expectation.
    refuseVersionInserts();
    const RequestStatus server = setServer("ntp.good");
    const RequestStatus ntp = enable(false);
    allowVersionInserts();
    EXPECT_FALSE(server.successfull());
    EXPECT_FALSE(ntp.successfull());
    EXPECT_EQ(systemServer(), "pool.ntp.org");
    // Taken only after systemServer() has returned, because that helper locks the same
    // non-recursive mutex.
    std::lock_guard<std::mutex> lock(systemState().mutex);
    EXPECT_TRUE(systemState().ntpEnabled);
}

TEST_F(DateTimeService, HungSystemServiceFailsTheCallAtItsDeadline) {
    SysgovOptions options;
    // Only the availability check hangs, so enable(true) below can still succeed.
    options.hangRpc = "IsThisNTPServerAvailable";
    startWith(options);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(setServer("ntp.good").successfull());
    // The client gives up after 400 ms; five seconds leave room for a slow machine and still catch
    // a call without a deadline.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(enable(true).successfull());  // the manager's lock was released
}

}  // namespace
