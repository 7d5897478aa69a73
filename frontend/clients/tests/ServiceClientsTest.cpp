// The touch interface's clients against the real backend on a test database: every operation
// once, a frozen backend costing one deadline, and a restarted one answering the same client
// object again.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QUuid>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <map>
#include <thread>
#include <vector>
#include <regex>

#include "BackendProcess.h"
#include "ListeningSockets.h"
#include "clients/ApiAccessServiceClient.h"
#include "frontend/clients/AuditTrailManagementServiceClient.h"
#include "frontend/clients/AuditTrailOutbox.h"
#include "frontend/clients/DataTransferServiceClient.h"
#include "frontend/clients/DeviceResetServiceClient.h"
#include "frontend/clients/DateTimeServiceClient.h"
#include "frontend/clients/MeasurementLogServiceClient.h"
#include "frontend/clients/MeasurementServiceClient.h"
#include "frontend/clients/MethodSettingServiceClient.h"
#include "frontend/clients/NetworkServiceClient.h"
#include "frontend/clients/SensorSettingsSerivceClient.h"
#include "frontend/clients/VexMeasurementResultsServiceClient.h"

using namespace std::chrono_literals;
using namespace proto::korvane::ds;

// GoogleTest builds a new fixture object for each test, so each test has a backend of its own, and
// stopping or freezing it does not disturb the next one.
class ServiceClients : public ::testing::Test {
protected:
    // The ports are set in this process's environment before the backend starts, because a child
    // process takes over the environment as it is at launch. Setting them after start() would come
    // too late.
    void SetUp() override {
        // The services behind the backend are nowhere: nothing it forwards reaches this machine's.
        for (const char* name : {"KORVANE_SYSGOVD_GRPC_PORT", "KORVANE_KEYSTONED_GRPC_PORT", "KORVANE_PROBELINKD_HTTP_PORT"})
            ::setenv(name, std::to_string(korvane::testsupport::freeLoopbackPort()).c_str(), 1);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // backend that did not come up; the backend's own output explains why.
        ASSERT_TRUE(backend.start()) << backend.output();
    }
    // Built with the fixture but started only in SetUp. Tests stop and start this same object
    // while their clients keep the target they were built with, so a restart has to come back on
    // the same address.
    korvane::testsupport::BackendProcess backend{KORVANE_LEDGERD_PATH, "ui_clients"};
};

namespace {

// True when the operation reached the backend and came back: it succeeded, or the backend
// answered with a status of its own (not unavailable nor past its deadline). Its output goes to
// detail.
bool reachedBackend(const std::function<bool()>& operation, std::string& detail) {
    // GoogleTest allows one capture per stream at a time. An operation passed in here must not
    // capture output itself, and the caller must not have a capture open.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const bool done = operation();
    // Reading a capture also ends it, so both streams are restored before the result is judged and
    // a later failure message shows up normally.
    detail = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    // A status line: "<code>: ", at a line's start or after "::" or ": ".
    static const std::regex transportFailure("(^|\n|::|: )(4|14): ");
    // Success counts whatever was written. A failure counts only if it wrote something that is not
    // status 4 (deadline exceeded) or 14 (unavailable): "x: 3: text" gives true, "x: 14: text"
    // gives false, and "x: 114: text" does not match the pattern, since the code must follow a
    // separator. A silent failure gives false, so operations of a client that reports nothing have
    // to succeed.
    return done || (!detail.empty() && !std::regex_search(detail, transportFailure));
}

}  // namespace

