// The one call step of the clients: its entry, null-response and status variants, its lock and
// its deadline, against a real loopback server.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <regex>

#include "ClientTestServer.h"
#include "utils/grpc/ClientCall.h"
#include "utils/grpc/ClientChannel.h"
#include "utils/grpc/ClientDeadlines.h"

using namespace korvane::utils::grpc;
using grpc::korvane::clienttest::Note;

namespace {

// The expected log lines are built with this text, so these tests count on a process in which the
// logger has not been initialised.
const std::string kPrefix = "(Warning: Logger Not initialized): ";

// What was written to standard error, without the console's time stamps.
std::string capturedLines() {
    // Group 1 holds the line break in front of a stamp and the replacement "$1" puts it back;
    // without it, consecutive log lines would run together. Text that carries no stamp passes
    // through unchanged.
    static const std::regex stamp(R"((^|\n)\d{4}-\d\d-\d\d \d\d:\d\d:\d\d: )");
    return std::regex_replace(testing::internal::GetCapturedStderr(), stamp, "$1");
}

// Pairs a stub with the mutex that is handed to call(). Threads sharing one Client therefore queue
// on that mutex, while two Clients on the same server have separate ones and do not block each
// other.
struct Client {
    explicit Client(const std::string& target)
        : stub(grpc::korvane::clienttest::ClientTestService::NewStub(makeClientChannel(target))) {}

    // The reply pointer goes both to call(), which checks it for null, and into the lambda, which
    // does the RPC. The lambda must not run for a null reply, because the stub would have no
    // message to parse the answer into. The result of call() is passed on as it is: false for a
    // refused null reply as well as for a failed status.
    bool answer(const CallSpec& spec, Note* reply) {
        Note request;
        request.set_text("hello");
        return call(mutex, spec, reply, [&](grpc::ClientContext* c) { return stub->Answer(c, request, reply); });
    }

    // Accessible from outside because a test locks it directly, to see which steps of a call still
    // go ahead while the lock is taken.
    std::mutex mutex;
    std::unique_ptr<grpc::korvane::clienttest::ClientTestService::Stub> stub;
};

// Leaves the deadline as CallSpec initialises it; tests about timing overwrite it afterwards.
// logName and nullName differ, so an expected text shows which of the two a line was built from.
CallSpec spec(EntryLog entry, NullResponse nullResponse, StatusReport status) {
    CallSpec s;
    s.entry = entry;
    s.nullResponse = nullResponse;
    s.status = status;
    s.logName = "TestClient::Answer";
    s.nullName = "Answer";
    s.prefix = "TestClient: ";
    return s;
}

}  // namespace

TEST(ClientCall, StatusVariantsAgainstAServerAnswering14Abc) {
    // Fail mode answers UNAVAILABLE, whose number is 14, with the message "abc", so the variants
    // differ only in what they put around "14: abc".
    ClientTestServer server(ClientTestServer::Mode::Fail);
    Client client(server.target());
    struct Case {
        StatusReport status;
        std::string expected;
    };
    // StandardError is expected without kPrefix, since it does not pass through the logger. The
    // two prefixed variants share one expected text: the spec's prefix "TestClient: " followed by
    // code and message.
    const std::vector<Case> cases{
        {StatusReport::StandardError, "14: abc\n"},
        {StatusReport::Logged, kPrefix + "helperFn_handle_grpc_status::14: abc\n"},
        {StatusReport::PrefixedError, kPrefix + "TestClient: 14: abc\n"},
        {StatusReport::PrefixedWarning, kPrefix + "TestClient: 14: abc\n"},
        {StatusReport::Silent, ""},
    };
    for (const auto& c : cases) {
        Note reply;
        // gtest allows one capture of standard error at a time, so the capture starts anew for
        // each case and capturedLines() has to end it before the next one begins.
        testing::internal::CaptureStderr();
        // The result is false for each variant, Silent included: the report style decides what is
        // written, not whether the failure reaches the caller.
        EXPECT_FALSE(client.answer(spec(EntryLog::None, NullResponse::Silent, c.status), &reply));
        EXPECT_EQ(capturedLines(), c.expected) << static_cast<int>(c.status);
    }
}

