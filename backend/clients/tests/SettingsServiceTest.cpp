// The platform and the instrument settings services over a real loopback channel, read and
// written through their clients, on the factory rows of a database of their own.
#include <gtest/gtest.h>

#include <cmath>

#include "SettingsDb.h"
#include "clients/ApplicationSettingsServiceClient.h"
#include "clients/TessaroApplicationSettingsServiceClient.h"
#include "grpcserver/GrpcHost.h"
#include "utils/ProgramTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include "settings/ApplicationSettingsManagementServiceImpl.h"
#include "settings/TessaroApplicationSettingsServiceImpl.h"

using MiscSettings = TessaroApplicationSettingsServiceImpl::MiscSettings;

namespace {

class SettingsService : public korvane::settingstest::SettingsDb {
protected:
    static void SetUpTestSuite() { createDatabase("settings_service"); }
    void SetUp() override {
        SettingsDb::SetUp();
        instrument = std::make_shared<TessaroApplicationSettingsServiceImpl>(store, false);
        instrument->setMiscSettingsListener([this](const MiscSettings& settings) { heard.push_back(settings); });
        host = std::make_shared<korvane::grpcserver::GrpcHost>(korvane::grpcserver::GrpcHostSettings{"Settings test"});
        host->addService(std::make_shared<ApplicationSettingsManagementServiceImpl>(
            store, korvane::settingstest::anyActingUser(), false));
        host->addService(instrument);
        ASSERT_TRUE(host->initialize());
        platformClient = std::make_unique<korvane::clients::ApplicationSettingsServiceClient>(host->address());
        instrumentClient = std::make_unique<korvane::clients::TessaroApplicationSettingsServiceClient>(host->address());
    }
    void TearDown() override {
        host->uninitialize();
        instrument.reset();
        SettingsDb::TearDown();
    }
    void setStoredPayload(const QString& name, const QString& value) {
        QSqlQuery q(db);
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

    for (double notFinite : {std::nan(""), static_cast<double>(INFINITY)}) {
        MiscSettings refused = changed;
        refused.set_manual_temperature(notFinite);
        proto::korvane::ds::status::RequestStatus refusal;
        ASSERT_TRUE(instrumentClient->UpdateMiscSettings(refused, &refusal));
        EXPECT_FALSE(refusal.successfull());
    }
    proto::korvane::ds::status::RequestStatus duplicate;
    ASSERT_TRUE(instrumentClient->CreateMiscSettings(changed, &duplicate));
    EXPECT_EQ(duplicate.error().code(), 409);
    proto::korvane::ds::tessaro::appsettings::ActiveMethodSettings method;
    method.set_active_method("GENERIC");
    ASSERT_TRUE(instrumentClient->UpdateActiveMethodSettings(method, &status));
    EXPECT_TRUE(status.successfull());
    EXPECT_EQ(heard.size(), 1u);

    ASSERT_TRUE(instrumentClient->GetMiscSettings(&misc));
    EXPECT_EQ(misc.misc_settings().manual_temperature(), 21.5);
    EXPECT_EQ(misc.misc_settings().header().version(), "2");
}

// Once on, the audit trail is never switched off through the service, typed or generic; writes
// that keep it on still pass.
TEST_F(SettingsService, TheAuditTrailOnceSwitchedOnIsNeverSwitchedOff) {
    namespace appsettings = proto::korvane::ds::appsettings;
    const auto auditTrailOn = [this] {
        appsettings::AuditTrailSettingsResponse audit;
        EXPECT_TRUE(platformClient->GetAuditTrailSettings(&audit));
        EXPECT_TRUE(audit.status().successfull());
        return audit.audittrailsettings().audit_trail_activated();
    };
    appsettings::AuditTrailSettingsResponse current;
    ASSERT_TRUE(platformClient->GetAuditTrailSettings(&current));
    appsettings::AuditTrailSettings settings = current.audittrailsettings();
    proto::korvane::ds::status::RequestStatus status;
    settings.set_audit_trail_activated(false);  // off while off is no change of rule
    ASSERT_TRUE(platformClient->UpdateAuditTrailSettings(settings, &status));
    EXPECT_TRUE(status.successfull());
    appsettings::UserManagementSettingsResponse users;  // the trail goes on after user management
    ASSERT_TRUE(platformClient->GetUserManagementSettings(&users));
    appsettings::UserManagementSettings management = users.usermanagementsettings();
    management.set_enabled(true);
    ASSERT_TRUE(platformClient->UpdateUserManagementSettings(management, &status));
    ASSERT_TRUE(status.successfull()) << status.ShortDebugString();
    settings.set_audit_trail_activated(true);
    ASSERT_TRUE(platformClient->UpdateAuditTrailSettings(settings, &status));
    ASSERT_TRUE(status.successfull());
    ASSERT_TRUE(auditTrailOn());

    appsettings::GenericSettingRequest name;
    name.set_name("AuditTrailSettings");
    appsettings::GenericSettingResponse stored;
    ASSERT_TRUE(platformClient->GetGenericSetting(name, &stored));
    ASSERT_TRUE(stored.status().successfull());
    const std::string versionBefore = stored.setting().header().version();

    settings.set_audit_trail_activated(false);
    proto::korvane::ds::status::RequestStatus refused;
    ASSERT_TRUE(platformClient->UpdateAuditTrailSettings(settings, &refused));
    EXPECT_FALSE(refused.successfull());
    EXPECT_EQ(refused.error().text(), "The audit trail stays on once switched on");
    for (const char* payload : {R"({"auditTrailActive":false})", "{}", "not json"}) {
        SCOPED_TRACE(payload);
        appsettings::GenericSetting generic = stored.setting();
        generic.set_json_payload(payload);
        proto::korvane::ds::status::RequestStatus genericRefused;
        ASSERT_TRUE(platformClient->UpdateGenericSetting(generic, &genericRefused));
        EXPECT_FALSE(genericRefused.successfull());
        EXPECT_EQ(genericRefused.error().text(), std::string(payload) == "not json"
                                                     ? "The payload does not read as AuditTrailSettings, so it is not stored"
                                                     : "The audit trail stays on once switched on");
    }
    EXPECT_TRUE(auditTrailOn());
    ASSERT_TRUE(platformClient->GetGenericSetting(name, &stored));
    EXPECT_EQ(stored.setting().header().version(), versionBefore) << "a refused write stores no version";

    settings.set_audit_trail_activated(true);
    ASSERT_TRUE(platformClient->UpdateAuditTrailSettings(settings, &status));
    EXPECT_TRUE(status.successfull());
    EXPECT_TRUE(auditTrailOn());
}

TEST_F(SettingsService, StoredPayloadsThatCannotBeReadAreFailures) {
    setStoredPayload("MiscSettings", R"({"measurementUnit":"CELCIUS","manualTemperature":25})");
    proto::korvane::ds::tessaro::appsettings::MiscSettingsResponse misc;
    ASSERT_TRUE(instrumentClient->GetMiscSettings(&misc));
    EXPECT_EQ(misc.misc_settings().manual_temperature(), 25.0);  // an integer reads as its value

    setStoredPayload("MiscSettings", R"({"manualTemperature":"25.0"})");
    ASSERT_TRUE(instrumentClient->GetMiscSettings(&misc));
    EXPECT_FALSE(misc.status().successfull());
    EXPECT_EQ(misc.status().error().text(), "Failed to convert json string to proto message");
    EXPECT_FALSE(misc.has_misc_settings());

    // A boolean key of another type reads as false.
    setStoredPayload("AuditTrailSettings", R"({"auditTrailActive":1})");
    proto::korvane::ds::appsettings::AuditTrailSettingsResponse audit;
    ASSERT_TRUE(platformClient->GetAuditTrailSettings(&audit));
    EXPECT_TRUE(audit.status().successfull());
    EXPECT_FALSE(audit.audittrailsettings().audit_trail_activated());
}

}  // namespace

namespace {

// The login support's service code against stand-in scripts in the instrument's file tree
// below a temporary root: a sudo that runs its arguments and a validation script that records
// them and exits with the code the test wrote.
class ServiceCodeService : public korvane::settingstest::SettingsDb {
protected:
    static void SetUpTestSuite() { createDatabase("settings_service_code"); }
    void SetUp() override {
        SettingsDb::SetUp();
        ASSERT_TRUE(root.isValid());
        write("/bin/sudo", "#!/bin/sh\nexec \"$@\"\n");
        write("/etc/kvn_hotp_secret/korvane-tessaro.challenge", "ABCD1234EFGH5678\n");
        setExitCode(0);
        korvane::utils::ProgramTable::setStandIn("sudo", (root.path() + "/bin/sudo").toStdString());
    }
    void TearDown() override {
        if (host) host->uninitialize();
        korvane::utils::ProgramTable::clearStandIns();
        SettingsDb::TearDown();
    }
    void write(const QString& path, const QByteArray& text) {
        QDir().mkpath(QFileInfo(root.path() + path).path());
        QFile file(root.path() + path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    void setExitCode(int code) {
        write("/usr/bin/kvn_sys_hotp_validate_otp.sh",
              QByteArray("#!/bin/sh\necho \"$*\" >> '") + root.path().toUtf8() + "/calls'\nexit " +
                  QByteArray::number(code) + "\n");
    }
    void start(bool onInstrument) {
        if (host) host->uninitialize();
        QFile::remove(root.path() + "/calls");
        auto validator = std::make_shared<const korvane::applicationsettings::ServiceCodeValidator>(
            onInstrument, root.path(), [] { return std::string("SN-0042"); });
        host = std::make_shared<korvane::grpcserver::GrpcHost>(korvane::grpcserver::GrpcHostSettings{"Service code test"});
        host->addService(std::make_shared<ApplicationSettingsManagementServiceImpl>(
            store, korvane::settingstest::anyActingUser(), false, validator));
        ASSERT_TRUE(host->initialize());
        client = std::make_unique<korvane::clients::ApplicationSettingsServiceClient>(host->address());
    }
    void setUserManagement(bool enabled) {
        proto::korvane::ds::appsettings::UserManagementSettingsResponse current;
        ASSERT_TRUE(client->GetUserManagementSettings(&current));
        auto settings = current.usermanagementsettings();
        settings.set_enabled(enabled);
        proto::korvane::ds::status::RequestStatus status;
        ASSERT_TRUE(client->UpdateUserManagementSettings(settings, &status));
        ASSERT_TRUE(status.successfull());
    }
    bool userManagementEnabled() {
        proto::korvane::ds::appsettings::UserManagementSettingsResponse current;
        EXPECT_TRUE(client->GetUserManagementSettings(&current));
        return current.usermanagementsettings().enabled();
    }
    QStringList calls() {
        QFile file(root.path() + "/calls");
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir root;
    std::shared_ptr<korvane::grpcserver::GrpcHost> host;
    std::unique_ptr<korvane::clients::ApplicationSettingsServiceClient> client;
};

struct ServiceCodeCase {
    const char* name;
    bool onInstrument;
    bool auditTrailOn;
    int exitCode;
    const char* otp;
    bool switchedOff;
    bool scriptRuns;
};

TEST_F(ServiceCodeService, UserManagementGoesOffOnlyForAnAcceptedCodeWithoutAuditTrail) {
    const ServiceCodeCase cases[] = {
        {"accepted", true, false, 0, "ab12-cd34 ef56", true, true},
        {"refused by the script", true, false, 1, "AB12CD34EF56", false, true},
        {"script failure", true, false, 2, "AB12CD34EF56", false, true},
        {"off the instrument", false, false, 0, "AB12CD34EF56", false, false},
        {"eleven characters", true, false, 0, "AB12-CD34-EF5", false, false},
        {"shell text", true, false, 0, "AB12CD34EF5;", false, false},
        // Last: the audit trail stays on once switched on.
        {"audit trail on", true, true, 0, "AB12CD34EF56", false, false},
    };
    for (const ServiceCodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.onInstrument);
        setExitCode(c.exitCode);
        setUserManagement(true);
        if (c.auditTrailOn) {
            proto::korvane::ds::appsettings::AuditTrailSettingsResponse auditTrail;
            ASSERT_TRUE(client->GetAuditTrailSettings(&auditTrail));
            auto settings = auditTrail.audittrailsettings();
            settings.set_audit_trail_activated(true);
            proto::korvane::ds::status::RequestStatus status;
            ASSERT_TRUE(client->UpdateAuditTrailSettings(settings, &status));
            ASSERT_TRUE(status.successfull());
        }
        proto::korvane::ds::appsettings::ServiceCodeRequest request;
        request.set_otp(c.otp);
        proto::korvane::ds::status::RequestStatus status;
        ASSERT_TRUE(client->DisableUserManagementWithServiceCode(request, &status));
        EXPECT_EQ(status.successfull(), c.switchedOff);
        EXPECT_EQ(userManagementEnabled(), !c.switchedOff);
        const QStringList expected =
            c.scriptRuns ? QStringList{"AB12CD34EF56 ABCD1234EFGH5678 SN-0042 " + root.path() +
                                       "/etc/kvn_hotp_secret/kvn_hotp_secret.key"}
                         : QStringList{};
        EXPECT_EQ(calls(), expected);
    }
}

}  // namespace
