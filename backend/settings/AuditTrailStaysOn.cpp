/*
 * Decides whether the audit trail may go off, both for a settings write and for a restored
 * database. Both paths go through countsAsOn, so a failed read blocks a switch-off instead of
 * letting it through. In a restore the live store is only read, and the restored one gets at most
 * one write.
 */
#include "settings/AuditTrailStaysOn.h"

#include "dblayer/ApplicationSettingsManagement.h"
#include "logging/Logger.h"

namespace korvane::applicationsettings {

namespace {

using Settings = SettingsMessages;

Settings::AuditTrailSettingsResponse readAuditTrail(ApplicationSettingsDatabaseInterface& store) {
    Settings::AuditTrailSettingsResponse reply;
    store.GetAuditTrailSettings(&reply);
    return reply;
}

// A trail that cannot be read counts as on.
bool countsAsOn(const Settings::AuditTrailSettingsResponse& trail) {
    return !trail.status().successfull() || trail.audittrailsettings().audit_trail_activated();
}

}  // namespace

bool auditTrailCountsAsOn(ApplicationSettingsDatabaseInterface& store) { return countsAsOn(readAuditTrail(store)); }

bool auditTrailWriteRefused(bool writtenOn, ApplicationSettingsDatabaseInterface& store) {
    return !writtenOn && auditTrailCountsAsOn(store);
}

bool keepAuditTrailOn(ApplicationSettingsDatabaseInterface& live, ApplicationSettingsDatabaseInterface& restored) {
    const Settings::AuditTrailSettingsResponse liveTrail = readAuditTrail(live);
    // A live trail that is readable and off leaves nothing to keep, so the restored store is not
    // even read.
    if (!countsAsOn(liveTrail)) return true;
    const Settings::AuditTrailSettingsResponse restoredTrail = readAuditTrail(restored);
    // Stricter than countsAsOn: a restored trail that cannot be read must not pass as on here, so
    // it goes on to the write below.
    if (restoredTrail.status().successfull() && restoredTrail.audittrailsettings().audit_trail_activated()) return true;

    Settings::AuditTrailSettings on = liveTrail.audittrailsettings();
    // Set explicitly because the live trail may count as on merely for being unreadable, and then
    // the copied record need not carry the flag.
    on.set_audit_trail_activated(true);
    on.mutable_header()->set_createdbyuseruuid(liveTrail.audittrailsettings().header().editedbyuseruuid());
    Settings::RequestStatus written;
    restored.UpdateAuditTrailSettings(on, &written);
    if (!written.successfull()) {
        logging::logError() << "The restored database cannot keep the audit trail on: " << written.error().text();
        return false;
    }
    logging::logInformation() << "The audit trail was off in the restored database and stays on";
    return true;
}

bool keepAuditTrailOnRestore(std::unique_ptr<QSqlDatabase> live, std::unique_ptr<QSqlDatabase> restored) {
    // A store without a connection reports every read and write as failed.
    dblayer::ApplicationSettingsManagement liveStore(std::move(live));
    dblayer::ApplicationSettingsManagement restoredStore(std::move(restored));
    return keepAuditTrailOn(liveStore, restoredStore);
}

}  // namespace korvane::applicationsettings
