/*
 * Judges the backend's reply to a calibration-setting change in one place for the controllers that
 * save such settings. A missing or refused answer becomes an error for the user plus a log line,
 * and an accepted one becomes an audit-trail entry. The returned bool tells the caller whether the
 * change was stored.
 */
#include "frontend/calibration/settings/CalibrationSettingUpdate.h"

#include "frontend/calibration/settings/CalibrationSettingAudit.h"
#include "frontend/clients/AuditTrailManagementServiceClient.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "logging/Logger.h"

#include <QCoreApplication>

namespace korvane::frontend {

using korvane::logging::logError;

// The user management pointer is kept without ownership and used unchecked on each accepted reply,
// so it must not be null and must outlive this object.
CalibrationSettingUpdate::CalibrationSettingUpdate(const QString& objectName, QObject* parent,
                                                   UserMangementController* userManagement,
                                                   std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient)
    : BaseController(objectName, parent, std::move(auditTrailClient)), userManagement(userManagement) {}

bool CalibrationSettingUpdate::acceptUpdateReply(bool answered,
                                                 const proto::korvane::ds::common::CreateUpateResponse& reply,
                                                 const char* settingName) {
    // Whether an answer came is tested before the reply is looked at, because only an answered
    // call gives its status a meaning.
    if (!answered) {
        setError(true, QCoreApplication::translate("korvane::frontend::CalibrationSettingUpdate",
                                                   "T_Connection_error_with_backend_",
                                                   "Connection error with backend."));
        logError() << "connection error with backend while updating " << settingName;
        return false;
    }
    if (!reply.status().successfull()) {
        // Qt looks up the "T_" key and shows it when no translation is loaded; the English
        // sentence is only the disambiguation. The backend's own error text goes to the log alone.
        setError(true, QCoreApplication::translate("korvane::frontend::CalibrationSettingUpdate",
                                                   "T_Communication_error_with_backend_",
                                                   "Communication error with backend."));
        logError() << "Communication error with backend while updating " << settingName << ": "
                   << reply.status().error().text();
        return false;
    }
    proto::korvane::ds::common::ItemVersionUuidPair user;
    // Without a current user there is nobody to name in the entry, so it is left out, yet the
    // change still counts as accepted.
    if (userManagement->currentUserUuidPair(user)) {
        logProductAuditTrail(user, reply.itemversionuuidpair(), CALIBRATION_SETTINGS_UPDATE_EVENT,
                             CALIBRATION_AUDIT_ITEM, calibrationSettingAuditDetails());
    }
    return true;
}

}  // namespace korvane::frontend
