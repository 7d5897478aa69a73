// The calibration clients against the real pH and oxygen calibration services on loopback,
// over a database of its own: what the service decides comes back in the response with true,
// a missing response or a stopped service gives false.
#include "EntityTables.h"

#include "clients/O2CalibrationServiceClient.h"
#include "clients/PhCalibrationServiceClient.h"
#include "dblayer/DbO2CalibrationManagement.h"
#include "dblayer/DbPhCalibrationManagement.h"
#include "grpcserver/GrpcHost.h"
#include "o2calibration/O2CalibrationServiceImpl.h"
#include "phcalibration/PhCalibrationServiceImpl.h"
#include "usermanagement/ActingUserCheck.h"

using namespace korvane;
namespace common = proto::korvane::ds::common;
namespace phpb = proto::korvane::ds::phcal;

namespace {

constexpr char kUser[] = "{11111111-0000-4000-a000-000000000001}";

class UserManagementOff : public usermanagement::UserManagementSetting {
public:
    std::optional<bool> isUserManagementEnabled() override { return false; }
};

class CalibrationClients : public entitytest::EntityDb {
protected:
    static void SetUpTestSuite() { createDatabase("calibration_clients"); }

    void SetUp() override {
        EntityDb::SetUp();
        auto acting = std::make_shared<usermanagement::ActingUserCheck>(nullptr, std::make_shared<UserManagementOff>());
        auto phManager = std::make_shared<korvane::phcal::PhCalibrationManager>(
            std::make_shared<dblayer::DbPhCalibrationManagement>(connection("ClientsPh")), nullptr, nullptr, nullptr,
            nullptr, acting);
        o2Manager = std::make_shared<o2cal::O2CalibrationManager>(
            std::make_shared<dblayer::DbO2CalibrationManagement>(connection("ClientsO2")), nullptr, nullptr, acting);
        host = std::make_shared<grpcserver::GrpcHost>(grpcserver::GrpcHostSettings{"Calibration services"});
        host->addService(std::make_shared<phCalibrationServiceImpl>(phManager, false));
        host->addService(std::make_shared<o2CalibrationServiceImpl>(o2Manager, false));
        ASSERT_TRUE(host->initialize());
    }
    void TearDown() override {
        host->uninitialize();
        o2Manager.reset();
        QSqlDatabase::removeDatabase("ClientsPh");
        QSqlDatabase::removeDatabase("ClientsO2");
    }
    std::unique_ptr<QSqlDatabase> connection(const QString& name) {
        auto c = std::make_unique<QSqlDatabase>(QSqlDatabase::cloneDatabase(db, name));
        EXPECT_TRUE(c->open());
        return c;
    }

    std::shared_ptr<o2cal::O2CalibrationManager> o2Manager;
    std::shared_ptr<grpcserver::GrpcHost> host;
};

TEST_F(CalibrationClients, PhClientCarriesTheServiceAnswersAndReportsTransportFailures) {
    clients::PhCalibrationServiceClient client(host->address());
    phpb::PhBuffer buffer;
    buffer.mutable_header()->set_name("Acid");
    buffer.mutable_header()->set_createdbyuseruuid(kUser);
    buffer.set_active(true);
    common::CreateUpateResponse created;
    ASSERT_TRUE(client.CreatePhBuffer(buffer, &created));
    ASSERT_TRUE(created.status().successfull());

    common::UniqueIDListResponse all;
    ASSERT_TRUE(client.GetAllPhBuffers(&all));
    EXPECT_EQ(std::vector<std::string>(all.uuids().begin(), all.uuids().end()),
              std::vector<std::string>{created.itemversionuuidpair().itemuuid()});
    phpb::CheckName name;
    name.set_name("Acid");
    phpb::CheckNameResponse found;
    ASSERT_TRUE(client.CheckIfPhBufferNameExist(name, &found));
    EXPECT_TRUE(found.nameexist() && found.active());
    EXPECT_EQ(found.header().itemuuid(), created.itemversionuuidpair().itemuuid());

    common::UniqueID unknown;
    unknown.set_uuid("{00000000-0000-4000-8000-00000000dead}");
    phpb::PhBufferResponse missing;
    EXPECT_TRUE(client.GetASpecificPhBuffer(unknown, &missing)) << "the service's refusal is no transport failure";
    EXPECT_FALSE(missing.status().successfull());

    EXPECT_FALSE(client.GetAllPhBuffers(nullptr));
    EXPECT_FALSE(client.CheckIfPhBufferNameExist(name, nullptr));
    host->uninitialize();
    common::UniqueIDListResponse afterStop;
    EXPECT_FALSE(client.GetAllPhBuffers(&afterStop));
    EXPECT_EQ(afterStop.uuids_size(), 0);
}

TEST_F(CalibrationClients, O2ClientCarriesTheServiceAnswersAndReportsTransportFailures) {
    clients::O2CalibrationServiceClient client(host->address());
    proto::korvane::ds::o2cal::O2CalibrationStatusResponse status;
    ASSERT_TRUE(client.GetCurrentO2CalibrationStatus(&status));
    EXPECT_TRUE(status.status().successfull());

    common::UniqueID unknown;
    unknown.set_uuid("{00000000-0000-4000-8000-00000000dead}");
    proto::korvane::ds::o2cal::O2CalibrationSettingResponse setting;
    EXPECT_TRUE(client.GetASpecificVersionOfO2CalibrationSetting(unknown, &setting));
    EXPECT_FALSE(setting.status().successfull());
    proto::korvane::ds::status::RequestStatus start;
    EXPECT_TRUE(client.StartO2Calibration(&start));
    EXPECT_FALSE(start.successfull()) << "nothing initialised";

    EXPECT_FALSE(client.GetASpecificO2CalibrationResult(unknown, nullptr));
    host->uninitialize();
    EXPECT_FALSE(client.GetCurrentO2CalibrationStatus(&status));
}

}  // namespace