// Each operation of the interface's clients once, with a default request, on the running backend.
TEST_F(ServiceClients, EveryOperationReachesTheBackend) {
    // One backend serves all the clients below, so what an early operation changes is still in
    // force for the later ones.
    const std::string target = backend.target();
    AuditTrailManagementServiceClient audit(target);
    DataTransferServiceClient transfer(target);
    DateTimeServiceClient clock(target);
    DeviceResetServiceClient device(target);
    MeasurementLogServiceClient log(target);
    MeasurementServiceClient measurement(target);
    MethodSettingServiceClient methods(target);
    NetworkServiceClient network(target);
    SensorSettingsSerivceClient sensors(target);
    VexMeasurementResultsServiceClient results(target);
    korvane::clients::ApiAccessServiceClient access(target);
    common::UniqueID id;
    // A fresh random id that matches nothing stored. Reads with it may well be refused, which is
    // enough here, as a refusal by the backend also proves that the call arrived.
    id.set_uuid(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString());
    // A scratch reply shared by the operations that answer with a status; its content is not
    // looked at in this test.
    status::RequestStatus done;
    // Starts false, so it can be true at the end only if the discovery state was really read back.
    bool active = false;

    // The vector keeps its order, and some entries depend on it: SetSensorDiscoveryActive(true)
    // must come before GetSensorDiscoveryState. The lambdas capture by reference, which holds
    // because clients, id and replies live in the same scope and outlast the vector. A bare {}
    // stands for a default-constructed request of whatever type the method takes. The names serve
    // only the failure message.
    const std::vector<std::pair<const char*, std::function<bool()>>> operations = {
        {"LogAuditTrail", [&] { audittrail::AuditTrail r; r.set_item("every-operation"); return audit.LogAuditTrail(r, &done); }},
        {"GetFilterAuditTrails", [&] { audittrail::UniqueAuditTrailListResponse r; return audit.GetFilterAuditTrails({}, &r); }},
        {"GetASpecificAuditTrail", [&] { audittrail::AuditTrailResponse r; return audit.GetASpecificAuditTrail(id, &r); }},
        {"ImportData", [&] { datatransfer::DataTransferResponse r; return transfer.ImportData({}, &r); }},
        {"ExportData", [&] { datatransfer::DataTransferResponse r; return transfer.ExportData({}, &r); }},
        {"SyncDateTimeChange", [&] { return transfer.SyncDateTimeChange({}, &done); }},
        {"ResetScheduledTaskTrackFile", [&] { return transfer.ResetScheduledTaskTrackFile(&done); }},
        {"SetNtpServer", [&] { return clock.SetNtpServer({}, &done); }},
        {"EnableDisableNtpServer", [&] { return clock.EnableDisableNtpServer({}, &done); }},
        {"SetClockTimeUTC", [&] { return clock.SetClockTimeUTC({}, &done); }},
        {"GetClockTimeUTC", [&] { systemservice::DataTimeUTCResponse r; return clock.GetClockTimeUTC(&r); }},
        {"GetStatusOfConfiguredNTPServer", [&] { systemservice::NtpAvailableCheckResponse r; return clock.GetStatusOfConfiguredNTPServer(&r); }},
        {"FactoryReset", [&] { devicereset::DeviceResetResponse r; return device.FactoryReset({}, &r); }},
        {"CreateLogSession", [&] { common::UniqueIDResponse r; return log.CreateLogSession({}, &r); }},
        {"AppendLogRecord", [&] { return log.AppendLogRecord({}, &done); }},
        {"UpdateLogSessionData", [&] { return log.UpdateLogSessionData({}, &done); }},
        {"GetLogSession", [&] { measurementlog::MeasurementLogSessionResponse r; return log.GetLogSession(id, &r); }},
        {"GetAllLogSessions", [&] { measurementlog::MeasurementLogSessionListResponse r; return log.GetAllLogSessions(&r); }},
        {"GetLogRecords", [&] { measurementlog::MeasurementLogRecordListResponse r; return log.GetLogRecords(id, &r); }},
        {"GetSensorManagerIpAddress", [&] { sensorsmessages::SensorManagerIpAddressGetResponse r; return measurement.GetSensorManagerIpAddress(&r); }},
        {"SetSensorManagerIpAddress", [&] {
             // The sensor manager is pointed at a loopback port that was just free, so the sensor
             // operations further down the list find no real one there.
             sensorsmessages::SensorManagerIpAddressSetRequest r;
             r.set_ip_address("127.0.0.1:" + std::to_string(korvane::testsupport::freeLoopbackPort()));
             return measurement.SetSensorManagerIpAddress(r, &done);
         }},
        {"SensorDataUpdateRequest", [&] { sensorsmessages::SensorDataUpdateReply r; return measurement.SensorDataUpdateRequest(&r); }},
        {"GetSensorData", [&] { sensorsmessages::SensorDataReply r; return measurement.GetSensorData({}, &r); }},
        {"AutoReadCommand", [&] { autoread::AutoReadCmdReply r; return measurement.AutoReadCommand({}, &r); }},
        {"AutoReadCheckState", [&] { autoread::AutoReadStateResp r; return measurement.AutoReadCheckState(&r); }},
        {"ScanForWirelessSensors", [&] { wireless::ScanWirelessSensorsResponse r; return measurement.ScanForWirelessSensors(&r); }},
        {"GetAvailableWirelessSensors", [&] { wireless::AvailableWirelessSensorsResponse r; return measurement.GetAvailableWirelessSensors(&r); }},
        {"WirelessSensorConnect", [&] { wireless::WirelessSensorConnectionResponse r; return measurement.WirelessSensorConnect({}, &r); }},
        {"WirelessSensorDisconnect", [&] { wireless::WirelessSensorConnectionResponse r; return measurement.WirelessSensorDisconnect({}, &r); }},
        {"SetAutoReadState", [&] { return measurement.SetAutoReadState({}, &done); }},
        {"SetCalculationDefaultValues", [&] { return measurement.SetCalculationDefaultValues({}, &done); }},
        {"GetCalculationDefaultValues", [&] { measurement::vex::CalculationDefaultValuesResponse r; return measurement.GetCalculationDefaultValues(&r); }},
        {"GetCurrentAirPressure", [&] { measurement::vex::AirPressureResponse r; return measurement.GetCurrentAirPressure(&r); }},
        {"SetSensorDiscoveryActive", [&] { return measurement.SetSensorDiscoveryActive(true); }},
        {"GetSensorDiscoveryState", [&] { return measurement.GetSensorDiscoveryState(active); }},
        {"GetAllMethodSettings", [&] { methodsetting::MethodSettingListResponse r; return methods.GetAllMethodSettings(&r); }},
        {"CreateMethodSettings", [&] { return methods.CreateMethodSettings({}, &done); }},
        {"UpdateMethodSettings", [&] { return methods.UpdateMethodSettings({}, &done); }},
        {"GetASpecificMethodSetting", [&] { common::GenericResponse r; return methods.GetASpecificMethodSetting(id, &r); }},
        {"DeleteMethodSetting", [&] { return methods.DeleteMethodSetting(id, &done); }},
        {"GetNetworkSettings", [&] { appsettings::NetworkSettingsResponse r; return network.GetNetworkSettings(&r); }},
        {"SetNetworkSettings", [&] { return network.SetNetworkSettings({}, &done); }},
        {"SetNetworkSettingsToDefault", [&] { return network.SetNetworkSettingsToDefault(&done); }},
        {"GetSensorCurrentPersistedSetting", [&] { sensorsetting::SensorSettingResponse r; return sensors.GetSensorCurrentPersistedSetting({}, &r); }},
        {"UpdateSensorPersistentSetting", [&] { common::CreateUpateResponse r; return sensors.UpdateSensorPersistentSetting({}, &r); }},
        {"AddAKnownSensor", [&] { common::CreateUpateResponse r; return sensors.AddAKnownSensor({}, &r); }},
        {"UpdateSensorSetting", [&] { common::CreateUpateResponse r; return sensors.UpdateSensorSetting({}, &r); }},
        {"GetSettingOfSpecificKnownSensor", [&] { sensorsetting::SensorSettingResponse r; return sensors.GetSettingOfSpecificKnownSensor(id, &r); }},
        {"GetAllKnownSensors", [&] { common::UniqueIDListResponse r; return sensors.GetAllKnownSensors(&r); }},
        {"GetASpecificKnownSensor", [&] { sensorsetting::SensorSettingResponse r; return sensors.GetASpecificKnownSensor(id, &r); }},
        {"GetASpecificCalibrationResult", [&] { common::GenericResponse r; return sensors.GetASpecificCalibrationResult(id, &r); }},
        {"GetLatestCalibrationUuidFromKnownDeviceId", [&] { common::UniqueIDResponse r; return sensors.GetLatestCalibrationUuidFromKnownDeviceId(id, &r); }},
        {"UpdateCalibrationVersionUuidInDeviceSettingVersion", [&] { return sensors.UpdateCalibrationVersionUuidInDeviceSettingVersion({}, &done); }},
        {"FilterCalibrationResult", [&] { common::UniqueIDListResponse r; return sensors.FilterCalibrationResult({}, &r); }},
        {"GetLyrRuntimeSettings", [&] { measurement::vex::LyrSensorRuntimeSettingResponse r; return sensors.GetLyrRuntimeSettings(id, &r); }},
        {"SetLyrRuntimeSettings", [&] { return sensors.SetLyrRuntimeSettings({}, &done); }},
        {"GetBodRuntimeSettings", [&] { measurement::vex::BodSensorRuntimeSettingResponse r; return sensors.GetBodRuntimeSettings(id, &r); }},
        {"SetBodRuntimeSettings", [&] { return sensors.SetBodRuntimeSettings({}, &done); }},
        {"GetSensorSettings", [&] { sensorsetting::SensorSettingsReply r; return sensors.GetSensorSettings(id, &r); }},
        {"UpdateSensorSettings", [&] { sensorsetting::SensorSettingsWriteReply r; return sensors.UpdateSensorSettings({}, &r); }},
        {"ResetSensorSettings", [&] { sensorsetting::SensorSettingsWriteReply r; return sensors.ResetSensorSettings({}, &r); }},
        {"PrepareSensorCalibration", [&] { sensorsetting::SensorSettingsWriteReply r; return sensors.PrepareSensorCalibration({}, &r); }},
        {"GetCalibrationHistory", [&] { sensorsetting::CalibrationHistoryReply r; return sensors.GetCalibrationHistory({}, &r); }},
        {"GetCalibrationResult", [&] { common::GenericResponse r; return sensors.GetCalibrationResult(id, &r); }},
        {"GetASpecificMeasurementResult", [&] { measurement::MeasurementResultsResponse r; return results.GetASpecificMeasurementResult(id, &r); }},
        {"AddNewMeasurementResult", [&] { measurement::MeasurementResultsResponse r; return results.AddNewMeasurementResult({}, &r); }},
        {"UpdateMeasurementResult", [&] { measurement::MeasurementResultsResponse r; return results.UpdateMeasurementResult({}, &r); }},
        {"DeleteMeasurementResult", [&] { return results.DeleteMeasurementResult(id, &done); }},
        {"GetFilterMeasurementResult", [&] { measurement::UniqueRsultsListResponse r; return results.GetFilterMeasurementResult({}, &r); }},
        {"ExportReportPDF", [&] { return results.ExportReportPDF({}, &done); }},
        {"ExportReportCSV", [&] { return results.ExportReportCSV({}, &done); }},
        {"ExportReportJSON", [&] { return results.ExportReportJSON({}, &done); }},
        {"GetSensorCalibrationData", [&] { common::GenericResponse r; return results.GetSensorCalibrationData({}, &r); }},
        {"FetchpHCalibrationList", [&] { common::UniqueIDListResponse r; return results.FetchpHCalibrationList(id, &r); }},
        {"FetchO2CalibrationList", [&] { common::UniqueIDListResponse r; return results.FetchO2CalibrationList(id, &r); }},
        {"FetchBODCalibrationList", [&] { common::UniqueIDListResponse r; return results.FetchBODCalibrationList(id, &r); }},
        {"FetchCondCalibrationList", [&] { common::UniqueIDListResponse r; return results.FetchCondCalibrationList(id, &r); }},
        {"FetchTurbCalibrationList", [&] { common::UniqueIDListResponse r; return results.FetchTurbCalibrationList(id, &r); }},
        {"GetCalibrationUUIDFromSensorInternalId", [&] { common::UniqueIDResponse r; return results.GetCalibrationUUIDFromSensorInternalId(id, &r); }},
        {"UpdateO2CalibrationResult", [&] { o2cal::O2CalibrationResultResponse r; return results.UpdateO2CalibrationResult({}, &r); }},
        {"AddNewO2CalibrationResult", [&] { o2cal::O2CalibrationResultResponse r; return results.AddNewO2CalibrationResult({}, &r); }},
        {"ResetToDefaultO2CalibrationResult", [&] { o2cal::O2CalibrationResultResponse r; return results.ResetToDefaultO2CalibrationResult({}, &r); }},
        {"GetpHSensorCalibrationFilterData", [&] { common::GenericResponses r; return results.GetpHSensorCalibrationFilterData({}, &r); }},
        {"GetO2SensorCalibrationFilterData", [&] { common::GenericResponses r; return results.GetO2SensorCalibrationFilterData({}, &r); }},
        {"GetBODSensorCalibrationFilterData", [&] { common::GenericResponses r; return results.GetBODSensorCalibrationFilterData({}, &r); }},
        {"GetCondSensorCalibrationFilterData", [&] { common::GenericResponses r; return results.GetCondSensorCalibrationFilterData({}, &r); }},
        {"GetTurbSensorCalibrationFilterData", [&] { common::GenericResponses r; return results.GetTurbSensorCalibrationFilterData({}, &r); }},
        {"GetInitialHMKCalibrationData", [&] { common::GenericResponse r; return results.GetInitialHMKCalibrationData(id, &r); }},
        {"ResetToDefaultBODCalibrationResult", [&] { bodcal::BodCalibrationResultResponse r; return results.ResetToDefaultBODCalibrationResult({}, &r); }},
        {"CreateApiAccess", [&] { apiaccess::CreateApiAccessResponse r; return access.CreateApiAccess({}, &r); }},
        {"GetApiAccessesForUser", [&] { apiaccess::ApiAccessListResponse r; return access.GetApiAccessesForUser(id, &r); }},
        {"GetApiAccessInfo", [&] { apiaccess::ApiAccessInfoResponse r; return access.GetApiAccessInfo({}, &r); }},
        {"RevokeApiAccess", [&] { apiaccess::RevokeApiAccessResponse r; return access.RevokeApiAccess({}, &r); }},
        {"ValidateApiAccess", [&] { apiaccess::ValidateApiAccessResponse r; return access.ValidateApiAccess({}, &r); }},
    };
    // Uses EXPECT, so one failing operation does not hide the results of those after it.
    for (const auto& [name, operation] : operations) {
        std::string detail;
        // The condition is evaluated before the message is put together, so detail already holds
        // this operation's output when it is printed.
        EXPECT_TRUE(reachedBackend(operation, detail)) << name << ": " << detail;
    }
    // The operations' return values say only that calls arrived. This checks that one value
    // written by an operation came back through another.
    EXPECT_TRUE(active) << "discovery was switched on";

    // Where nothing listens, an operation does not count as reaching the backend.
    MethodSettingServiceClient nowhere("127.0.0.1:" + std::to_string(korvane::testsupport::freeLoopbackPort()));
    // The counter-check of the helper: if reachedBackend answered true for everything, the loop
    // above would pass without meaning anything.
    std::string detail;
    // Whether the client writes status 14 or nothing at all, the helper has to answer false.
    EXPECT_FALSE(reachedBackend([&] { methodsetting::MethodSettingListResponse r; return nowhere.GetAllMethodSettings(&r); },
                                detail)) << detail;
}

