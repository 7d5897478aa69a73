/*
 * Reads the Turb calibration type from the backend and writes a chosen one back. An update sends
 * the choice, lets acceptUpdateReply() judge the answer and then reads the setting again, so the
 * type held here comes from the backend's record and not from the request.
 */
#include "frontend/calibration/settings/TurbCalibrationSettingController.h"

#include "frontend/clients/AuditTrailManagementServiceClient.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "logging/Logger.h"

#include <QCoreApplication>

#include <QDebug>

namespace korvane::frontend {

namespace turbcal = proto::korvane::ds::turbcal;
using korvane::logging::logError;
using korvane::logging::logTrace;

TurbCalibrationSettingController::TurbCalibrationSettingController(
    QObject* parent, UserMangementController* userManagement,
    std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient, FirstRead firstRead)
    : CalibrationSettingUpdate(QStringLiteral("TurbCalibrationSettingController"), parent, userManagement,
                               std::move(auditTrailClient)) {
    // With any other FirstRead value the constructor makes no backend call, and the owner has to
    // call fetchBackendData() to load the stored type.
    if (firstRead == FirstRead::InConstructor) fetchBackendData(true);
}

TurbCalibrationSettingController::~TurbCalibrationSettingController() = default;

void TurbCalibrationSettingController::setCalibType(TurbCalibrationType value) {
    // An unchanged type emits nothing, so reading the same setting again does not notify
    // listeners.
    if (m_calibType == value) return;
    m_calibType = value;
    emit calibType_Changed();
}

// The argument is ignored and each call queries the backend. Both failure paths return before the
// type or storedSetting is touched, so the values of the last good read stay in place.
bool TurbCalibrationSettingController::fetchBackendData(bool) {
    logTrace() << "TurbCalibrationSettingController::FetchBackendData";
    turbcal::TurbCalibrationSettingResponse reply;
    if (!serviceClient.GetTurbCalibrationSetting(&reply)) {
        setHasError(true);
        setErrorMessage(QCoreApplication::translate("korvane::frontend::TurbCalibrationSettingController",
                                                    "T_Connection_error_with_backend",
                                                    "Connection error with backend"));
        logError() << "connection error with backend while fetching Turb Calibration settings";
        return false;
    }
    // Here the call was answered but the backend reported failure; its own error text goes to the
    // log, while the user gets a general message.
    if (!reply.status().successfull()) {
        setHasError(true);
        setErrorMessage(QCoreApplication::translate("korvane::frontend::TurbCalibrationSettingController",
                                                    "T_Connunication_error_with_backend_",
                                                    "Communication error with backend."));
        logError() << "Communication error with backend while fetching Turb Calibration settings: "
                   << reply.status().error().text();
        return false;
    }
    const turbcal::TurbCalibrationSetting& setting = reply.turbcalibrationsetting();
    // A text matching neither constant leaves the current type as it was.
    if (setting.calibtype() == twoPointText) {
        setCalibType(TURB_CALIB_TWO_POINTS);
    } else if (setting.calibtype() == threePointText) {
        setCalibType(TURB_CALIB_THREE_POINTS);
    }
    // Assigned after setCalibType(), so a slot connected directly to calibType_Changed still finds
    // the previous record here.
    storedSetting = setting;
    return true;
}

bool TurbCalibrationSettingController::updateTurbCalibrationSetting(TurbCalibrationType calibType) {
    logTrace() << "TurbCalibrationSettingController: updateTurbCalibrationSetting() called.";
    resetError();
    // Starts from an empty message, so just the editor's UUID and the type are filled in.
    // userManagement must not be null here.
    turbcal::TurbCalibrationSetting setting;
    setting.mutable_header()->set_editedbyuseruuid(userManagement->currentUserUuid().toStdString());
    if (calibType == TURB_CALIB_TWO_POINTS) {
        setting.set_calibtype(twoPointText);
    } else if (calibType == TURB_CALIB_THREE_POINTS) {
        setting.set_calibtype(threePointText);
    }
    qDebug() << "bool korvane::frontend::TurbCalibrationSettingController::updateTurbCalibrationSetting("
                "TurbCalibrationType)"
             << QString::fromStdString(storedSetting.calibtype());

    proto::korvane::ds::common::CreateUpateResponse reply;
    const bool answered = serviceClient.UpdateTurbCalibrationSetting(setting, &reply);
    // The second read runs only once the update is accepted. False can therefore also mean that
    // the update was accepted but reading it back failed.
    return acceptUpdateReply(answered, reply, "Turb Calibration settings") && fetchBackendData(true);
}

}  // namespace korvane::frontend
