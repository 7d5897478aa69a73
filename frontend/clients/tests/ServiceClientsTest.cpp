// The touch interface's clients against the real backend on a test database: every operation
// with a caller once, a frozen backend costing one deadline, and a restarted one answering the
// same client object again.
#include <gtest/gtest.h>

#include <QUuid>

#include <chrono>
#include <csignal>

#include "BackendProcess.h"
#include "clients/ApiAccessServiceClient.h"
#include "frontend/clients/AuditTrailManagementServiceClient.h"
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

class ServiceClients : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(backend.start()) << backend.output(); }
    korvane::testsupport::BackendProcess backend{KORVANE_LEDGERD_PATH, "ui_clients"};
};

TEST_F(ServiceClients, MethodsAreCreatedListedReadAndDeleted) {
    MethodSettingServiceClient client(backend.target());
    methodsetting::MethodSettingListResponse before;
    ASSERT_TRUE(client.GetAllMethodSettings(&before));

    methodsetting::MethodSetting method;
    method.mutable_header()->set_name("Client test method");
    method.mutable_header()->set_version("1");
    const std::string user = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    method.mutable_header()->set_createdbyuseruuid(user);
    method.mutable_header()->set_editedbyuseruuid(user);
    status::RequestStatus created;
    ASSERT_TRUE(client.CreateMethodSettings(method, &created));
    EXPECT_TRUE(created.successfull()) << created.DebugString();

    methodsetting::MethodSettingListResponse after;
    ASSERT_TRUE(client.GetAllMethodSettings(&after));
    ASSERT_EQ(after.methodsettings_size(), before.methodsettings_size() + 1);
    std::string id;
    for (const auto& stored : after.methodsettings())
        if (stored.header().name() == "Client test method") id = stored.header().itemuuid();
    ASSERT_FALSE(id.empty());

    common::UniqueID unique;
    unique.set_uuid(id);
    common::GenericResponse one;
    ASSERT_TRUE(client.GetASpecificMethodSetting(unique, &one));
    EXPECT_TRUE(one.status().successfull());
    status::RequestStatus deleted;
    ASSERT_TRUE(client.DeleteMethodSetting(unique, &deleted));
    EXPECT_TRUE(deleted.successfull());
}

TEST_F(ServiceClients, AuditEntriesClockNetworkAndSensorManagerAddress) {
    AuditTrailManagementServiceClient audit(backend.target());
    audittrail::AuditTrail entry;
    entry.set_item("client-test-item");
    status::RequestStatus logged;
    ASSERT_TRUE(audit.LogAuditTrail(entry, &logged));
    audittrail::AuditTrailFilters filters;
    audittrail::UniqueAuditTrailListResponse found;
    ASSERT_TRUE(audit.GetFilterAuditTrails(filters, &found));

    DateTimeServiceClient clock(backend.target());
    systemservice::DataTimeUTCResponse now;
    EXPECT_TRUE(clock.GetClockTimeUTC(&now));
    EXPECT_FALSE(clock.GetClockTimeUTC(nullptr));

    NetworkServiceClient network(backend.target());
    appsettings::NetworkSettingsResponse settings;
    EXPECT_TRUE(network.GetNetworkSettings(&settings));

    MeasurementServiceClient measurement(backend.target());
    sensorsmessages::SensorManagerIpAddressGetResponse address;
    ASSERT_TRUE(measurement.GetSensorManagerIpAddress(&address));
    EXPECT_FALSE(address.ip_address().empty());
    EXPECT_FALSE(measurement.ScanForWirelessSensors(nullptr));
    bool active = false;
    EXPECT_TRUE(measurement.GetSensorDiscoveryState(active));
}

