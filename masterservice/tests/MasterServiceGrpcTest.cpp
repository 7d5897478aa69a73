#include "controllers/DeviceResetController.h"
#include "controllers/MasterServiceController.h"
#include "controllers/ServiceNotificationController.h"
#include "controllers/SystemImportController.h"
#include "grpc/MasterServiceImpl.h"
#include "grpcserver/GrpcHost.h"
#include "utils/grpc/ClientChannel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using korvane::DeviceResetController;
using korvane::ServiceNotificationController;
using korvane::SystemImportController;

// The master service over a real loopback channel, with no unit to launch and no database.
class MasterServiceGrpcTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.addService(std::make_shared<MasterServiceImpl>(
            std::make_unique<MasterServiceRequestHandler>(&systemImport, &deviceReset, &notification), true));
        ASSERT_TRUE(host.initialize());
        stub = grpc::korvane::masterservice::MasterService::NewStub(
            korvane::utils::grpc::makeClientChannel(host.address()));
    }
    void TearDown() override { host.uninitialize(); }

    grpc::Status resetDevice(proto::korvane::ds::devicereset::DeviceResetType type) {
        proto::korvane::ds::devicereset::DeviceResetRequest request;
        request.set_resettype(type);
        google::protobuf::Empty reply;
        grpc::ClientContext context;
        context.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(2));
        return stub->ResetDevice(&context, request, &reply);
    }
    grpc::Status importDatabase() {
        proto::korvane::ds::datatransfer::DataImportRequest request;
        request.set_datalocation("/nowhere/export.tar.gz");
        google::protobuf::Empty reply;
        grpc::ClientContext context;
        context.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(2));
        return stub->ImportDatabase(&context, request, &reply);
    }

    korvane::MasterServiceController master{nullptr, {}, false};
    DeviceResetController deviceReset{nullptr, &master, nullptr, nullptr};
    SystemImportController systemImport{nullptr, &master, nullptr, nullptr};
    ServiceNotificationController notification{nullptr};
    korvane::grpcserver::GrpcHost host{korvane::grpcserver::GrpcHostSettings{"Master service under test"}};
    std::unique_ptr<grpc::korvane::masterservice::MasterService::Stub> stub;
};

TEST_F(MasterServiceGrpcTest, CallsAreAnsweredBeforeTheMainThreadActs) {
    QSignalSpy resetAsked(&deviceReset, &DeviceResetController::confirmDeviceReset);
    ASSERT_TRUE(resetDevice(proto::korvane::ds::devicereset::kFactoryReset).ok());
    EXPECT_EQ(resetAsked.count(), 0);  // posted, not yet handled
    EXPECT_TRUE(resetAsked.wait(2000));
}

TEST_F(MasterServiceGrpcTest, NotificationReachesTheController) {
    QSignalSpy received(&notification, &ServiceNotificationController::notificationReceived);
    proto::korvane::ds::servicenotification::ServiceStatusNotification request;
    request.set_severity(proto::korvane::ds::servicenotification::kCritical);
    request.set_title("Datenbank");
    request.set_message("Wiederherstellung fehlgeschlagen: ö");
    google::protobuf::Empty reply;
    grpc::ClientContext context;
    ASSERT_TRUE(stub->NotifyServiceStatus(&context, request, &reply).ok());
    ASSERT_TRUE(received.wait(2000));
    EXPECT_TRUE(notification.hasNotification());
    EXPECT_EQ(notification.severity(), 3);
    EXPECT_FALSE(notification.isInformational());
    EXPECT_EQ(notification.title(), "Datenbank");
    EXPECT_EQ(notification.message(), QString::fromUtf8("Wiederherstellung fehlgeschlagen: ö"));
}

TEST_F(MasterServiceGrpcTest, OnlyAFactoryResetIsCarriedOut) {
    QSignalSpy resetAsked(&deviceReset, &DeviceResetController::confirmDeviceReset);
    for (auto type : {proto::korvane::ds::devicereset::kMethodReset,
                      proto::korvane::ds::devicereset::kNetworkSettingReset,
                      proto::korvane::ds::devicereset::kDeviceRollback}) {
        EXPECT_TRUE(resetDevice(type).ok());
    }
    EXPECT_TRUE(importDatabase().ok());  // a marker that the calls before it have been handled
    QSignalSpy importAsked(&systemImport, &SystemImportController::confirmSystemImport);
    ASSERT_TRUE(importAsked.wait(2000));
    EXPECT_EQ(resetAsked.count(), 0);
}

// A second reset or import while one awaits confirmation is refused; after the answer a new one is asked.
TEST_F(MasterServiceGrpcTest, SecondRequestWhileOneAwaitsConfirmationIsRefused) {
    QSignalSpy resetAsked(&deviceReset, &DeviceResetController::confirmDeviceReset);
    QSignalSpy importAsked(&systemImport, &SystemImportController::confirmSystemImport);
    ASSERT_TRUE(resetDevice(proto::korvane::ds::devicereset::kFactoryReset).ok());
    ASSERT_TRUE(resetAsked.wait(2000));
    ASSERT_TRUE(resetDevice(proto::korvane::ds::devicereset::kFactoryReset).ok());
    ASSERT_TRUE(importDatabase().ok());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(resetAsked.count(), 1);
    EXPECT_EQ(importAsked.count(), 0);

    emit deviceReset.confirmedDeviceReset(false);
    ASSERT_TRUE(importDatabase().ok());
    EXPECT_TRUE(importAsked.wait(2000));
}

TEST(ServiceNotificationControllerTest, HoldsTheLastNotificationUntilAcknowledged) {
    ServiceNotificationController controller(nullptr);
    QSignalSpy changed(&controller, &ServiceNotificationController::notificationChanged);
    QSignalSpy received(&controller, &ServiceNotificationController::notificationReceived);
    controller.acknowledge();
    EXPECT_EQ(changed.count(), 0);
    emit controller.serviceStatusNotified(0, "", "first");
    EXPECT_TRUE(controller.isInformational());
    emit controller.serviceStatusNotified(2, "T", "second");
    EXPECT_EQ(received.count(), 2);
    EXPECT_FALSE(controller.isInformational());
    EXPECT_EQ(controller.message(), "second");
    controller.acknowledge();
    EXPECT_FALSE(controller.hasNotification());
    EXPECT_EQ(controller.title(), "T");
    EXPECT_EQ(changed.count(), 3);
}

}  // namespace