// Follows one method through its life: count, create, find in the list, read, delete. Each stage
// needs what the one before it produced, hence the ASSERTs on the calls.
TEST_F(ServiceClients, MethodsAreCreatedListedReadAndDeleted) {
    MethodSettingServiceClient client(backend.target());
    // Counting first lets the test compare against whatever the backend already holds instead of
    // assuming an empty list.
    methodsetting::MethodSettingListResponse before;
    ASSERT_TRUE(client.GetAllMethodSettings(&before));

    methodsetting::MethodSetting method;
    method.mutable_header()->set_name("Client test method");
    method.mutable_header()->set_version("1");
    // A made-up user who is not on record; the creation is still expected to succeed. Creator and
    // editor are the same, as for a method nobody has changed yet.
    const std::string user = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    method.mutable_header()->set_createdbyuseruuid(user);
    method.mutable_header()->set_editedbyuseruuid(user);
    status::RequestStatus created;
    ASSERT_TRUE(client.CreateMethodSettings(method, &created));
    // The return value and this flag answer different questions: the first says that a reply came,
    // the second that the backend accepted the method.
    EXPECT_TRUE(created.successfull()) << created.DebugString();

    methodsetting::MethodSettingListResponse after;
    ASSERT_TRUE(client.GetAllMethodSettings(&after));
    // Exactly one more than before: an unchanged count would mean nothing was stored, a count two
    // higher that it was stored twice.
    ASSERT_EQ(after.methodsettings_size(), before.methodsettings_size() + 1);
    // The reply to the creation is a bare status without an id, so the id has to be looked up by
    // name in the new list. With several matches the last would win.
    std::string id;
    for (const auto& stored : after.methodsettings())
        if (stored.header().name() == "Client test method") id = stored.header().itemuuid();
    // Stops here if the name was not found, since the read and the deletion below would otherwise
    // be sent with an empty id.
    ASSERT_FALSE(id.empty());

    common::UniqueID unique;
    unique.set_uuid(id);
    common::GenericResponse one;
    ASSERT_TRUE(client.GetASpecificMethodSetting(unique, &one));
    // GenericResponse wraps its content, so the test looks at the status inside it and leaves the
    // content packed.
    EXPECT_TRUE(one.status().successfull());
    status::RequestStatus deleted;
    // Deletes by the same id that the read has just shown to be valid, so a refusal here concerns
    // the deletion and not the id.
    ASSERT_TRUE(client.DeleteMethodSetting(unique, &deleted));
    EXPECT_TRUE(deleted.successfull());
}

