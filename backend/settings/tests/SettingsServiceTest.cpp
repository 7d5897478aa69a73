// The platform and the instrument settings services over a real loopback channel, read and
// written through their clients, on the factory rows of a database of their own.
#include <gtest/gtest.h>

#include <cmath>

#include "SettingsDb.h"
#include "clients/ApplicationSettingsServiceClient.h"
#include "clients/TessaroApplicationSettingsServiceClient.h"
#include "grpcserver/GrpcHost.h"
#include "settings/ApplicationSettingsManagementServiceImpl.h"
#include "settings/TessaroApplicationSettingsServiceImpl.h"

using MiscSettings = TessaroApplicationSettingsServiceImpl::MiscSettings;

namespace {

// Both services work on the one store from the base fixture, so a value written by a client passes
// through the channel, the service and the store into the database, and is read back the same way.
class SettingsService : public korvane::settingstest::SettingsDb {
protected:
    // The database is created once for the suite; the rows are renewed before each test, so the
    // expected version numbers do not depend on test order.
    static void SetUpTestSuite() { createDatabase("settings_service"); }
    void SetUp() override {
        // The base has to run first, since it creates the store that both services are given.
        SettingsDb::SetUp();
        instrument = std::make_shared<TessaroApplicationSettingsServiceImpl>(store, false);
        // The listener captures the fixture, so the service must not call it once the fixture is
        // gone.
        instrument->setMiscSettingsListener([this](const MiscSettings& settings) { heard.push_back(settings); });
        host = std::make_shared<korvane::grpcserver::GrpcHost>(korvane::grpcserver::GrpcHostSettings{"Settings test"});
        host->addService(std::make_shared<ApplicationSettingsManagementServiceImpl>(
            store, korvane::settingstest::anyActingUser(), false));
        host->addService(instrument);
        // The clients are built after this step because they need the address of the running host.
        ASSERT_TRUE(host->initialize());
        platformClient = std::make_unique<korvane::clients::ApplicationSettingsServiceClient>(host->address());
        instrumentClient = std::make_unique<korvane::clients::TessaroApplicationSettingsServiceClient>(host->address());
    }
    void TearDown() override {
        // The host stops first, so that no call is being served while the store is taken down. The
        // fixture's reference to the instrument service, which was given the store, goes before
        // the base releases the store and removes its connection.
        host->uninitialize();
        instrument.reset();
        SettingsDb::TearDown();
    }
    void setStoredPayload(const QString& name, const QString& value) {
        QSqlQuery q(db);
        // Overwrites the payload of the current version in place, past the store and its checks
        // and without adding a version. The name must match an existing row, because an UPDATE
        // that matches none still succeeds.
        ASSERT_TRUE(
            q.prepare("UPDATE t_ApplicationSettings_version SET settings_value = :v WHERE "
                      "ApplicationSettings_version_id = (SELECT current_version_id FROM "
                      "t_ApplicationSettings WHERE settings_name = :n)"));
        q.bindValue(":v", value);
        q.bindValue(":n", name);
        ASSERT_TRUE(q.exec());
    }