TEST(ClientCall, EntryAndNullResponseVariants) {
    ClientTestServer server(ClientTestServer::Mode::Echo);
    Client client(server.target());
    struct Case {
        EntryLog entry;
        NullResponse nullResponse;
        bool nullReply;
        bool result;
        std::string expected;
    };
    // The second row fixes an order: the entry line is written before the null check, so a refused
    // call still leaves its trace. That row also shows the null report using nullName ("Answer")
    // where the entry line uses logName. StartEnd brackets the call with two lines, and a
    // successful call adds no status line.
    const std::vector<Case> cases{
        {EntryLog::None, NullResponse::Silent, true, false, ""},
        {EntryLog::Trace, NullResponse::Reported, true, false,
         kPrefix + "TestClient::Answer\n" + kPrefix + "gRpcClient: Answer: arg response pointer is null\n"},
        {EntryLog::Trace, NullResponse::Silent, false, true, kPrefix + "TestClient::Answer\n"},
        {EntryLog::StartEnd, NullResponse::Silent, false, true,
         kPrefix + "start TestClient::Answer\n" + kPrefix + "end TestClient::Answer\n"},
    };
    for (const auto& c : cases) {
        Note reply;
        testing::internal::CaptureStderr();
        EXPECT_EQ(client.answer(spec(c.entry, c.nullResponse, StatusReport::StandardError), c.nullReply ? nullptr : &reply),
                  c.result);
        EXPECT_EQ(capturedLines(), c.expected);
    }
    // Two of the four cases pass a reply and reach the server, and the two with a null reply must
    // not, which gives 2.
    EXPECT_EQ(server.calls, 2) << "a refused null response sends nothing";
}