// Short checks of four clients that need no prepared data. They share the backend but none relies
// on what another did.
TEST_F(ServiceClients, AuditEntriesClockNetworkAndSensorManagerAddress) {
    AuditTrailManagementServiceClient audit(backend.target());
    audittrail::AuditTrail entry;
    entry.set_item("client-test-item");
    status::RequestStatus logged;
    ASSERT_TRUE(audit.LogAuditTrail(entry, &logged));
    // Default filters; the check is that the query is answered, not which entries it finds.
    audittrail::AuditTrailFilters filters;
    audittrail::UniqueAuditTrailListResponse found;
    ASSERT_TRUE(audit.GetFilterAuditTrails(filters, &found));

    DateTimeServiceClient clock(backend.target());
    systemservice::DataTimeUTCResponse now;
    EXPECT_TRUE(clock.GetClockTimeUTC(&now));
    // A null reply makes the call return false instead of being written through, even though the
    // backend is up and would answer.
    EXPECT_FALSE(clock.GetClockTimeUTC(nullptr));

    NetworkServiceClient network(backend.target());
    appsettings::NetworkSettingsResponse settings;
    EXPECT_TRUE(network.GetNetworkSettings(&settings));

    MeasurementServiceClient measurement(backend.target());
    sensorsmessages::SensorManagerIpAddressGetResponse address;
    ASSERT_TRUE(measurement.GetSensorManagerIpAddress(&address));
    // Nothing in this test has set an address, so the backend must have one of its own to give out
    // from the start.
    EXPECT_FALSE(address.ip_address().empty());
    EXPECT_FALSE(measurement.ScanForWirelessSensors(nullptr));
    // Initialised because the call may leave it untouched on failure. Its value is not checked, as
    // either state is valid on a new backend.
    bool active = false;
    EXPECT_TRUE(measurement.GetSensorDiscoveryState(active));
}

