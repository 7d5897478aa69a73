// The time zone of the date and time record and the schedule type of the export settings over a
// real loopback channel, on the factory rows of a database of their own: what is no zone or no
// schedule type of the list is refused with its reason and nothing is stored.
#include <gtest/gtest.h>

#include "SettingsDb.h"
#include "UnaryCall.h"
#include "grpcserver/GrpcHost.h"
#include "settings/ApplicationSettingsManagementServiceImpl.h"

#include <grpcpp/create_channel.h>

namespace {

namespace app = proto::korvane::ds::appsettings;
namespace common = proto::korvane::ds::common;
using RequestStatus = proto::korvane::ds::status::RequestStatus;
using Stub = grpc::korvane::applicationsettings::ApplicationSettingsManagement::Stub;
using korvane::testsupport::unaryCall;

// User id written into the header of each record these tests send, as the user who makes the
// change.
const char* const USER = "{0c0c0c0c-1111-4222-8333-444444444444}";

// Each test gets its own host, service and client stub over the store of the base fixture. All
// reads and writes go through the stub, so the checks see what a client would see.
class TransferSettingsRefusal : public korvane::settingstest::SettingsDb {
protected:
    static void SetUpTestSuite() { createDatabase("transfer_settings_refusal"); }
    void SetUp() override {
        SettingsDb::SetUp();
        host = std::make_shared<korvane::grpcserver::GrpcHost>(korvane::grpcserver::GrpcHostSettings{"Settings test"});
        host->addService(std::make_shared<ApplicationSettingsManagementServiceImpl>(
            store, korvane::settingstest::anyActingUser(), false));
        // The address is read only after initialize(), once the host is up. If this assertion
        // fails, the stub stays null and the test body is skipped, but TearDown still runs.
        ASSERT_TRUE(host->initialize());
        stub = grpc::korvane::applicationsettings::ApplicationSettingsManagement::NewStub(
            grpc::CreateChannel(host->address(), grpc::InsecureChannelCredentials()));
    }
    void TearDown() override {
        // The host stops first because its service was given the store that the base class set up
        // and may now release.
        host->uninitialize();
        SettingsDb::TearDown();
    }
    app::DateTimeSettings storedClock() {
        return unaryCall(*stub, &Stub::GetDateTimeSettings, google::protobuf::Empty()).datetimesettings();
    }
    // Reads the export settings for kSystem. The schedule test takes this record, changes it and
    // reads it again to see the outcome.
    app::DataTransferSetting storedExport() {
        app::DataTransferSettingRequest request;
        request.set_datatype(common::kSystem);
        return unaryCall(*stub, &Stub::GetDataExportSettings, request).datatransfer_setting();
    }

    std::shared_ptr<korvane::grpcserver::GrpcHost> host;
    std::unique_ptr<Stub> stub;
};

TEST_F(TransferSettingsRefusal, ATimeZoneIsStoredOnlyWhenItIsOne) {
    // The refused zones come first, so each of them is tried against the factory zone.
    // "Europe/Berlin\n" shows that a valid name with a trailing newline is refused and not
    // trimmed.
    const struct {
        const char* zone;
        bool stored;
    } cases[] = {
        {"Mars/Olympus", false}, {"+25:00", false},       {"", false},           {"Europe/Berlin\n", false},
        {"Europe/Athens", true}, {"America/New_York", true}, {"UTC", true},      {"Asia/Jerusalem", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        // Read anew for each case because an accepted case changes the record: when
        // "America/New_York" is tried, the stored zone is already "Europe/Athens".
        const app::DateTimeSettings before = storedClock();
        app::DateTimeSettings changed = before;
        changed.set_timezone(c.zone);
        changed.mutable_header()->set_createdbyuseruuid(USER);
        const RequestStatus reply = unaryCall(*stub, &Stub::UpdateDateTimeSettings, changed);
        EXPECT_EQ(reply.successfull(), c.stored);
        // The reason quotes the zone exactly as sent, so the empty zone gives Unknown time zone:
        // "" with nothing between the quotes.
        EXPECT_EQ(reply.error().text(), c.stored ? "" : "Unknown time zone: \"" + std::string(c.zone) + "\"");
        EXPECT_EQ(storedClock().timezone(), c.stored ? c.zone : before.timezone());

        if (c.stored) continue;
        // Only refused zones go on to the create call, which must refuse them with the same text
        // as the update.
        const RequestStatus created = unaryCall(*stub, &Stub::CreateDateTimeSettings, changed);
        EXPECT_FALSE(created.successfull());
        EXPECT_EQ(created.error().text(), reply.error().text());
    }
}

// A record that holds a zone no longer known (stored before this check) keeps its other fields
// writable as long as the zone stays as it is.
TEST_F(TransferSettingsRefusal, AStoredZoneOutsideTheDatabaseStaysWritable) {
    // The old zone is written straight into the table because the service would refuse it as a
    // change. The empty string is what runSql must return here for the test to go on.
    ASSERT_EQ(korvane::entitytest::runSql(db, "UPDATE t_ApplicationSettings_version SET settings_value = "
                                              "replace(settings_value, 'Europe/Berlin', 'Old/Zone')"),
              "");
    app::DateTimeSettings changed = storedClock();
    // Proves that the replacement hit the record. Otherwise the update below would run with a
    // known zone and show nothing about old ones.
    ASSERT_EQ(changed.timezone(), "Old/Zone");
    changed.set_dateformat("1");
    changed.mutable_header()->set_createdbyuseruuid(USER);
    const RequestStatus reply = unaryCall(*stub, &Stub::UpdateDateTimeSettings, changed);
    EXPECT_TRUE(reply.successfull()) << reply.ShortDebugString();
    EXPECT_EQ(storedClock().dateformat(), "1");
}

TEST_F(TransferSettingsRefusal, AScheduleTypeIsStoredOnlyWhenItIsOneOfTheList) {
    // The type is a plain int so that values outside the list, such as 99 and -1, can stand beside
    // the named constants.
    const struct {
        int type;
        bool stored;
    } cases[] = {
        {99, false}, {-1, false}, {6, false}, {common::kDaily, true}, {common::kWeekly, true},
        {common::kMonthly, true}, {common::kQuaterly, true}, {common::kYearly, true}, {common::kNone, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const app::DataTransferSetting before = storedExport();
        app::DataTransferSetting changed = before;
        changed.mutable_export_setting()->set_datascheduletype(static_cast<common::DataScheduleType>(c.type));
        // The location is the same in every case, so the outcome depends on the schedule type
        // alone.
        changed.mutable_export_setting()->set_datalocation("MTP");
        changed.mutable_header()->set_createdbyuseruuid(USER);
        const RequestStatus reply = unaryCall(*stub, &Stub::UpdateDataExportSettings, changed);
        EXPECT_EQ(reply.successfull(), c.stored) << reply.ShortDebugString();
        // The number is appended without quotes, so -1 gives "Unknown schedule type: -1".
        EXPECT_EQ(reply.error().text(), c.stored ? "" : "Unknown schedule type: " + std::to_string(c.type));
        // After a refusal the stored type must still be the one read at the start of this pass;
        // after an accepted update it must be the new one.
        EXPECT_EQ(static_cast<int>(storedExport().export_setting().datascheduletype()),
                  c.stored ? c.type : static_cast<int>(before.export_setting().datascheduletype()));

        if (c.stored) continue;
        const RequestStatus created = unaryCall(*stub, &Stub::CreateDataExportSettings, changed);
        EXPECT_FALSE(created.successfull());
        EXPECT_EQ(created.error().text(), reply.error().text());
    }
}

}  // namespace
