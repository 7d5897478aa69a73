/*
 * Reads the stored conductivity setting from the backend into the type and standard properties and
 * sends a changed type back. A fetch has two steps, readSetting for the call and takeSetting for
 * the use of its answer, so a caller may run them apart. An update builds a new message, sends it,
 * leaves the judgement of the reply to acceptUpdateReply and then fetches again, so the type shown
 * comes from the backend's answer and not from the request.
 */
#include "frontend/calibration/settings/CondCalibrationSettingController.h"

#include "frontend/clients/AuditTrailManagementServiceClient.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "logging/Logger.h"

#include <QCoreApplication>

namespace korvane::frontend {

namespace condcal = proto::korvane::ds::condcal;
using korvane::logging::logError;
using korvane::logging::logTrace;
using korvane::logging::logWarning;

namespace {

const char* const INVALID_TYPE =
    "Invalid CondCalibration Settings calibType received from backend, setting default value.";

}  // namespace

CondCalibrationSettingController::CondCalibrationSettingController(
    QObject* parent, UserMangementController* userManagement,
    std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient, FirstRead firstRead)
    : CalibrationSettingUpdate(QStringLiteral("CondCalibrationSettingController"), parent, userManagement,
                               std::move(auditTrailClient)) {
    // A virtual call in a constructor does not reach a derived class, so this runs the class's own
    // fetchBackendData. With FirstRead::Later the members keep their initial values until a fetch.
    if (firstRead == FirstRead::InConstructor) fetchBackendData(true);
}

CondCalibrationSettingController::~CondCalibrationSettingController() = default;

// The argument is unnamed and unused, so each call goes to the backend.
bool CondCalibrationSettingController::fetchBackendData(bool) {
    logTrace() << "CondCalibrationSettingController::FetchBackendData";
    condcal::CondCalibrationSettingResponse reply;
    const bool answered = readSetting(reply);
    return takeSetting(answered, reply);
}

bool CondCalibrationSettingController::readSetting(condcal::CondCalibrationSettingResponse& reply) {
    return client.GetCondCalibrationSetting(&reply);
}

// Both failure paths return before the first assignment, so after an unanswered or refused read
// the properties and the cached message stay as they were.
bool CondCalibrationSettingController::takeSetting(bool answered, const condcal::CondCalibrationSettingResponse& reply) {
    if (!answered) {
        setError(true, QCoreApplication::translate("korvane::frontend::CondCalibrationSettingController",
                                                   "T_Connection_error_with_backend", "Connection error with backend"));
        logError() << "connection error with backend while fetching Condcalibration settings";
        return false;
    }
    if (!reply.status().successfull()) {
        setError(true, QCoreApplication::translate("korvane::frontend::CondCalibrationSettingController",
                                                   "T_Connunication_error_with_backend_",
                                                   "Communication error with backend."));
        logError() << "Communication error with backend while fetching Condcalibration settings: "
                   << reply.status().error().text();
        return false;
    }
    const condcal::CondCalibrationSetting& setting = reply.condcalibrationsetting();

    // The type, like the standard below, starts at its default and is replaced only by a number in
    // the message's known range, because a protobuf enum field can hold other numbers and the cast
    // would accept them. The message counts one higher than the class: 2 becomes 1,
    // COND_CALIB_MANUAL, while 0 is below the range and leaves COND_CALIB_AUTO with a warning.
    CondCalibrationType type = defaultCalibrationType;
    const int typeValue = setting.calibtype();
    if (typeValue >= condcal::COND_CALIB_AUTO && typeValue <= condcal::COND_CALIB_CELL_CONSTANT) {
        type = static_cast<CondCalibrationType>(typeValue - 1);
    } else {
        logWarning() << INVALID_TYPE;
    }
    if (m_calibrationType != type) {
        m_calibrationType = type;
        emit calibration_type_Changed();
    }

    CondCalibrationStandard standard = defaultCalibrationStandard;
    const int standardValue = setting.calibstandard();
    if (standardValue >= condcal::COND_CALIB_STANDARD_1413 && standardValue <= condcal::COND_CALIB_STANDARD_1_3) {
        standard = static_cast<CondCalibrationStandard>(standardValue - 1);
    } else {
        logWarning() << "Invalid CondCalibration Settings calibStandard received from backend, setting default value.";
    }
    if (m_calibrationStandard != standard) {
        m_calibrationStandard = standard;
        emit calibration_standard_Changed();
    }

    // The message is replaced after the signals, so a slot they run directly still gets the
    // previous one from currentSetting.
    cachedSetting = setting;
    return true;
}

bool CondCalibrationSettingController::updateCondCalibrationSetting(CondCalibrationType calibType) {
    logTrace() << "CondCalibrationSettingController: updateCondCalibrationSetting() called.";
    resetError();
    condcal::CondCalibrationSetting setting;
    setting.mutable_header()->set_editedbyuseruuid(userManagement->currentUserUuid().toStdString());
    // The case labels are this class's enumerators and the values under condcal the message's,
    // which share the names but are one higher.
    switch (calibType) {
        case COND_CALIB_AUTO:
            setting.set_calibtype(condcal::COND_CALIB_AUTO);
            setting.set_calibstandard(condcal::COND_CALIB_STANDARD_1413);
            setting.set_calibtempcomp(condcal::COND_CALIB_TEMP_COMP_LIN);
            break;
        case COND_CALIB_MANUAL:
            setting.set_calibtype(condcal::COND_CALIB_MANUAL);
            setting.set_calibtempcomp(condcal::COND_CALIB_TEMP_COMP_OFF);
            break;
        default:
            logWarning() << INVALID_TYPE;
            setting.set_calibtype(condcal::COND_CALIB_AUTO);
            setting.set_calibtempcomp(condcal::COND_CALIB_TEMP_COMP_LIN);
            break;
    }
    setting.set_calibreftemp(condcal::COND_CALIB_TEMP_25);
    setting.set_cell_constant(m_cellConstant);
    setting.set_temp_comp_in_percent(m_tempCompInPercent);
    setting.set_temp_comp_factor(m_tempCompFactor);

    proto::korvane::ds::common::CreateUpateResponse reply;
    const bool answered = client.UpdateCondCalibrationSetting(setting, &reply);
    // The fetch runs only when the change was accepted. False can therefore also mean that the
    // change was stored and the read after it failed.
    return acceptUpdateReply(answered, reply, "Cond Calibration settings") && fetchBackendData(true);
}

}  // namespace korvane::frontend
