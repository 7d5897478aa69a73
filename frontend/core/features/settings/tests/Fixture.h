/*
 * Builds the user management controller over two fakes that already hold the default user, so a
 * test needs one declaration to have an acting user.
 */
#pragma once

#include "SettingsFakes.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/core/features/user_management/tests/FakeUserManagementClients.h"

#include <memory>

// The acting user's side: user management over fakes, with the default user known and the
// audit trail switched as the test says.
struct UserSide {
    explicit UserSide(bool auditOn = true) {
        users = std::make_shared<fakes::UserManagementClient>();
        umSettings = std::make_shared<fakes::SettingsClient>();
        proto::korvane::ds::usermanagement::User defaultUser;
        defaultUser.mutable_header()->set_itemuuid(UserMangementController::defaultUserUuid().toStdString());
        defaultUser.mutable_header()->set_itemversionuuid("default-version");
        // Stored under its item uuid and also listed in order; both are filled before the
        // controller exists, so it never sees the fake without this user.
        users->users[defaultUser.header().itemuuid()] = defaultUser;
        users->order.push_back(defaultUser.header().itemuuid());
        // Not handed to the controller here; a test passes it on where entries are to be logged.
        audit = std::make_shared<settingsfakes::AuditClient>();
        controller = std::make_unique<UserMangementController>(nullptr, nullptr, users, umSettings);
        controller->setAuditTrailEnabled(auditOn);
    }
    std::shared_ptr<fakes::UserManagementClient> users;
    std::shared_ptr<fakes::SettingsClient> umSettings;
    std::shared_ptr<settingsfakes::AuditClient> audit;
    // Declared last and therefore destroyed first, while the fakes are still held.
    std::unique_ptr<UserMangementController> controller;
};