// Entries handed in while the backend is down reach it once it is back, each once, with its own
// time, also when the interface stopped meanwhile: the next one sends what the first kept.
TEST_F(ServiceClients, TheOutboxKeepsEntriesUntilARestartedBackendStoresEachOnce) {
    // Declared before the outboxes and so destroyed after them: the directory is still there while
    // the second outbox shuts down.
    QTemporaryDir kept;
    ASSERT_TRUE(kept.isValid());
    // Shared between both outboxes and the queries at the end, so the same client object also has
    // to get over the backend's restart.
    auto client = std::make_shared<AuditTrailManagementServiceClient>(backend.target());
    // Held by pointer so that the test can destroy it midway, which stands for the interface being
    // closed with entries still unsent.
    auto first = std::make_unique<AuditTrailOutbox>(client, 100ms, kept.path());
    // Stopped before the first entry is handed in, so none can slip through and all three have to
    // be kept.
    backend.stop();
    // What was sent, by item name, for comparison with what the database holds at the end.
    std::map<std::string, std::string> sentTimes;
    for (int i = 0; i < 3; ++i) {
        audittrail::AuditTrail entry;
        entry.set_item("outbox-" + std::to_string(i));
        entry.set_comments("-");
        // Each entry carries its own id, set by the sender before the first attempt, so it stays
        // the same however often the entry is sent.
        entry.set_log_id(QUuid::createUuid().toString().toStdString());
        // The minutes differ, 10, 11 and 12 for i = 0, 1 and 2, so a stored entry with another
        // one's time, or with the time of delivery, would be noticed.
        entry.set_ts_at("2027-01-05T02:1" + std::to_string(i) + ":00+0100");
        sentTimes[entry.item()] = entry.ts_at();
        first->SendAuditTrail(entry);
    }
    // Keeps the reports of failed attempts out of the test's output until the outbox has run
    // empty.
    testing::internal::CaptureStderr();
    EXPECT_EQ(first->pending(), 3u);
    // Runs the destructor. From here on the entries exist only in the directory, where the next
    // check expects one file for each of them.
    first.reset();
    EXPECT_EQ(QDir(kept.path()).entryList(QDir::Files).size(), 3);
    AuditTrailOutbox outbox(client, 100ms, kept.path());
    // Checked before the backend is started, so the three can only have been read from the files,
    // and by the time the constructor has returned.
    EXPECT_EQ(outbox.pending(), 3u);
    ASSERT_TRUE(backend.start()) << backend.output();
    // The clock starts once the backend is up. The loop looks every 20 ms and gives up after 30 s,
    // so a stuck outbox fails the test instead of hanging it.
    const auto restarted = std::chrono::steady_clock::now();
    while (outbox.pending() > 0 && std::chrono::steady_clock::now() - restarted < 30s) std::this_thread::sleep_for(20ms);
    // Ends the capture and drops the text; without this the next capture of the stream would abort
    // the test program.
    testing::internal::GetCapturedStderr();
    // The loop can end by success or by running out of time, and this tells the two apart.
    ASSERT_EQ(outbox.pending(), 0u);

    audittrail::AuditTrailFilters all;
    // An upper limit far in the future, so entries are found even when their times lie ahead of
    // the clock of the machine running the test.
    all.set_datato("9999-12-31T23:59:59Z");
    audittrail::UniqueAuditTrailListResponse found;
    ASSERT_TRUE(client->GetFilterAuditTrails(all, &found));
    // A list of times per item and not a single time, so that an entry stored twice stays visible
    // as two values.
    std::map<std::string, std::vector<std::string>> storedTimes;
    // The filter's reply lists ids only, so each entry is read on its own to get its item and
    // time.
    for (const auto& id : found.uniqueaudittrail()) {
        common::UniqueID request;
        request.set_uuid(id.uuid());
        audittrail::AuditTrailResponse reply;
        ASSERT_TRUE(client->GetASpecificAuditTrail(request, &reply));
        // Entries that this test did not send are passed over; the audit trail may hold others.
        if (sentTimes.count(reply.audittrail().item()))
            storedTimes[reply.audittrail().item()].push_back(reply.audittrail().ts_at());
    }
    // One comparison covers three faults: a lost entry gives an empty list (operator[] creates
    // it), a duplicate gives two values, and a changed time gives one value that differs. The time
    // must come back as the same text, offset included.
    for (const auto& [item, time] : sentTimes) EXPECT_EQ(storedTimes[item], std::vector<std::string>{time}) << item;
    // The outbox is still alive here, so the files have to go as entries are delivered and not
    // only when it is destroyed.
    EXPECT_TRUE(QDir(kept.path()).entryList(QDir::Files).isEmpty());
}

