// The sensor settings controller's calls to the sensor-settings service: read, write, reset,
// names, pH decimal places, calibration history and bookkeeping, cap coefficients.
#include "frontend/sensors/settings/SensorSettingsController.h"

#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/sensors/SensorListController.h"
#include "frontend/sensors/settings/CapCoefficients.h"
#include "frontend/sensors/settings/PhDecimalPlaces.h"
#include "frontend/sensors/settings/SensorOptionKeys.h"
#include "logging/Logger.h"
#include "sensors/utils/SensorUtils.h"

#include "korvane_datastructures_usermanagement_ng.pb.h"

#include <QCoreApplication>
#include <QDebug>
#include <QRunnable>
#include <QTimer>

namespace korvane::frontend::sensors {

namespace {

namespace sspb = proto::korvane::ds::sensorsetting;
namespace smpb = proto::korvane::ds::sensorsmessages;
namespace um = proto::korvane::ds::usermanagement;
using korvane::logging::logError;

std::string utf8(const QString& text) { return text.toStdString(); }

proto::korvane::ds::common::UniqueID uniqueId(const QString& uuid) {
    proto::korvane::ds::common::UniqueID id;
    id.set_uuid(utf8(uuid));
    return id;
}

// A write the service completed without a settings error.
bool writeSucceeded(bool called, const sspb::SensorSettingsWriteReply& reply) {
    return called && reply.error() == sspb::SETTINGS_ERROR_NONE;
}

// The text shown for a failed write: a refusal of the acting user says so, any other failure is
// told by the operation's own text.
QString writeFailureText(const sspb::SensorSettingsWriteReply& reply, const QString& failure) {
    um::ExtendedStatus extended;
    const auto& status = reply.status();
    const auto code =
        status.has_extended_status() && status.extended_status().UnpackTo(&extended) ? extended.status() : um::kOk;
    if (code == um::kInvalidPermission)
        return QCoreApplication::translate("SensorSettingController",
                                           "T_You_do_not_have_access_permission_Missing_permission_Cal_settings",
                                           "You do not have access permission. Missing permission: Cal settings");
    if (code == um::kInvalidUser)
        return QCoreApplication::translate("SensorSettingController", "T_Permission_denied", "Permission denied.");
    return failure;
}

// The name of a ph, lyr or bod sub-message: its stored name, else the identity's type and serial.
template <class SubMessage>
QString storedOrIdentityName(const SubMessage& settings, const smpb::SensorInfo& identity) {
    if (!settings.sensor_name().empty()) return QString::fromStdString(settings.sensor_name());
    return QString::fromStdString(identity.type() + " " + identity.serial_no());
}

}  // namespace

SensorSettingsController::Mapper* SensorSettingsController::mapperFor(const QString& sensorType) const {
    const auto mapper = mappers.find(::utils::SensorUtils::sensorTypeFromName(sensorType));
    if (mapper != mappers.end() && mapper->second) return mapper->second.get();
    qWarning() << "SensorSettingsController: no settings for sensor type" << sensorType;
    return nullptr;
}

bool SensorSettingsController::readSensorSettings(const QString& sensorUuid, SettingsMessage* settings) const {
    sspb::SensorSettingsReply reply;
    if (client->GetSensorSettings(uniqueId(sensorUuid), &reply) && reply.error() == sspb::SETTINGS_ERROR_NONE) {
        *settings = reply.settings();
        return true;
    }
    logError() << "SensorSettingsController: reading settings of " << utf8(sensorUuid) << " failed ("
               << sspb::SensorSettingsError_Name(reply.error()) << ")";
    return false;
}

std::shared_ptr<SensorSettingAdapter> SensorSettingsController::loadSettingAdapter(const QString& sensorUuid,
                                                                                   const QString& sensorType) {
    Mapper* mapper = mapperFor(sensorType);
    SettingsMessage settings;
    if (!mapper || !readSensorSettings(sensorUuid, &settings)) return nullptr;
    const auto live =
        sensorListController ? sensorListController->connectedSensorModel()->findSensorByUuid(sensorUuid) : nullptr;
    return mapper->toAdapter(settings, live.get());
}

sspb::SensorSettingsRequestContext SensorSettingsController::makeRequestContext() const {
    sspb::SensorSettingsRequestContext context;
    if (userManagementController) {
        context.set_user_name(utf8(userManagementController->currentUser()));
        context.set_user_uuid(utf8(userManagementController->currentUserUuid()));
    }
    return context;
}

void SensorSettingsController::applyPersistedSelections(const SensorSettingAdapter& adapter) {
    temperatureCompensationCondList->setSelectedIndex(
        temperatureCompensations->indexOfId(temperatureCompensationToId(adapter.temperaturCompensation())));
    salinityAdjustStateModelLyrList->setSelectedIndex(
        salinityAdjustStates->indexOfId(salinityAdjustToId(adapter.salinityAdjustState())));
}

void SensorSettingsController::showSettings(const std::shared_ptr<SensorSettingAdapter>& adapter) {
    sensorSettingsModel->setSensorSettings({adapter});
}

void SensorSettingsController::getSensorCurrentPersistedSetting(SensorSettingAdapter* sensorParam) {
    if (!sensorParam) return;
    const auto adapter = loadSettingAdapter(sensorParam->uuid(), sensorParam->type());
    if (!adapter) return;
    showSettings(adapter);
    applyPersistedSelections(*adapter);
    cacheCapCoefficients(sensorParam->uuid(), adapter->capCoeffs());
}

void SensorSettingsController::fetchRuntimeSettings(const QString& sensorUuid, const QString& sensorType) {
    if (const auto adapter = loadSettingAdapter(sensorUuid, sensorType)) showSettings(adapter);
}

void SensorSettingsController::addAndUpdateSensorSetting(SensorSettingAdapter* sensorParam) {
    Mapper* mapper = sensorParam ? mapperFor(sensorParam->type()) : nullptr;
    if (!mapper) return;
    sspb::UpdateSensorSettingsRequest request;
    *request.mutable_settings() = mapper->toSettings(*sensorParam);
    *request.mutable_context() = makeRequestContext();
    sspb::SensorSettingsWriteReply reply;
    if (writeSucceeded(client->UpdateSensorSettings(request, &reply), reply)) {
        setMeasurementMode(sensorParam->measurementMode());
        emit sensorSettingsChanged();
        return;
    }
    emit sensorSettingsErrorMsg(writeFailureText(
        reply, QCoreApplication::translate("SensorSettingController", "T_Error_in_updateSensorSetting_",
                                           "Error in updateSensorSetting !")));
}

void SensorSettingsController::resetSensorSetting(SensorSettingAdapter* sensorParam) {
    if (!sensorParam || !mapperFor(sensorParam->type())) return;
    sspb::ResetSensorSettingsRequest request;
    request.set_unique_id(utf8(sensorParam->uuid()));
    *request.mutable_context() = makeRequestContext();
    sspb::SensorSettingsWriteReply reply;
    if (writeSucceeded(client->ResetSensorSettings(request, &reply), reply)) {
        if (const auto adapter = loadSettingAdapter(sensorParam->uuid(), sensorParam->type()))
            setMeasurementMode(adapter->measurementMode());
        emit sensorSettingsChanged();
        return;
    }
    emit sensorSettingsErrorMsg(writeFailureText(
        reply, QCoreApplication::translate("SensorSettingController", "T_Error_in_resetSensorSetting_",
                                           "Error in resetSensorSetting !")));
}

QString SensorSettingsController::getSensorName(const QString& sensorUuid, const QString& sensorType) {
    SettingsMessage settings;
    if (!mapperFor(sensorType) || ::utils::SensorUtils::sensorTypeFromName(sensorType) == smpb::TYPE_CONDUCTIVITY ||
        !readSensorSettings(sensorUuid, &settings))
        return QString();
    switch (settings.settings_case()) {
        case SettingsMessage::kOrp: return QString::fromStdString(settings.orp().sensor_name());
        case SettingsMessage::kTurbidity: return QString::fromStdString(settings.turbidity().sensor_name());
        case SettingsMessage::kPh: return storedOrIdentityName(settings.ph(), settings.identity());
        case SettingsMessage::kLyr: return storedOrIdentityName(settings.lyr(), settings.identity());
        case SettingsMessage::kBod: return storedOrIdentityName(settings.bod(), settings.identity());
        default: return QString();
    }
}

void SensorSettingsController::runOnCallThread(std::function<std::function<void()>()> work) {
    callThread.start(QRunnable::create([this, work = std::move(work)] {
        QMetaObject::invokeMethod(this, work(), Qt::QueuedConnection);
    }));
}

int SensorSettingsController::getCurrentSensorPhDecimalPlaces(const QString& sensorUuid) const {
    return currentSensorPhDecimalPlaces(*client, sensorUuid, Q_FUNC_INFO);
}

void SensorSettingsController::fetchCurrentSensorPhDecimalPlaces(const QString& sensorUuid) {
    runOnCallThread([this, sensorUuid, caller = Q_FUNC_INFO]() -> std::function<void()> {
        const std::optional<int> places = readPhDecimalPlaces(*client, sensorUuid, caller);
        if (!places) return [this, sensorUuid] { askPhDecimalPlacesAgainLater(sensorUuid); };
        return [this, sensorUuid, places = *places] { emit phDecimalPlacesRead(sensorUuid, places); };
    });
}

void SensorSettingsController::askPhDecimalPlacesAgainLater(const QString& sensorUuid) {
    if (phPlacesAskedAgain.contains(sensorUuid)) return;
    phPlacesAskedAgain.insert(sensorUuid);
    QTimer::singleShot(kPhPlacesRetryMs, this, [this, sensorUuid] {
        phPlacesAskedAgain.remove(sensorUuid);
        fetchCurrentSensorPhDecimalPlaces(sensorUuid);
    });
}

void SensorSettingsController::filterCalibrationResult(const QString& sensorUuid, const QString& sensorType,
                                                       const QString& /*dateFrom*/, const QString& /*dateTo*/,
                                                       bool /*ascSort*/, int numOfRecord) {
    Mapper* mapper = mapperFor(sensorType);
    if (!mapper) return;
    setCalibrationHistory(nullptr);
    calibrationHistoryEntries.clear();
    SettingsMessage settings;
    if (readSensorSettings(sensorUuid, &settings)) {
        sspb::CalibrationHistoryRequest request;
        request.set_unique_id(utf8(sensorUuid));
        request.set_number_of_records(numOfRecord);
        sspb::CalibrationHistoryReply reply;
        if (client->GetCalibrationHistory(request, &reply) && reply.error() == sspb::SETTINGS_ERROR_NONE)
            calibrationHistoryEntries = mapper->toCalibrationHistory(settings, reply);
    }
    setCalibrationHistoryIndex(0);
    setCalibrationRecord(static_cast<int>(calibrationHistoryEntries.size()));
}

void SensorSettingsController::setCalibrationHistoryIndex(int index) {
    if (index >= 0 && index < static_cast<int>(calibrationHistoryEntries.size()))
        setCalibrationHistory(calibrationHistoryEntries[static_cast<std::size_t>(index)].get());
}

void SensorSettingsController::beforeCalibrationAddEntryInKnownDevice(const QString& sensorUuid,
                                                                      const QString& /*sensorType*/) {
    sspb::PrepareSensorCalibrationRequest request;
    request.set_unique_id(utf8(sensorUuid));
    *request.mutable_context() = makeRequestContext();
    sspb::SensorSettingsWriteReply reply;
    if (writeSucceeded(client->PrepareSensorCalibration(request, &reply), reply)) return;
    logError() << "SensorSettingsController: preparing calibration of " << utf8(sensorUuid) << " failed ("
               << sspb::SensorSettingsError_Name(reply.error()) << ")";
}

// A failed comment save leaves the ids empty: there is nothing to link then.
void SensorSettingsController::updateCalibrationVersionUuidInDeviceSettingVersion(const QString& sensorType) {
    const int type = ::utils::SensorUtils::sensorTypeFromName(sensorType);
    if (type == smpb::TYPE_TURBIDITY || type == smpb::TYPE_ORP) return;
    if (calibratedSensorUuid.isEmpty() || calibratedSensorCaliVerId.isEmpty()) return;
    proto::korvane::ds::calibration::CalibrationResult result;
    result.set_device_id(utf8(calibratedSensorUuid));
    result.mutable_header()->set_itemversionuuid(utf8(calibratedSensorCaliVerId));
    result.mutable_header()->set_editedbyuseruuid(makeRequestContext().user_uuid());
    runOnCallThread([this, result]() -> std::function<void()> {
        proto::korvane::ds::status::RequestStatus status;
        if (!client->UpdateCalibrationVersionUuidInDeviceSettingVersion(result, &status) || !status.successfull())
            logError() << "SensorSettingsController: linking calibration " << result.header().itemversionuuid()
                       << " to sensor " << result.device_id() << " failed";
        return [] {};
    });
}

// Sends the normalised stored form, which the sensor manager checks for 42 hexadecimal digits,
// and caches it only once the service took it.
void SensorSettingsController::saveCapCoefficients(const QString& sensorUuid, const QString& k1, const QString& k2,
                                                   const QString& k3, const QString& k4, const QString& k5,
                                                   const QString& kc) {
    const QString stored = capcoefficients::storedForm({k1, k2, k3, k4, k5, kc});
    proto::korvane::ds::measurement::vex::BodSensorRuntimeSettingUpdateRequest request;
    *request.mutable_sensor_id() = uniqueId(sensorUuid);
    request.mutable_bod_runtime_settings()->set_cap_coeffs(utf8(stored));
    request.mutable_header()->set_editedbyuseruuid(makeRequestContext().user_uuid());
    proto::korvane::ds::status::RequestStatus status;
    if (client->SetBodRuntimeSettings(request, &status) && status.successfull()) {
        cacheCapCoefficients(sensorUuid, stored);
        return;
    }
    qWarning() << Q_FUNC_INFO << "SetBodRuntimeSettings failed for sensor" << sensorUuid;
    emit sensorSettingsErrorMsg(QCoreApplication::translate("SensorSettingController", "T_Error_in_saveCapCoefficients_",
                                                            "Error in saveCapCoefficients !"));
}

}  // namespace korvane::frontend::sensors
