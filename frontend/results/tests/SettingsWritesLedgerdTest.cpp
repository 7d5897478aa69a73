// The settings writes of the touch interface that sent no acting user, against korvane-ledgerd
// with user management on: a user who holds the right saves each, it reads back and names that
// user as its editor; a user without the right is refused and nothing changes.
#include <gtest/gtest.h>

#include "BackendProcess.h"
#include "LedgerdUserSetup.h"
#include "clients/ApplicationSettingsServiceClient.h"
#include "clients/UsermanagementServiceClient.h"
#include "constants/SettingsNames.h"
#include "constants/UserManagementDefaults.h"
#include "frontend/core/features/settings/DisplaySettingsController.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/core/qmlutils/CoreConstants.h"
#include "frontend/results/ResultsController.h"

#include <QUuid>
#include <grpcpp/create_channel.h>

#include <functional>

namespace appsettings = proto::korvane::ds::appsettings;
using korvane::clients::ApplicationSettingsServiceClient;

namespace {

class SettingsWritesLedgerd : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed start is a fatal failure in SetUp, and GoogleTest then skips the test body, so
        // no test runs against a backend that is not there.
        ASSERT_TRUE(backend.startAlone()) << backend.output();
        settings = std::make_shared<ApplicationSettingsServiceClient>(backend.target());
    }

    // A user of the role logged in on an interface controller of its own.
    std::unique_ptr<UserMangementController> loggedIn(const std::string& name, const std::string& id) {
        // Each login gets its own controller, so the user a save acts for comes from the
        // controller handed to it and not from an earlier login.
        auto users = std::make_unique<UserMangementController>(
            nullptr, nullptr, std::make_shared<korvane::gRPC::UsermanagementServiceClient>(backend.target()), nullptr,
            UserMangementController::FirstRead::AccessOnly);
        users->loginUser(QString::fromStdString(name), "Secret-1");
        // EXPECT, because the ASSERT macros return without a value and do not compile in a
        // function that returns one. A failed login is reported and the caller still gets its
        // controller.
        EXPECT_EQ(users->currentUserUuid().toStdString(), id) << name;
        return users;
    }

    // The editor of the record's version in force.
    std::string editorOf(const std::string& record) {
        appsettings::GenericSettingRequest request;
        request.set_name(record);
        appsettings::GenericSettingResponse reply;
        EXPECT_TRUE(settings->GetGenericSetting(request, &reply) && reply.status().successfull()) << record;
        // Parsed and printed again so that braces or letter case in the stored id do not matter;
        // the expected id goes through the same steps.
        return QUuid::fromString(QString::fromStdString(reply.setting().header().editedbyuseruuid()))
            .toString(QUuid::WithoutBraces)
            .toStdString();
    }

    // Declared before the client: members are destroyed in reverse order, so the client goes
    // before the process it talks to.
    korvane::testsupport::BackendProcess backend{KORVANE_LEDGERD_PATH, "ui_settings_writes"};
    std::shared_ptr<ApplicationSettingsServiceClient> settings;
};

// Each write as the controller makes it, with the value of a round (0 or 1), and its stored value.
struct Write {
    std::string name;
    std::string record;
    bool guarded;  // by "Communication", which the Guest lacks
    std::function<bool(UserMangementController& users, int round)> save;
    std::function<std::string()> stored;
};

TEST_F(SettingsWritesLedgerd, AUserWithTheRightSavesEachSettingAndItReadsBack) {
    namespace core = korvane::frontend::core;
    const auto channel = ::grpc::CreateChannel(backend.target(), ::grpc::InsecureChannelCredentials());
    // The accounts come first, as enabling user management below takes the id of the admin.
    const std::string admin = korvane::testsupport::createLedgerdUser(channel, "admin", korvane::constants::ROLE_ADMIN_ID);
    const std::string manager =
        korvane::testsupport::createLedgerdUser(channel, "manager", korvane::constants::ROLE_LAB_MANAGER_ID);
    const std::string guest = korvane::testsupport::createLedgerdUser(channel, "guest", korvane::constants::ROLE_GUEST_ID);
    // A fatal failure inside the helper only leaves the helper; this wrapper ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(korvane::testsupport::enableLedgerdUserManagement(channel, admin));

    const std::vector<Write> writes{
        {"CSV export", korvane::constants::CSV_EXPORT_SETTINGS, true,
         [&](UserMangementController& users, int round) {
             ResultsController results(nullptr, nullptr, nullptr, nullptr, nullptr, backend.target(), &users);
             // Starts as false and is read straight after the call, without an event loop, so a
             // save whose signal does not come during the call counts as refused.
             bool saved = false;
             QObject::connect(&results, &ResultsController::csvImportSettingUpdatestaus,
                              [&saved](bool status, const QString&) { saved = status; });
             results.updateCSVExportSettings(round ? core::CSV_SEPARATOR_SEMICOLON() : core::CSV_SEPARATOR_PIPE(),
                                             round ? core::CSV_DECIMAL_COMMA() : core::CSV_DECIMAL_DOT());
             return saved;
         },
         [&] {
             proto::korvane::ds::common::CSVExportSettingsResponse reply;
             settings->GetCSVExportSettings(&reply);
             return reply.csvexportsettings().separator() + "/" + reply.csvexportsettings().decimalpoint();
         }},
        {"display", korvane::constants::DISPLAY_SCREEN_SETTINGS, false,
         [&](UserMangementController& users, int round) {
             DisplaySettingsController display(nullptr, nullptr, nullptr, settings, &users);
             display.updateDisplaySetting(round ? "FIVE_MIN" : "TEN_MIN", round ? "SIXTY_MIN" : "THIRTY_MIN");
             // There is no result to pass on here, so the stored value before and after the write
             // has to show whether it was saved.
             return true;
         },
         [&] {
             appsettings::DisplaySettingsResponse reply;
             settings->GetDisplaySettings(&reply);
             return reply.displaysettings().dimscreentime() + "/" + reply.displaysettings().turnoffscreentime();
         }},
    };
    const std::vector<std::pair<std::string, std::string>> actors{{"admin", admin}, {"manager", manager}, {"guest", guest}};
    // Declared outside both loops, so the values alternate over all saves: 1, 0, 1 for CSV export,
    // then 0, 1, 0 for display. The guest's CSV save thus offers semicolon and comma while the
    // manager's pipe and dot are stored, and a write let through would show. The first save of
    // each setting also has to differ from what the fresh backend holds, or the check for a change
    // fails; adding a user or a write shifts these rounds.
    int round = 0;
    for (const Write& write : writes) {
        for (const auto& [name, id] : actors) {
            const auto users = loggedIn(name, id);
            round = 1 - round;
            const std::string before = write.stored();
            // The guest is refused only where the right is needed; the display setting is expected
            // to be saved for it too.
            const bool refused = write.guarded && name == "guest";
            const std::string what = write.name + " as " + name;
            EXPECT_EQ(write.save(*users, round), !refused) << what << "\n" << backend.output();
            const std::string after = write.stored();
            if (refused) {
                EXPECT_EQ(after, before) << what;
                // The editor is not compared, as the version in force is still that of the user
                // before.
                continue;
            }
            EXPECT_NE(after, before) << what;
            EXPECT_EQ(editorOf(write.record), QUuid::fromString(QString::fromStdString(id))
                                                  .toString(QUuid::WithoutBraces)
                                                  .toStdString())
                << what;
        }
    }
}

}  // namespace
