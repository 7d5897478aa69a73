/*
 * Mirrors the backend's active method into Qt properties. Reads and changes both end in
 * updateActiveMethodState, which replaces the whole state and then emits the change signals. The
 * family flags are derived from the method string, and the shown name from those flags, so that
 * order must be kept. The stored name is held apart from the shown one, which lets a language
 * change rebuild the display without asking the backend.
 */
#include "frontend/measurement/TessaroSessionManager.h"

#include "clients/TessaroApplicationSettingsServiceClient.h"
#include "frontend/clients/MethodSettingServiceClient.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/measurement/MethodTypes.h"
#include "logging/Logger.h"
#include "utils/grpc/ClientChannel.h"

#include "korvane_datastructures_methodsetting.pb.h"

using korvane::logging::logTrace;
namespace appsettings = proto::korvane::ds::tessaro::appsettings;
namespace methods = korvane::frontend::methods;

TessaroSessionManager::TessaroSessionManager(QObject* parent, UserMangementController* userManagement,
                                             std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient)
    : SessionManagerController(parent, userManagement, std::move(auditTrailClient)),
      methodSettings(std::make_unique<MethodSettingServiceClient>()),
      appSettings(std::make_unique<korvane::clients::TessaroApplicationSettingsServiceClient>(
          korvane::utils::grpc::backendTarget())),
      unknownRetry(new QTimer(this)) {
    unknownRetry->setInterval(kUnknownRetryMs);
    // The timer repeats by itself; a failed read starts it and updateActiveMethodState stops it.
    connect(unknownRetry, &QTimer::timeout, this, &TessaroSessionManager::readActiveMethod);
    // The first read runs inside the constructor, before an outside object can connect to the new
    // manager, so its users must take the initial state from the properties.
    TessaroSessionManager::fetchBackendData(true);
}

TessaroSessionManager::~TessaroSessionManager() = default;

bool TessaroSessionManager::fetchBackendData(bool force) {
    logTrace() << "TessaroSessionManager::fetchBackendData() called.";
    // The result covers the active method alone; what the base class returns for its own data is
    // not passed on.
    SessionManagerController::fetchBackendData(force);
    return readActiveMethod();
}

bool TessaroSessionManager::readActiveMethod() {
    appsettings::ActiveMethodSettingsResponse reply;
    appSettings->GetActiveMethodSettings(&reply);
    if (!reply.status().successfull()) {
        // A failure after the first success keeps the last state and starts no retry.
        if (!known) unknownRetry->start();
        return false;
    }
    QString name;
    // If the setting can't be fetched the name stays empty, but the method still counts as known.
    if (auto setting = methods::fetchMethodSetting(
            *methodSettings, QString::fromStdString(reply.activemethodsettings().active_method_uuid())))
        name = QString::fromStdString(setting->header().name());
    updateActiveMethodState(reply, name);
    return true;
}

void TessaroSessionManager::updateActiveMethodState(const appsettings::ActiveMethodSettingsResponse& reply,
                                                    const QString& name) {
    logTrace() << "TessaroSessionManager::updateActiveMethodState() called. " << name.toStdString();
    method = QString::fromStdString(reply.activemethodsettings().active_method());
    methodUuid = QString::fromStdString(reply.activemethodsettings().active_method_uuid());
    storedName = name;
    // Clearing all six first leaves exactly one of the four family flags set below.
    // predefinedOurSour can only accompany ridUrid, and dataLogger only measurementLogger.
    lyrCheck = freeMeasurement = ridUrid = measurementLogger = dataLogger = predefinedOurSour = false;
    if (method == methods::LYR_CHECK) {
        lyrCheck = true;
    } else if (method == methods::FREE_MEASUREMENT) {
        freeMeasurement = true;
    } else if (method != methods::GENERIC) {
        // This is the catch-all: a method string that matches none of the three constants is
        // treated as RID/URID.
        ridUrid = true;
        predefinedOurSour = name == methods::OUR_SOUR;
    } else {
        measurementLogger = true;
        // Costs a further backend request, made only for generic methods.
        dataLogger = isDataLoggerMethod(methodUuid);
    }
    // Must follow the flags and storedName, since shownName reads both.
    displayName = shownName();
    const bool firstKnown = !known;
    known = true;
    unknownRetry->stop();
    // Emitted at most once per manager, because known never returns to false.
    if (firstKnown) emit activeMethodKnownChanged();
    // The signals go out after the whole state is set, so a slot reading another property sees
    // matching values. They are emitted even when a value stayed the same.
    emit isLyrCheckMethodChanged();
    emit isFreeMeasurementMethodChanged();
    emit isRidUridMethodChanged();
    emit isMeasurementLoggerMethodChanged();
    emit activeMethodChanged();
    emit activeMethodUuidChanged();
    emit activeMethodDisplayNameChanged();
}