TEST_F(ServiceClients, LogSessionsResultsAndKnownSensors) {
    MeasurementLogServiceClient log(backend.target());
    measurementlog::MeasurementLogSession session;
    session.set_createdbyuseruuid(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString());
    common::UniqueIDResponse created;
    ASSERT_TRUE(log.CreateLogSession(session, &created));
    ASSERT_TRUE(created.status().successfull()) << created.DebugString();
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
    EXPECT_EQ(records.records_size(), 3);
    measurementlog::MeasurementLogSessionResponse read;
    EXPECT_TRUE(log.GetLogSession(id, &read));
    EXPECT_FALSE(log.GetAllLogSessions(nullptr));

    VexMeasurementResultsServiceClient results(backend.target());
    measurement::ResultFilters filters;
    measurement::UniqueRsultsListResponse found;
    EXPECT_TRUE(results.GetFilterMeasurementResult(filters, &found));
    measurement::ResultsList exported;
    status::RequestStatus refused;
    EXPECT_TRUE(results.ExportReportCSV(exported, &refused)) << "a refusal inside the reply is the caller's";
    EXPECT_FALSE(refused.successfull());
    EXPECT_FALSE(results.GetASpecificMeasurementResult(id, nullptr));

    SensorSettingsSerivceClient sensors(backend.target());
    common::UniqueIDListResponse known;
    EXPECT_TRUE(sensors.GetAllKnownSensors(&known));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(sensors.GetAllKnownSensors(nullptr));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("gRpcClient: GetAllKnownSensors: arg response pointer is null"),
              std::string::npos);
}

TEST_F(ServiceClients, ApiAccessDataTransferAndDeviceReset) {
    korvane::clients::ApiAccessServiceClient access(backend.target());
    common::UniqueID user;
    user.set_uuid(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString());
    apiaccess::ApiAccessListResponse accesses;
    EXPECT_TRUE(access.GetApiAccessesForUser(user, &accesses));
    EXPECT_EQ(accesses.accesses_size(), 0);
    apiaccess::CreateApiAccessRequest create;
    apiaccess::CreateApiAccessResponse created;
    EXPECT_TRUE(access.CreateApiAccess(create, &created)) << "a refusal inside the reply is the caller's";
    EXPECT_FALSE(access.RevokeApiAccess(apiaccess::ApiAccessActionRequest(), nullptr));

    DataTransferServiceClient transfer(backend.target());
    status::RequestStatus reset;
    EXPECT_TRUE(transfer.ResetScheduledTaskTrackFile(&reset));
    EXPECT_FALSE(transfer.ExportData(datatransfer::DataExportRequest(), nullptr));
    DeviceResetServiceClient device(backend.target());
    EXPECT_FALSE(device.FactoryReset(devicereset::DeviceResetRequest(), nullptr)) << "nothing is sent";
}

TEST_F(ServiceClients, AFrozenBackendCostsOneDeadlineAndARestartedOneAnswersAgain) {
    MethodSettingServiceClient client(backend.target());
    methodsetting::MethodSettingListResponse methods;
    ASSERT_TRUE(client.GetAllMethodSettings(&methods));

    backend.signal(SIGSTOP);
    for (int i = 0; i < 200 && !backend.stopped(); ++i) std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(backend.stopped());
    const auto frozen = std::chrono::steady_clock::now();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(client.GetAllMethodSettings(&methods));
    const std::string line = testing::internal::GetCapturedStderr();
    const auto took = std::chrono::steady_clock::now() - frozen;
    backend.signal(SIGCONT);
    EXPECT_NE(line.find("4: "), std::string::npos) << line;
    EXPECT_GE(took, 4900ms);
    EXPECT_LT(took, 7s);
    // Thawed, it answers again; under load its first answer can miss one deadline.
    bool thawed = client.GetAllMethodSettings(&methods);
    testing::internal::CaptureStderr();
    if (!thawed) thawed = client.GetAllMethodSettings(&methods);
    const std::string thawFailure = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(thawed) << thawFailure;

    backend.stop();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(client.GetAllMethodSettings(&methods));
    testing::internal::GetCapturedStderr();
    std::this_thread::sleep_for(3s);  // long enough for gRPC to back off, were it not capped
    ASSERT_TRUE(backend.start()) << backend.output();
    const auto answering = std::chrono::steady_clock::now();
    bool answered = false;
    testing::internal::CaptureStderr();
    while (!answered && std::chrono::steady_clock::now() - answering < 5s) answered = client.GetAllMethodSettings(&methods);
    const std::string failures = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(answered) << failures.substr(0, 400) << backend.output();
    EXPECT_LT(std::chrono::steady_clock::now() - answering, 2500ms);
}
