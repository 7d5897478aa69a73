/*
 * Words the refusals of a start and sends them to the master service as critical notifications.
 * Each public function composes a title and message for notifyCritical() and returns nothing, so
 * failing the start remains the caller's task.
 */
#include "app/StartupRefusal.h"

#include "clients/MasterServiceClient.h"

namespace korvane::ledgerd {

namespace {
// The master service's absence does not change the outcome; the client has logged it.
void notifyCritical(const std::string& title, const std::string& message) {
    clients::notifyMasterService(proto::korvane::ds::servicenotification::kCritical, title, message);
}
}  // namespace

void refuseRestoreFailed(const std::string& restoreError) {
    notifyCritical("Database restore failed",
                   "The database could not be restored, the application cannot start. " + restoreError);
}

// With target version "12" the message says that the database could not be initialized to version
// 12.
void refuseDatabaseInitialization(const std::string& targetVersion) {
    notifyCritical("Database initialization failed",
                   "The database could not be initialized to version " + targetVersion +
                       ", the application cannot start. See the backend log for the failing schema update.");
}

// The reason is the whole message, with no sentence around it, so it must be understandable by
// itself.
void refuseSensorMiddleware(const std::string& reason) { notifyCritical("Sensor middleware startup failed", reason); }

}  // namespace korvane::ledgerd