bool TessaroSessionManager::isDataLoggerMethod(const QString& uuid) {
    const auto setting = methods::fetchMethodSetting(*methodSettings, uuid);
    // The name alone is not enough: a method that is not predefined but is also called Data Logger
    // keeps its stored name on screen.
    return setting && setting->predefined() && setting->header().name() == methods::DATA_LOGGER.toStdString();
}

void TessaroSessionManager::setActiveMethodAndUpdateSettings(const QString& newActiveMethod,
                                                             const QString& methodActiveUuid,
                                                             const QString& methodActiveDisplayName) {
    logTrace() << "TessaroSessionManager::setActiveMethodAndUpdateSettings() called.";
    appsettings::ActiveMethodSettingsResponse current;
    appSettings->GetActiveMethodSettings(&current);
    // The record starts from the backend's present one, so fields not set here are sent back as
    // they were read.
    appsettings::ActiveMethodSettings& record = *current.mutable_activemethodsettings();
    record.set_active_method(newActiveMethod.toStdString());
    record.set_active_method_uuid(methodActiveUuid.toStdString());
    record.mutable_header()->set_createdbyuseruuid(
        userManagementController() ? userManagementController()->currentUserUuid().toStdString() : std::string());
    proto::korvane::ds::status::RequestStatus status;
    appSettings->UpdateActiveMethodSettings(record, &status);
    // On a refused update the old method stays active here and no signal is emitted.
    if (!status.successfull()) return;
    appsettings::ActiveMethodSettingsResponse reply;
    appSettings->GetActiveMethodSettings(&reply);
    // The stored name, not the one shown in the list: it decides whether the name is translated.
    QString name = methodActiveDisplayName;
    // The caller's display name is only the fallback for a setting that can't be fetched.
    if (auto setting = methods::fetchMethodSetting(*methodSettings, methodActiveUuid))
        name = QString::fromStdString(setting->header().name());
    updateActiveMethodState(reply, name);
}

void TessaroSessionManager::setDefaultActiveMethod() {
    logTrace() << "TessaroSessionManager::setDefaultActiveMethod() called.";
    proto::korvane::ds::methodsetting::MethodSettingListResponse list;
    methodSettings->GetAllMethodSettings(&list);
    if (!list.status().successfull() || list.methodsettings().empty()) return;
    for (const auto& setting : list.methodsettings()) {
        // The empty display name does no harm to the screen: the free measurement's shown name
        // comes from its flag. If the list has no such entry, the active method stays as it is.
        if (setting.header().name() == methods::FREE_MEASUREMENT.toStdString())
            setActiveMethodAndUpdateSettings(methods::FREE_MEASUREMENT, QString::fromStdString(setting.header().itemuuid()),
                                             QString());
    }
}

QString TessaroSessionManager::shownName() const {
    if (lyrCheck) return methods::shownMethodName(methods::LYR_CHECK);
    if (freeMeasurement) return methods::shownMethodName(methods::FREE_MEASUREMENT);
    if (predefinedOurSour) return methods::shownMethodName(methods::OUR_SOUR);
    if (dataLogger) return methods::shownMethodName(methods::DATA_LOGGER);
    // Other methods carry a name of their own, which is shown untranslated.
    return storedName;
}

void TessaroSessionManager::onLanguageChanged() {
    displayName = shownName();
    emit activeMethodDisplayNameChanged();
}