// An entry the database refuses (a user it does not hold) holds up no other and is dropped once
// the database has stored another.
TEST_F(ServiceClients, AnEntryTheDatabaseRefusesHoldsUpNoOther) {
    auto client = std::make_shared<AuditTrailManagementServiceClient>(backend.target());
    // No directory is passed, so this test is about the order of delivery and not about keeping
    // entries over a restart.
    AuditTrailOutbox outbox(client, 100ms);
    audittrail::AuditTrail refused;
    refused.set_item("outbox-unknown-user");
    refused.set_log_id(QUuid::createUuid().toString().toStdString());
    // Both halves of the pair are random, so they point to no stored user or version, and this is
    // what the database refuses. The good entry below names no user at all.
    refused.mutable_useruuidpair()->set_itemuuid(QUuid::createUuid().toString().toStdString());
    refused.mutable_useruuidpair()->set_versionuuid(QUuid::createUuid().toString().toStdString());
    audittrail::AuditTrail good;
    good.set_item("outbox-good");
    good.set_log_id(QUuid::createUuid().toString().toStdString());
    // Opened before the first entry is handed in, because the line checked below may be written at
    // any time after that.
    testing::internal::CaptureStderr();
    // The refused entry goes first on purpose: if the outbox insisted on delivering strictly in
    // turn, the good one would never get through and the wait below would run out.
    outbox.SendAuditTrail(refused);
    outbox.SendAuditTrail(good);
    const auto sent = std::chrono::steady_clock::now();
    while (outbox.pending() > 0 && std::chrono::steady_clock::now() - sent < 30s) std::this_thread::sleep_for(20ms);
    // Read before the checks, so the capture is closed even if the next ASSERT leaves the test.
    const std::string log = testing::internal::GetCapturedStderr();
    // An empty outbox does not say which entry was stored and which dropped. The log line below
    // accounts for the refused one, and the read from the database for the good one.
    ASSERT_EQ(outbox.pending(), 0u);
    EXPECT_NE(log.find("it is dropped"), std::string::npos) << log;
    common::UniqueID id;
    // The id set by the sender is also the id under which the entry is stored, so it can be read
    // back without a search.
    id.set_uuid(good.log_id());
    audittrail::AuditTrailResponse reply;
    ASSERT_TRUE(client->GetASpecificAuditTrail(id, &reply));
    EXPECT_EQ(reply.audittrail().item(), "outbox-good");
}

// Creates a log session, appends to it and reads it back, then tries the results and sensor
// clients with empty, refused and null input.
TEST_F(ServiceClients, LogSessionsResultsAndKnownSensors) {
    MeasurementLogServiceClient log(backend.target());
    measurementlog::MeasurementLogSession session;
    session.set_createdbyuseruuid(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString());
    common::UniqueIDResponse created;
    ASSERT_TRUE(log.CreateLogSession(session, &created));
    // Fatal, since the session's id from this reply is used in every log call that follows.
    ASSERT_TRUE(created.status().successfull()) << created.DebugString();
    // The appended records carry only the session's id and no data of their own, which the backend
    // is expected to accept.
    for (int i = 0; i < 3; ++i) {
        measurementlog::AppendLogRecordRequest append;
        append.set_sessionuuid(created.uuid());
        status::RequestStatus appended;
        ASSERT_TRUE(log.AppendLogRecord(append, &appended));
        EXPECT_TRUE(appended.successfull());
    }
    common::UniqueID id;
    id.set_uuid(created.uuid());
    measurementlog::MeasurementLogRecordListResponse records;
    ASSERT_TRUE(log.GetLogRecords(id, &records));
    // The list is asked for by session, so the count equals the three appends whatever else is
    // logged.
    EXPECT_EQ(records.records_size(), 3);
    measurementlog::MeasurementLogSessionResponse read;
    EXPECT_TRUE(log.GetLogSession(id, &read));
    EXPECT_FALSE(log.GetAllLogSessions(nullptr));

    VexMeasurementResultsServiceClient results(backend.target());
    measurement::ResultFilters filters;
    measurement::UniqueRsultsListResponse found;
    EXPECT_TRUE(results.GetFilterMeasurementResult(filters, &found));
    // An empty list: there is nothing to export, so the backend refuses, but with a proper reply.
    // The call is true and the flag in the reply false.
    measurement::ResultsList exported;
    status::RequestStatus refused;
    EXPECT_TRUE(results.ExportReportCSV(exported, &refused)) << "a refusal inside the reply is the caller's";
    EXPECT_FALSE(refused.successfull());
    // The id is that of a log session, not of a result. That does not matter, as the missing reply
    // alone makes the call fail.
    EXPECT_FALSE(results.GetASpecificMeasurementResult(id, nullptr));

    SensorSettingsSerivceClient sensors(backend.target());
    common::UniqueIDListResponse known;
    EXPECT_TRUE(sensors.GetAllKnownSensors(&known));
    // Opened after the successful call, so the text searched below can come only from the one with
    // the null reply.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(sensors.GetAllKnownSensors(nullptr));
    // Searched for and not compared as a whole, because the logger may put a time stamp and a note
    // in front of it.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("gRpcClient: GetAllKnownSensors: arg response pointer is null"),
              std::string::npos);
}

