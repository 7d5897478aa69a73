/*
 * Holds the backend's oxygen calibration setting as properties and sends changes of it. Two paths
 * write: updateO2CalibrationSetting builds a new message from its arguments and the current zero
 * calibration flag, while updateBODCalibrationSetting reads the stored message first and changes
 * that flag and the editing user in it. Both end in sendUpdate, which fetches again after an
 * accepted change, so the properties follow what the backend holds. A fetch consists of
 * readSetting and takeSetting, and a failed answer changes neither the properties nor the cached
 * message.
 */
#include "frontend/calibration/settings/O2CalibrationSettingController.h"

#include "frontend/clients/AuditTrailManagementServiceClient.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "logging/Logger.h"

#include <QCoreApplication>

#include <QtGlobal>

#include <cmath>
#include <iomanip>
#include <sstream>

namespace korvane::frontend {

namespace o2cal = proto::korvane::ds::o2cal;
using korvane::logging::logError;
using korvane::logging::logInformation;
using korvane::logging::logTrace;
using korvane::logging::logWarning;

O2CalibrationSettingController::O2CalibrationSettingController(
    QObject* parent, UserMangementController* userManagement,
    std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient, FirstRead firstRead)
    : CalibrationSettingUpdate(QStringLiteral("O2CalibrationSettingController"), parent, userManagement,
                               std::move(auditTrailClient)) {
    // This is the class's own fetchBackendData, as virtual calls in a constructor do not reach a
    // derived class. With FirstRead::Later the initial values, such as 9.2 for the reference
    // value, stand until a fetch.
    if (firstRead == FirstRead::InConstructor) fetchBackendData(true);
}

O2CalibrationSettingController::~O2CalibrationSettingController() = default;

// Changes the local flag only. It reaches the backend with the next updateO2CalibrationSetting,
// and a successful fetch before that replaces it.
void O2CalibrationSettingController::setZeroCal(bool value) {
    if (m_zeroCal == value) return;
    m_zeroCal = value;
    emit zero_cal_Changed();
}

void O2CalibrationSettingController::setProcedure(O2CalibrationProcedure value) {
    if (m_procedure == value) return;
    m_procedure = value;
    emit procedure_Changed();
}

void O2CalibrationSettingController::setReferenceValue(double value) {
    // The tolerance is relative, about one part in 10^12, so rounding noise emits no signal.
    // Against 0 it gives no leeway: any other value counts as a change.
    if (qFuzzyCompare(m_referenceValue, value)) return;
    m_referenceValue = value;
    emit reference_value_Changed();
}

void O2CalibrationSettingController::setSettingVersion(const QString& value) {
    if (m_settingVersion == value) return;
    m_settingVersion = value;
    emit setting_version_Changed();
}

bool O2CalibrationSettingController::fetchBackendData(bool force) {
    logTrace() << "O2CalibrationSettingController::FetchBackendData";
    // Without force, a setting that was taken before is enough and no call is made; takeSetting
    // sets that mark on success.
    if (!force && isBackendDataFetched()) return true;
    o2cal::O2CalibrationSettingResponse reply;
    const bool answered = readSetting(reply);
    return takeSetting(answered, reply);
}

bool O2CalibrationSettingController::readSetting(o2cal::O2CalibrationSettingResponse& reply) {
    return client.GetO2CalibrationSetting(&reply);
}

bool O2CalibrationSettingController::takeSetting(bool answered, const o2cal::O2CalibrationSettingResponse& reply) {
    if (!answered) {
        setError(true, QCoreApplication::translate("korvane::frontend::O2CalibrationSettingController",
                                                   "T_Connection_error_with_backend", "Connection error with backend"));
        logError() << "connection error with backend while fetching O2calibration settings";
        return false;
    }
    if (!reply.status().successfull()) {
        setError(true, QCoreApplication::translate("korvane::frontend::O2CalibrationSettingController",
                                                   "T_Connunication_error_with_backend_",
                                                   "Communication error with backend."));
        logError() << "Communication error with backend while fetching O2calibration settings: "
                   << reply.status().error().text();
        return false;
    }
    const o2cal::O2CalibrationSetting& setting = reply.o2calibrationsetting();
    // Starts from the current procedure, so a value without a case below leaves it unchanged.
    O2CalibrationProcedure mapped = m_procedure;
    switch (setting.calibprocedure()) {
        case o2cal::O2CALIB_PROCEDURE_DOSAT:
            mapped = O2_CALIB_PROCEDURE_DO_SAT;
            break;
        case o2cal::O2CALIB_PROCEDURE_ADJUST:
            mapped = O2_CALIB_PROCEDURE_DO_ADJUST;
            break;
        default:
            logWarning() << "Invalid O2calibration Settings procedure received from backend, setting default value.";
            break;
    }
    // The reference value goes first, so a slot on procedure_Changed already reads the number that
    // came with the new procedure.
    setReferenceValue(setting.referencevalue());
    setProcedure(mapped);
    // An absent flag and a stored false both end as false.
    setZeroCal(setting.has_zero_cal() && setting.zero_cal());
    setIsBackendDataFetched(true);
    setSettingVersion(QString::fromStdString(setting.header().version()));
    // Replaced after the signals, so a slot they run directly still gets the previous message from
    // o2CalibrationSetting.
    cachedSetting = setting;
    // Gives the log six fixed decimals: 9.2 is written as 9.200000.
    std::ostringstream value;
    value << std::fixed << std::setprecision(6) << setting.referencevalue();
    logInformation() << "Fetched O2calibration settings: reference value " << value.str() << ", procedure "
                     << (mapped == O2_CALIB_PROCEDURE_DO_SAT ? "DO_SAT" : "DO_ADJUST");
    return true;
}

bool O2CalibrationSettingController::updateO2CalibrationSetting(double reference_value,
                                                                O2CalibrationProcedure procedure) {
    logTrace() << "O2CalibrationSettingController: updateO2CalibrationSetting() called.";
    resetError();
    // NaN is refused before a message is built, so nothing is sent and the properties stay.
    if (std::isnan(reference_value)) {
        setError(true, QCoreApplication::translate("korvane::frontend::O2CalibrationSettingController",
                                                   "T_Invalid_reference_value", "Invalid reference value"));
        logError() << "Invalid reference value while updating O2calibration settings";
        return false;
    }
    o2cal::O2CalibrationSetting setting;
    setting.mutable_header()->set_editedbyuseruuid(userManagement->currentUserUuid().toStdString());
    setting.set_referencevalue(reference_value);
    setting.set_calibprocedure(procedure == O2_CALIB_PROCEDURE_DO_SAT ? o2cal::O2CALIB_PROCEDURE_DOSAT
                                                                      : o2cal::O2CALIB_PROCEDURE_ADJUST);
    // Copied in because the message starts empty and takeSetting reads an unset flag as false.
    setting.set_zero_cal(m_zeroCal);
    return sendUpdate(setting);
}

bool O2CalibrationSettingController::updateBODCalibrationSetting(bool zero_cal) {
    logTrace() << "O2CalibrationSettingController: updateBODCalibrationSetting() called.";
    resetError();
    // A fresh read instead of cachedSetting, so the update starts from what the backend holds now
    // and not from what was last fetched.
    o2cal::O2CalibrationSettingResponse reply;
    const bool answered = client.GetO2CalibrationSetting(&reply);
    if (!answered || !reply.status().successfull()) {
        setError(true, QCoreApplication::translate("korvane::frontend::O2CalibrationSettingController",
                                                   "T_Communication_error_with_backend_",
                                                   "Communication error with backend."));
        logError() << "Communication error with backend while fetching O2calibration settings before updating BOD "
                      "calibration setting: "
                   << (answered ? reply.status().error().text() : std::string("No response from backend"));
        return false;
    }
    logTrace() << "Fetched O2Calibration settings before updating BOD calibration setting.";
    // A full copy, so the procedure and the reference value go back as they were stored.
    o2cal::O2CalibrationSetting setting = reply.o2calibrationsetting();
    setting.mutable_header()->set_editedbyuseruuid(userManagement->currentUserUuid().toStdString());
    setting.set_zero_cal(zero_cal);
    return sendUpdate(setting);
}

bool O2CalibrationSettingController::sendUpdate(const o2cal::O2CalibrationSetting& setting) {
    proto::korvane::ds::common::CreateUpateResponse reply;
    const bool answered = client.UpdateO2CalibrationSetting(setting, &reply);
    // The forced fetch waits for an accepted change. False can also mean that the change was
    // stored and only reading it back failed.
    return acceptUpdateReply(answered, reply, "O2calibration settings") && fetchBackendData(true);
}

}  // namespace korvane::frontend
