/*
 * Collects readable texts about stored settings that cannot be used, in two passes: first each
 * record by itself, then the audit trail and user management together. The store is only read, and
 * an empty list means that no problem was found.
 */
#include "settings/StoredSettingsCheck.h"

#include "constants/SettingsNames.h"
#include "dblayer/SettingsPayloadCheck.h"

namespace korvane::applicationsettings {

namespace {

constexpr int NOT_FOUND_CODE = 404;

// Both additions tell the user what holds until the record is saved again, because an unreadable
// record is not neutral for these two settings.
std::string unreadableText(const std::string& name) {
    std::string text = "The stored " + name + " cannot be read. Save the setting again in the settings";
    if (name == constants::AUDIT_TRAIL_SETTINGS)
        text += "; until then the audit trail counts as on, and user management has to be on to save it";
    if (name == constants::USER_MANAGEMENT_SETTINGS)
        text += "; until then every acting user is checked, and the audit trail cannot be switched on";
    return text + ".";
}

}  // namespace

std::vector<std::string> storedSettingsProblems(ApplicationSettingsDatabaseInterface& store) {
    std::vector<std::string> problems;
    for (const std::string& name : dblayer::recordsWithAReader()) {
        SettingsMessages::GenericSettingRequest request;
        request.set_name(name);
        SettingsMessages::GenericSettingResponse stored;
        store.GetGenericSetting(request, &stored);
        if (!stored.status().successfull()) {
            // A record that was not found is no problem and is passed over; other errors are
            // reported with the store's own text.
            if (stored.status().error().code() != NOT_FOUND_CODE)
                problems.push_back("The stored " + name + " cannot be read: " + stored.status().error().text());
        } else if (!dblayer::payloadReadsAsItsRecord(name, stored.setting().json_payload())) {
            problems.push_back(unreadableText(name));
        }
    }
    SettingsMessages::AuditTrailSettingsResponse trail;
    store.GetAuditTrailSettings(&trail);
    SettingsMessages::UserManagementSettingsResponse management;
    store.GetUserManagementSettings(&management);
    // Reported only when both records were read and contradict each other; a failed read of either
    // one proves no contradiction.
    if (trail.status().successfull() && trail.audittrailsettings().audit_trail_activated() &&
        management.status().successfull() && !management.usermanagementsettings().enabled())
        problems.push_back(TRAIL_ON_USER_MANAGEMENT_OFF_STORED_TEXT);
    return problems;
}

}  // namespace korvane::applicationsettings