// Covers the clients whose real operations would change the device or hand out access, so several
// are tried only with a null reply.
TEST_F(ServiceClients, ApiAccessDataTransferAndDeviceReset) {
    korvane::clients::ApiAccessServiceClient access(backend.target());
    common::UniqueID user;
    user.set_uuid(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString());
    apiaccess::ApiAccessListResponse accesses;
    EXPECT_TRUE(access.GetApiAccessesForUser(user, &accesses));
    // An unknown user is no error: the call succeeds with an empty list.
    EXPECT_EQ(accesses.accesses_size(), 0);
    // A default request without any details. The check is that a reply comes back, and what it
    // says is left open.
    apiaccess::CreateApiAccessRequest create;
    apiaccess::CreateApiAccessResponse created;
    EXPECT_TRUE(access.CreateApiAccess(create, &created)) << "a refusal inside the reply is the caller's";
    EXPECT_FALSE(access.RevokeApiAccess(apiaccess::ApiAccessActionRequest(), nullptr));

    DataTransferServiceClient transfer(backend.target());
    status::RequestStatus reset;
    EXPECT_TRUE(transfer.ResetScheduledTaskTrackFile(&reset));
    EXPECT_FALSE(transfer.ExportData(datatransfer::DataExportRequest(), nullptr));
    DeviceResetServiceClient device(backend.target());
    // A reset of the device must not start when its outcome could not be reported, so the null
    // reply has to be noticed before anything goes out.
    EXPECT_FALSE(device.FactoryReset(devicereset::DeviceResetRequest(), nullptr)) << "nothing is sent";
}

// Two kinds of outage with one client object: a process that is there but does not answer, which
// runs into the deadline, and one that is gone, where the connection has to be made anew.
TEST_F(ServiceClients, AFrozenBackendCostsOneDeadlineAndARestartedOneAnswersAgain) {
    MethodSettingServiceClient client(backend.target());
    methodsetting::MethodSettingListResponse methods;
    // Also opens the connection. The frozen call then waits on an established one and ends with
    // status 4, not with a failure to connect.
    ASSERT_TRUE(client.GetAllMethodSettings(&methods));

    // A stopped process keeps its sockets, as the kernel holds them open, so the client sees no
    // disconnect, only silence.
    backend.signal(SIGSTOP);
    // The signal takes effect with a delay. This waits at most 200 times 5 ms, about one second,
    // until the process is really stopped; a call sent earlier might still be answered.
    for (int i = 0; i < 200 && !backend.stopped(); ++i) std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(backend.stopped());
    const auto frozen = std::chrono::steady_clock::now();
    testing::internal::CaptureStderr();
    // Blocks until the deadline passes, which is the time measured here.
    EXPECT_FALSE(client.GetAllMethodSettings(&methods));
    const std::string line = testing::internal::GetCapturedStderr();
    const auto took = std::chrono::steady_clock::now() - frozen;
    // Thawed before the results are checked, so the backend is running again whatever the checks
    // find.
    backend.signal(SIGCONT);
    EXPECT_NE(line.find("4: "), std::string::npos) << line;
    // The limits fit a single deadline of about five seconds. Ending sooner would mean the call
    // did not wait for it, and a second attempt inside the call would bring the time to about ten
    // seconds, past the upper limit.
    EXPECT_GE(took, 4900ms);
    EXPECT_LT(took, 7s);
    // Thawed, it answers again; under load its first answer can miss one deadline.
    bool thawed = client.GetAllMethodSettings(&methods);
    // Catches only the second attempt, whose failure would decide the test; the text stays empty
    // if the first one already succeeded.
    testing::internal::CaptureStderr();
    if (!thawed) thawed = client.GetAllMethodSettings(&methods);
    const std::string thawFailure = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(thawed) << thawFailure;

    backend.stop();
    testing::internal::CaptureStderr();
    // A call while the backend is down makes the channel notice the loss, so that it is already
    // retrying during the pause below.
    EXPECT_FALSE(client.GetAllMethodSettings(&methods));
    testing::internal::GetCapturedStderr();
    std::this_thread::sleep_for(3s);  // long enough for gRPC to back off, were it not capped
    ASSERT_TRUE(backend.start()) << backend.output();
    // Taken after start() has returned, so the backend's own start-up time does not count against
    // the client.
    const auto answering = std::chrono::steady_clock::now();
    bool answered = false;
    testing::internal::CaptureStderr();
    while (!answered && std::chrono::steady_clock::now() - answering < 5s) answered = client.GetAllMethodSettings(&methods);
    // The loop above retries without a pause, so this can grow long; the message below shows only
    // its first 400 characters.
    const std::string failures = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(answered) << failures.substr(0, 400) << backend.output();
    // Stricter than the 5 s for which the loop keeps trying: a client that recovers after 3 s
    // passes the check above and fails this one, which separates slow from not at all.
    EXPECT_LT(std::chrono::steady_clock::now() - answering, 2500ms);
}

namespace {

// What a call wrote to standard error (where also the log goes before the logger is set up),
// without the console's time stamps and its note about the logger.
std::string failureOutput(const std::function<bool()>& operation, bool& result) {
    // Unlike reachedBackend this takes only standard error, and it must likewise not be nested in
    // another capture of that stream.
    testing::internal::CaptureStderr();
    result = operation();
    // The first group holds the start of the text or the line break before the stamp, and the
    // replacement "$1" puts it back. Thus lines stay separate, and a stamped "14: text" becomes
    // plain "14: text".
    static const std::regex console(R"((^|\n)\d{4}-\d\d-\d\d \d\d:\d\d:\d\d: \(Warning: Logger Not initialized\): )");
    return std::regex_replace(testing::internal::GetCapturedStderr(), console, "$1");
}

}  // namespace

