#pragma once
// The audit trail on over a running stack's backend, as the touch interface switches it: user
// management first, with an administrator of its own; the log-in page then filled by taps; and the
// stack with the real interface that the trail's and the log-in's tests share.
#include "PaneluiUnderTest.h"
#include "ScreenSteps.h"
#include "ServiceStack.h"
#include "backend/clients/ApplicationSettingsServiceClient.h"
#include "backend/clients/UsermanagementServiceClient.h"
#include "constants/UserManagementDefaults.h"

#include <QString>

#include <memory>
#include <string>

namespace korvane::frontend::test {

// User management and the audit trail on, in that order, in the name of the user of that id.
// False when the backend refused either.
inline bool switchTrailOn(const std::string& target, const std::string& by) {
    korvane::clients::ApplicationSettingsServiceClient settings(target);
    korvane::clients::ApplicationSettingsServiceClient::UserManagementSettingsResponse management;
    korvane::clients::ApplicationSettingsServiceClient::AuditTrailSettingsResponse trail;
    if (!settings.GetUserManagementSettings(&management) || !settings.GetAuditTrailSettings(&trail)) return false;
    auto enabled = management.usermanagementsettings();
    enabled.set_enabled(true);
    enabled.mutable_header()->set_createdbyuseruuid(by);
    auto activated = trail.audittrailsettings();
    activated.set_audit_trail_activated(true);
    activated.mutable_header()->set_createdbyuseruuid(by);
    proto::korvane::ds::status::RequestStatus first, second;
    return settings.UpdateUserManagementSettings(enabled, &first) && first.successfull() &&
           settings.UpdateAuditTrailSettings(activated, &second) && second.successfull();
}

// An administrator whose password needs no change, then user management and the audit trail on
// in that user's name. False when the backend refused any of it.
inline bool switchTrailOnWithAdministrator(const std::string& target, const std::string& name,
                                           const std::string& password) {
    korvane::gRPC::UsermanagementServiceClient users(target);
    proto::korvane::ds::usermanagement::User user;
    user.mutable_header()->set_name(name);
    user.set_fullname(name);
    user.mutable_role_uuid()->set_itemuuid(korvane::constants::ROLE_ADMIN_ID);
    user.set_password_plantext(password);
    user.set_has_to_change_password(false);
    proto::korvane::ds::common::CreateUpateResponse created;
    if (!users.CreateUser(user, &created) || !created.status().successfull()) return false;
    return switchTrailOn(target, created.itemversionuuidpair().itemuuid());
}

// The log-in page shown (its Apply button filled in the accent colour).
inline bool loginPageShown(const QImage& screen) {
    return pixelsOf(screen, QRect(860, 495, 140, 40), QColor("#0085AD"), 30) > 3000;
}

// Waits for the log-in page, types name and password by taps (lower-case, as the on-screen
// keyboard can type them) and taps Apply. False when the page never shows or a field takes no text.
inline bool tapLogIn(const QString& name, const QString& password, int limitMs = 60000) {
    if (!eventually([] { return loginPageShown(grabScreen()); }, limitMs) || !awaitStill()) return false;
    if (!tapKeysInto(QPoint(512, 190), name) || !tapKeysInto(QPoint(512, 320), password)) return false;
    tap(QPoint(933, 515));
    return true;
}

// Logs in by taps and waits for the home screen. False when either never shows.
inline bool logInByTaps(const QString& name, const QString& password, int limitMs = 60000) {
    return tapLogIn(name, password, limitMs) && awaitHomeScreen(limitMs);
}

// The language a fresh interface starts in ("de_DE", "en_US_develop"). False when the backend refused it.
inline bool setLanguageOnStack(const std::string& target, const std::string& language) {
    korvane::clients::ApplicationSettingsServiceClient settings(target);
    proto::korvane::ds::appsettings::LanguageSettingsResponse current;
    if (!settings.GetLanguageSettings(&current)) return false;
    auto chosen = current.languagesettings();
    chosen.set_active_language(language);
    proto::korvane::ds::status::RequestStatus status;
    return settings.UpdateLanguageSettings(chosen, &status) && status.successfull();
}

// A running stack with korvane-ledgerd and the real interface on it, for tests that switch the
// trail on themselves; screen's grabs are named after shots, and the interface's output is kept as
// logName when the stack stops. Threads: the test's.
class PaneluiOnStack {
public:
    PaneluiOnStack(const QString& program, const QString& shots, QString logName)
        : screen(shots), panelui(program), logName(std::move(logName)) {}

    // False, with why, when the stack never came up.
    bool start(QString& why) {
        stack = ServiceStack::startWhenFree(why, true);
        return stack != nullptr;
    }
    // Keeps the interface's output, then stops the interface and the stack.
    void stop() {
        keepPaneluiOutput(logName, panelui.output());
        panelui.stop();
        stack.reset();
    }
    // A fresh interface on the stack; false when it never got ready.
    bool restartPanelui() {
        panelui.stop();
        return panelui.start(stack->paneluiEnvironment());
    }

    std::string target() const { return stack->ledgerdTarget().toStdString(); }
    QString database() const { return stack->database(); }
    QString output() { return panelui.output(); }

    ScreenSteps screen;

private:
    std::unique_ptr<ServiceStack> stack;
    PaneluiUnderTest panelui;  // stops before the stack
    const QString logName;
};

}  // namespace korvane::frontend::test