TEST(ClientCall, ANullResponseDoesNotWaitForAHeldLock) {
    ClientTestServer server(ClientTestServer::Mode::Echo);
    Client client(server.target());
    std::lock_guard<std::mutex> held(client.mutex);
    // The call runs on a second thread because this one already owns the mutex, and locking a
    // std::mutex twice on one thread is undefined. The async policy matters too: a deferred future
    // would report deferred to wait_for() and never become ready there.
    auto refused = std::async(std::launch::async, [&] {
        return client.answer(spec(EntryLog::None, NullResponse::Silent, StatusReport::Silent), nullptr);
    });
    // Five seconds is an upper bound, not a delay; wait_for() returns as soon as the refusal is
    // there. It can only arrive if the null check comes before the lock.
    ASSERT_EQ(refused.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_FALSE(refused.get());
}

TEST(ClientCall, OneClientSerialisesTwoThreadsAndTwoClientsDoNot) {
    ClientTestServer server(ClientTestServer::Mode::Hang);
    Client first(server.target());
    Client second(server.target());
    CallSpec shortCall = spec(EntryLog::None, NullResponse::Silent, StatusReport::Silent);
    // Hang mode never answers by itself, so each call lasts as long as its deadline and 400 ms
    // becomes the unit of the sums below.
    shortCall.deadline = std::chrono::milliseconds(400);
    // One reply for each call, since the three run at the same time and must not share a message.
    Note a, b, c;
    const auto started = std::chrono::steady_clock::now();
    auto one = std::async(std::launch::async, [&] { return first.answer(shortCall, &a); });
    auto two = std::async(std::launch::async, [&] { return first.answer(shortCall, &b); });
    auto other = std::async(std::launch::async, [&] { return second.answer(shortCall, &c); });
    // The lone client is awaited first so that otherDone holds its time only; collecting the other
    // two before it would add their waiting to the figure.
    EXPECT_FALSE(other.get());
    const auto otherDone = std::chrono::steady_clock::now() - started;
    EXPECT_FALSE(one.get());
    EXPECT_FALSE(two.get());
    const auto bothDone = std::chrono::steady_clock::now() - started;
    // Two calls in a row take 400 + 400 = 800 ms, less 10 ms for timers that fire early. The sum
    // also shows that the deadline starts after the lock is obtained: counted from before it, both
    // calls would expire at about 400 ms.
    EXPECT_GE(bothDone, std::chrono::milliseconds(790)) << "the second call waited for the first";
    // Expected are about 800 - 400 = 400 ms between the two readings; 300 leaves room for
    // scheduling.
    EXPECT_GE(bothDone - otherDone, std::chrono::milliseconds(300)) << "the other client did not wait";
}

TEST(ClientCall, AnExpiredDeadlineIsATransportFailureWithCode4) {
    ClientTestServer server(ClientTestServer::Mode::Hang);
    Client client(server.target());
    CallSpec s = spec(EntryLog::None, NullResponse::Silent, StatusReport::StandardError);
    s.deadline = std::chrono::milliseconds(300);
    Note reply;
    const auto started = std::chrono::steady_clock::now();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(client.answer(s, &reply));
    const std::string line = testing::internal::GetCapturedStderr();
    const auto took = std::chrono::steady_clock::now() - started;
    // DEADLINE_EXCEEDED has the number 4. Only the first three characters are compared because the
    // message after them is gRPC's own wording.
    EXPECT_EQ(line.substr(0, 3), "4: ") << line;
    EXPECT_GE(took, std::chrono::milliseconds(250)) << "gRPC's timers may fire a few milliseconds early";
    EXPECT_LT(took, std::chrono::milliseconds(1500));
    EXPECT_EQ(server.calls, 1) << "no retry";
}

// Several services appear with more than one limit, so the rpc name has to take part in the
// choice: PhCalibrationService has ImportPhBuffers under the long transfer limit and
// GetCurrentPhCalibrationStatus under the poll limit. The rows compare with the named constants,
// so changing the value of a constant leaves the table valid, while moving an rpc to another class
// needs its row changed.
TEST(ClientCall, DeadlineTable) {
    using std::chrono::milliseconds;
    struct Case {
        const char* service;
        const char* rpc;
        milliseconds expected;
    };
    const std::vector<Case> cases{
        {"grpc.korvane.datatransfer.DataTransferService", "ImportData", LONG_TRANSFER_DEADLINE},
        {"grpc.korvane.datatransfer.DataTransferService", "ExportData", LONG_TRANSFER_DEADLINE},
        {"grpc.korvane.vex.measurementresults.MeasurementResultsService", "ExportReportPDF", LONG_TRANSFER_DEADLINE},
        {"grpc.korvane.vex.measurementresults.MeasurementResultsService", "ExportReportCSV", LONG_TRANSFER_DEADLINE},
        {"grpc.korvane.vex.measurementresults.MeasurementResultsService", "ExportReportJSON", LONG_TRANSFER_DEADLINE},
        {"grpc.korvane.devicereset.DeviceResetService", "FactoryReset", LONG_TRANSFER_DEADLINE},
        {"grpc.korvane.phcalibration.PhCalibrationService", "ImportPhBuffers", LONG_TRANSFER_DEADLINE},
        {"grpc.korvane.measurement.MeasurementService", "GetCurrentAirPressure", SENSOR_CALL_DEADLINE},
        {"grpc.korvane.measurement.MeasurementService", "AutoReadCheckState", POLL_CALL_DEADLINE},
        {"grpc.korvane.measurement.MeasurementService", "AutoReadCommand", POLL_CALL_DEADLINE},
        {"grpc.korvane.measurement.MeasurementService", "GetSensorDiscoveryState", POLL_CALL_DEADLINE},
        {"grpc.korvane.phcalibration.PhCalibrationService", "GetCurrentPhCalibrationStatus", POLL_CALL_DEADLINE},
        {"grpc.korvane.vex.measurementresults.MeasurementResultsService", "GetFilterMeasurementResult",
         SENSOR_CALL_DEADLINE},
        {"grpc.korvane.sensorsettings.SensorSettingsService", "GetSensorSettings", SENSOR_CALL_DEADLINE},
        {"grpc.korvane.datatransfer.DataTransferService", "SyncDateTimeChange", DEFAULT_CALL_DEADLINE},
        {"grpc.korvane.methodsetting.MethodSettingManagement", "GetAllMethodSettings", DEFAULT_CALL_DEADLINE},
        {"grpc.korvane.audittrail.AuditTrailManagement", "LogAuditTrail", DEFAULT_CALL_DEADLINE},
    };
    for (const auto& c : cases) EXPECT_EQ(callDeadline(c.service, c.rpc), c.expected) << c.service << "/" << c.rpc;
}

TEST(ClientChannel, DefaultTargetsFollowThePortVariables) {
    // Removes a value inherited from the environment, which would otherwise decide the first
    // result.
    unsetenv("KORVANE_LEDGERD_GRPC_PORT");
    EXPECT_EQ(backendTarget(), "localhost:50051");
    EXPECT_EQ(systemServiceTarget(), "localhost:50061");
    EXPECT_EQ(masterServiceTarget(), "localhost:50060");
    // The new port shows up in the same process, so backendTarget() must read the variable at each
    // call and not keep an earlier result.
    setenv("KORVANE_LEDGERD_GRPC_PORT", "45123", 1);
    EXPECT_EQ(backendTarget(), "localhost:45123");
    // Port 0 cannot be connected to, so it counts as unset and the default 50051 returns.
    setenv("KORVANE_LEDGERD_GRPC_PORT", "0", 1);
    EXPECT_EQ(backendTarget(), "localhost:50051");
    // The environment belongs to the whole process; leaving the variable set would change the
    // target for tests that run later.
    unsetenv("KORVANE_LEDGERD_GRPC_PORT");
}

TEST(ClientChannel, ARestartedServerAnswersTheSameClientWithinTwoSeconds) {
    auto server = std::make_unique<ClientTestServer>(ClientTestServer::Mode::Echo);
    // The port has to be read while the server exists, because the restarted one must listen on
    // the same port for the client's target to stay valid.
    const int port = server->boundPort();
    Client client("localhost:" + std::to_string(port));
    const CallSpec quiet = spec(EntryLog::None, NullResponse::Silent, StatusReport::Silent);
    Note reply;
    ASSERT_TRUE(client.answer(quiet, &reply));
    server.reset();
    // A call without a server makes the channel's connection fail, so the client enters the
    // restart with a back-off already running.
    EXPECT_FALSE(client.answer(quiet, &reply));
    std::this_thread::sleep_for(std::chrono::seconds(4));  // gRPC's own back-off would be past 2 s by now
    server = std::make_unique<ClientTestServer>(ClientTestServer::Mode::Echo, port);
    // Taken after the constructor has returned, so the time the server needs to start is not
    // counted.
    const auto answering = std::chrono::steady_clock::now();
    bool answered = false;
    // The loop allows 5 s although 2.5 s is the limit checked below, so a late recovery is told
    // apart from none at all: the first fails only the time check, the second fails both.
    while (!answered && std::chrono::steady_clock::now() - answering < std::chrono::seconds(5)) {
        answered = client.answer(quiet, &reply);
        if (!answered) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(answered);
    EXPECT_LT(std::chrono::steady_clock::now() - answering, std::chrono::milliseconds(2500));
}

TEST(ClientChannel, NewClientsOfAnUnreachableServerFailAtOnceWhileAnotherIsInBackOff) {
    auto server = std::make_unique<ClientTestServer>(ClientTestServer::Mode::Echo);
    // Starting and stopping a server yields a port on which nothing listens any more, so a
    // connection attempt is refused quickly instead of timing out.
    const std::string target = "localhost:" + std::to_string(server->boundPort());
    server.reset();
    const CallSpec quiet = spec(EntryLog::None, NullResponse::Silent, StatusReport::Silent);
    Note reply;
    // Stays in scope until the end of the test, so its channel still exists while the new clients
    // connect to the same target.
    Client first(target);
    ASSERT_FALSE(first.answer(quiet, &reply));  // its connection now waits out its back-off
    const auto started = std::chrono::steady_clock::now();
    // If each new client had to sit out one 500 ms step, the eight would need about 4 s, far above
    // the limit.
    for (int i = 0; i < 8; ++i) {
        Client fresh(target);
        EXPECT_FALSE(fresh.answer(quiet, &reply));
    }
    // Eight first calls together take less than one back-off step of 500 ms.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(500));
}