// Each client's own report of a call to a backend that is not there, and of a missing response.
TEST(ServiceClientsWithoutBackend, EachClientReportsAFailureInItsOwnWay) {
    // A port that was free a moment ago and has no listener, so a connection is refused at once
    // and the call ends with status 14 without waiting for a deadline.
    const std::string nowhere = "127.0.0.1:" + std::to_string(korvane::testsupport::freeLoopbackPort());
    MeasurementServiceClient measurement(nowhere);
    VexMeasurementResultsServiceClient results(nowhere);
    SensorSettingsSerivceClient sensors(nowhere);
    MethodSettingServiceClient methods(nowhere);
    MeasurementLogServiceClient log(nowhere);
    AuditTrailManagementServiceClient audit(nowhere);
    DateTimeServiceClient clock(nowhere);
    NetworkServiceClient network(nowhere);
    DataTransferServiceClient transfer(nowhere);
    DeviceResetServiceClient device(nowhere);
    korvane::clients::ApiAccessServiceClient access(nowhere);
    common::UniqueID id;
    status::RequestStatus status;
    common::GenericResponse generic;
    // Starts true, the opposite of a cleared flag, so that a failed read which reset it would be
    // noticed at the end.
    bool active = true;
    // Status 14, some text and exactly one line end. The text itself is left open, as it comes
    // from gRPC and contains the address.
    const std::string failed = "14: [^\n]+\n";
    // One call with the output it must produce; the name appears only in failure messages.
    struct Case {
        const char* name;
        std::function<bool()> operation;
        std::string output;  // a regular expression over the whole output
    };
    // Cases marked "down" pass a valid reply and fail on the connection; those marked "no
    // response" pass null and fail before it. An empty pattern demands silence, which also holds
    // for the network client when the backend is down. Clients that trace write their entry line
    // even for a null reply, so it stands before the error. The text for UpdateMethodSettings
    // names RidUridMethodSetting and not the operation; the patterns record such texts exactly as
    // they are written.
    const std::vector<Case> cases{
        {"measurement, down", [&] { measurement::vex::AirPressureResponse r; return measurement.GetCurrentAirPressure(&r); },
         failed},
        {"discovery state, down", [&] { return measurement.GetSensorDiscoveryState(active); }, failed},
        {"measurement, no response", [&] { return measurement.ScanForWirelessSensors(nullptr); }, ""},
        {"results, down",
         [&] { measurement::MeasurementResultsResponse r; return results.GetASpecificMeasurementResult(id, &r); },
         "VexMeasurementResultsServiceClient: " + failed},
        {"results, no response", [&] { return results.ExportReportCSV(measurement::ResultsList(), nullptr); }, ""},
        {"sensor settings, traced, no response",
         [&] { return sensors.GetSensorCurrentPersistedSetting(sensorsetting::SensorSettingsPayload(), nullptr); },
         "SensorSettingsSerivceClient::GetSensorCurrentPersistedSetting\n"},
        {"sensor settings, start and end, down", [&] { return sensors.GetASpecificCalibrationResult(id, &generic); },
         "start SensorSettingsSerivceClient::GetASpecificCalibrationResult\n"
         "end SensorSettingsSerivceClient::GetASpecificCalibrationResult\n"
         "helperFn_handle_grpc_status::" + failed},
        {"sensor settings, down", [&] { return sensors.SetBodRuntimeSettings({}, &status); },
         "helperFn_handle_grpc_status::" + failed},
        {"methods, no response", [&] { return methods.UpdateMethodSettings(methodsetting::MethodSetting(), nullptr); },
         "MethodSettingServiceClient::UpdateMethodSettings\n"
         "gRpcClient: RidUridMethodSetting: arg response pointer is null\n"},
        {"log sessions, down",
         [&] { measurementlog::MeasurementLogSessionListResponse r; return log.GetAllLogSessions(&r); },
         "MeasurementLogServiceClient::GetAllLogSessions\n" + failed},
        {"audit trail, traced, no response", [&] { return audit.LogAuditTrail(audittrail::AuditTrail(), nullptr); },
         "AuditTrailManagementServiceClient::LogAuditTrail\ngRpcClient: LogAuditTrail: arg response pointer is null\n"},
        {"audit trail, no response",
         [&] { return audit.GetFilterAuditTrails(audittrail::AuditTrailFilters(), nullptr); }, ""},
        {"audit trail, down",
         [&] { audittrail::AuditTrailResponse r; return audit.GetASpecificAuditTrail(id, &r); }, failed},
        {"clock, down", [&] { systemservice::DataTimeUTCResponse r; return clock.GetClockTimeUTC(&r); }, failed},
        {"network, down", [&] { return network.SetNetworkSettingsToDefault(&status); }, ""},
        {"data transfer, down", [&] { return transfer.ResetScheduledTaskTrackFile(&status); }, failed},
        {"device reset, down",
         [&] { devicereset::DeviceResetResponse r; return device.FactoryReset(devicereset::DeviceResetRequest(), &r); },
         failed},
        {"api access, down",
         [&] { apiaccess::ApiAccessListResponse r; return access.GetApiAccessesForUser(id, &r); },
         "ApiAccessServiceClient RPC failed: " + failed},
        {"api access, no response", [&] { return access.GetApiAccessInfo(apiaccess::ApiAccessActionRequest(), nullptr); },
         ""},
    };
    for (const auto& c : cases) {
        // Starts true, so the check for false passes only if the operation ran and returned false.
        bool result = true;
        const std::string output = failureOutput(c.operation, result);
        EXPECT_FALSE(result) << c.name;
        // regex_match has to cover the whole output, so an extra line, a missing one or a second
        // report of the same failure fails the case, which a search would let through.
        EXPECT_TRUE(std::regex_match(output, std::regex(c.output))) << c.name << ":\n" << output;
    }
    // The flag was passed to the discovery state case above, whose call failed; a caller can
    // therefore keep showing the last known state.
    EXPECT_TRUE(active) << "a failed read leaves the flag as it was";
}