    std::shared_ptr<TessaroApplicationSettingsServiceImpl> instrument;
    std::shared_ptr<korvane::grpcserver::GrpcHost> host;
    std::unique_ptr<korvane::clients::ApplicationSettingsServiceClient> platformClient;
    std::unique_ptr<korvane::clients::TessaroApplicationSettingsServiceClient> instrumentClient;
    std::vector<MiscSettings> heard;
};

TEST_F(SettingsService, PlatformSettingsAreReadAndChangedThroughTheClient) {
    proto::korvane::ds::appsettings::UserManagementSettingsResponse users;
    // The client's return value tells whether the call went through; the outcome of the request
    // itself is in the status of the reply. Both are checked throughout.
    ASSERT_TRUE(platformClient->GetUserManagementSettings(&users));
    ASSERT_TRUE(users.status().successfull());
    EXPECT_FALSE(users.usermanagementsettings().enabled());

    auto changed = users.usermanagementsettings();
    changed.set_enabled(true);
    changed.mutable_header()->set_version("41");  // a stale or wrong header does not pick the number
    proto::korvane::ds::status::RequestStatus status;
    ASSERT_TRUE(platformClient->UpdateUserManagementSettings(changed, &status));
    ASSERT_TRUE(status.successfull());
    ASSERT_TRUE(platformClient->GetUserManagementSettings(&users));
    EXPECT_TRUE(users.usermanagementsettings().enabled());
    // The factory row is version 1, so the first change becomes 2 although the header sent 41.
    EXPECT_EQ(users.usermanagementsettings().header().version(), "2");

    proto::korvane::ds::appsettings::GenericSettingRequest unknown;
    unknown.set_name("NoSuchSetting");
    proto::korvane::ds::appsettings::GenericSettingResponse generic;
    EXPECT_TRUE(platformClient->GetGenericSetting(unknown, &generic));  // the call went through
    EXPECT_EQ(generic.status().error().code(), 404);
}

TEST_F(SettingsService, MiscSettingsReachTheListenerOnlyAfterASuccessfulChange) {
    proto::korvane::ds::tessaro::appsettings::MiscSettingsResponse misc;
    ASSERT_TRUE(instrumentClient->GetMiscSettings(&misc));
    ASSERT_TRUE(misc.status().successfull());
    EXPECT_EQ(misc.misc_settings().manual_temperature(), 25.0);

    MiscSettings changed = misc.misc_settings();
    changed.set_external_calibration("NOT_ACCEPTED");
    changed.set_manual_temperature(21.5);
    proto::korvane::ds::status::RequestStatus status;
    ASSERT_TRUE(instrumentClient->UpdateMiscSettings(changed, &status));
    ASSERT_TRUE(status.successfull());
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].external_calibration(), "NOT_ACCEPTED");

    // JSON, the form in which settings are stored, has no number for NaN or infinity. The call
    // itself succeeds and the refusal comes in the status.
    for (double notFinite : {std::nan(""), static_cast<double>(INFINITY)}) {
        MiscSettings refused = changed;
        refused.set_manual_temperature(notFinite);
        proto::korvane::ds::status::RequestStatus refusal;
        ASSERT_TRUE(instrumentClient->UpdateMiscSettings(refused, &refusal));
        EXPECT_FALSE(refusal.successfull());
    }
    // The factory rows already hold these settings, so creating them again is a conflict, not a
    // change.
    proto::korvane::ds::status::RequestStatus duplicate;
    ASSERT_TRUE(instrumentClient->CreateMiscSettings(changed, &duplicate));
    EXPECT_EQ(duplicate.error().code(), 409);
    proto::korvane::ds::tessaro::appsettings::ActiveMethodSettings method;
    method.set_active_method("GENERIC");
    ASSERT_TRUE(instrumentClient->UpdateActiveMethodSettings(method, &status));
    EXPECT_TRUE(status.successfull());
    // Still the one entry from the accepted update: two refused updates, the refused creation and
    // a successful change of another settings type have added none.
    EXPECT_EQ(heard.size(), 1u);

    ASSERT_TRUE(instrumentClient->GetMiscSettings(&misc));
    EXPECT_EQ(misc.misc_settings().manual_temperature(), 21.5);
    // Factory version 1 plus one accepted update gives 2, so the refused requests left no version
    // behind.
    EXPECT_EQ(misc.misc_settings().header().version(), "2");
}

TEST_F(SettingsService, StoredPayloadsThatCannotBeReadAreFailures) {
    setStoredPayload("MiscSettings", R"({"measurementUnit":"CELCIUS","manualTemperature":25})");
    proto::korvane::ds::tessaro::appsettings::MiscSettingsResponse misc;
    ASSERT_TRUE(instrumentClient->GetMiscSettings(&misc));
    EXPECT_EQ(misc.misc_settings().manual_temperature(), 25.0);  // an integer reads as its value

    // Protobuf's own JSON mapping accepts a quoted number for a double, so this case pins a
    // stricter reading: 25 is taken, "25.0" is not.
    setStoredPayload("MiscSettings", R"({"manualTemperature":"25.0"})");
    ASSERT_TRUE(instrumentClient->GetMiscSettings(&misc));
    EXPECT_FALSE(misc.status().successfull());
    EXPECT_EQ(misc.status().error().text(), "Failed to convert json string to proto message");
    // The field stays unset, so a client cannot mistake default values for stored ones. The
    // message still held the settings of the previous read, so this also shows that the reply
    // replaced them.
    EXPECT_FALSE(misc.has_misc_settings());

    setStoredPayload("AuditTrailSettings", R"({"auditTrailActive":1})");
    proto::korvane::ds::appsettings::AuditTrailSettingsResponse audit;
    ASSERT_TRUE(platformClient->GetAuditTrailSettings(&audit));
    // A record that exists but cannot be read gives 500, unlike the 404 for a name that is not
    // known.
    EXPECT_EQ(audit.status().error().code(), 500);
    EXPECT_FALSE(audit.has_audittrailsettings());
}

}  // namespace
