#include "frontend/core/features/settings/DisplaySettingsController.h"

#include "frontend/core/features/session/SessionManagerController.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/core/services/LocalSettings.h"
#include "logging/Logger.h"
#include "utils/AppPaths.h"
#include "utils/TargetHardware.h"

#include <QMetaEnum>
#include <QSettings>

using korvane::logging::logError;
using korvane::logging::logWarning;
namespace sys = proto::korvane::ds::systemservice;
using proto::korvane::ds::status::RequestStatus;

namespace {

const char* const kBrightnessKey = "display_setting_brightness";

}  // namespace

DisplaySettingsController::DisplaySettingsController(
    QObject* parent, SessionManagerController* sessionManager,
    std::shared_ptr<korvane::clients::ISystemServiceClient> systemClient,
    std::shared_ptr<korvane::clients::IApplicationSettingsServiceClient> settingsClient, UserMangementController* users)
    : BaseController(QStringLiteral("DisplaySettingsController"), parent, nullptr),
      sessionManager(sessionManager),
      users(users),
      systemClient(std::move(systemClient)),
      settingsClient(std::move(settingsClient)),
      dimModel(new GenericListModel(this)),
      turnOffModel(new GenericListModel(this)) {}

void DisplaySettingsController::setPlatformForTests(bool target, const QString& localSettingsFile) {
    platformOverridden = true;
    overriddenTarget = target;
    overriddenFile = localSettingsFile;
}

bool DisplaySettingsController::targetHardware() const {
    return platformOverridden ? overriddenTarget : korvane::utils::isTargetHardware();
}

QString DisplaySettingsController::settingsFile() const {
    return platformOverridden ? overriddenFile : korvane::localSettingsFilePath();
}

#define KORVANE_SETTER(name, type, member, signal) \
    void DisplaySettingsController::name(type value) { \
        if (value == member) return;                   \
        member = value;                                \
        emit signal();                                 \
    }
KORVANE_SETTER(setDimScreenCurrentIndex, int, m_dimScreenCurrentIndex, dimScreenCurrentIndexChanged)
KORVANE_SETTER(setBrightnessLevel, int, m_brightnessLevel, brightnessLevelChanged)
KORVANE_SETTER(setTurnOffScreenIndex, int, m_turnOffScreenIndex, turnOffScreenIndexChanged)
KORVANE_SETTER(setDimScreenTime, const QString&, m_dimScreenTime, dimScreenTimeChanged)
KORVANE_SETTER(setTurnOffScreenTime, const QString&, m_turnOffScreenTime, turnOffScreenTimeChanged)
KORVANE_SETTER(setIsTrelliumHardware, bool, m_isTrelliumHardware, isTrelliumHardwareChanged)
#undef KORVANE_SETTER

void DisplaySettingsController::onLanguageChanged() {
    dimList.clear();
    dimList.append(QStringLiteral("ONE_MIN"), tr("T_1_min", "1 min"));
    dimList.append(QStringLiteral("TWO_MIN"), tr("T_2_min", "2 min"));
    dimList.append(QStringLiteral("FIVE_MIN"), tr("T_5_min", "5 min"));
    dimList.append(QStringLiteral("TEN_MIN"), tr("T_10_min", "10 min"));
    dimList.append(QStringLiteral("THIRTY_MIN"), tr("T_30_min", "30 min"));
    dimList.append(QStringLiteral("SIXTY_MIN"), tr("T_60_min", "60 min"));
    dimList.append(QStringLiteral("NEVER"), tr("T_never", "never"));
    dimModel->setList(dimList.list());
    if (dimModel->selectedIndex() == -1) dimModel->setSelectedIndex(1);

    turnOffList.clear();
    turnOffList.append(QStringLiteral("TEN_MIN"), tr("T_10_min", "10 min"));
    turnOffList.append(QStringLiteral("TWENTY_MIN"), tr("T_20_min", "20 min"));
    turnOffList.append(QStringLiteral("THIRTY_MIN"), tr("T_30_min", "30 min"));
    turnOffList.append(QStringLiteral("SIXTY_MIN"), tr("T_60_min", "60 min"));
    turnOffList.append(QStringLiteral("NEVER"), tr("T_never", "never"));
    turnOffModel->setList(turnOffList.list());
    if (turnOffModel->selectedIndex() == -1) turnOffModel->setSelectedIndex(1);
}

QVariantMap DisplaySettingsController::isScreenTimeValid(const QString& screenTime) const {
    const QMetaEnum names = QMetaEnum::fromType<ScreenTime>();
    bool known = false;
    const int minutes = names.keyToValue(screenTime.toLatin1().constData(), &known);
    // keyToValue also takes "A|B" forms; only a single exact name counts.
    if (!known || minutes < 0 || screenTime != QLatin1String(names.valueToKey(minutes))) {
        return {{QStringLiteral("status"), false}, {QStringLiteral("value"), -1}};
    }
    return {{QStringLiteral("status"), true}, {QStringLiteral("value"), minutes}};
}

void DisplaySettingsController::updateSessionManagerDimScreenStatus() {
    if (!sessionManager) return;
    const QVariantMap valid = isScreenTimeValid(m_dimScreenTime);
    sessionManager->setDimScreenTimerEnabled(valid.value(QStringLiteral("status")).toBool());
    if (sessionManager->dimScreenTimerEnabled()) sessionManager->setDimScreenMinutes(valid.value(QStringLiteral("value")).toInt());
    sessionManager->stopDimScreenTimer();
}

void DisplaySettingsController::updateSessionManagerTurnOffScreenStatus() {
    if (!sessionManager) return;
    const QVariantMap valid = isScreenTimeValid(m_turnOffScreenTime);
    sessionManager->setTurnOffScreenTimerEnabled(valid.value(QStringLiteral("status")).toBool());
    if (sessionManager->turnOffScreenTimerEnabled())
        sessionManager->setTurnOffScreenMinutes(valid.value(QStringLiteral("value")).toInt());
    sessionManager->stopTurnOffScreenTimer();
}

bool DisplaySettingsController::storeDisplaySetting(const QString& dimScreen, const QString& turnOffScreen) {
    proto::korvane::ds::appsettings::DisplaySettings record;
    record.set_dimscreentime(dimScreen.toStdString());
    record.set_turnoffscreentime(turnOffScreen.toStdString());
    if (users) record.mutable_header()->set_createdbyuseruuid(users->currentUserUuid().toStdString());
    RequestStatus status;
    if (settingsClient) settingsClient->UpdateDisplaySettings(record, &status);
    if (!status.successfull()) logError() << "updateDisplaySetting grpc failed !";
    return status.successfull();
}

void DisplaySettingsController::updateDisplaySetting(const QString& dimScreen, const QString& turnOffScreen) {
    storeDisplaySetting(dimScreen, turnOffScreen);
    setDimScreenTime(dimScreen);
    setTurnOffScreenTime(turnOffScreen);
}

void DisplaySettingsController::updateDisplaySetting(const QString& settingType, int selectedIndex) {
    const bool dim = settingType == QLatin1String("DIM_SCREEN");
    if (!dim && settingType != QLatin1String("TURN_OFF_SCREEN")) return;
    IdValueList& list = dim ? dimList : turnOffList;
    GenericListModel* model = dim ? dimModel : turnOffModel;
    if (selectedIndex < 0 || selectedIndex >= list.list().size()) return;
    const QString chosen = list.list().at(selectedIndex).toMap().value(QStringLiteral("id")).toString();
    const int previousIndex = model->selectedIndex();
    const QString previousDim = m_dimScreenTime;
    const QString previousTurnOff = m_turnOffScreenTime;
    model->setSelectedIndex(selectedIndex);
    const QString newDim = dim ? chosen : m_dimScreenTime;
    const QString newTurnOff = dim ? m_turnOffScreenTime : chosen;
    if (storeDisplaySetting(newDim, newTurnOff)) {
        setDimScreenTime(newDim);
        setTurnOffScreenTime(newTurnOff);
    } else {
        // Page and timers stay on the delays the backend holds.
        setDimScreenTime(previousDim);
        setTurnOffScreenTime(previousTurnOff);
        const int storedIndex = list.indexOfId(dim ? previousDim : previousTurnOff);
        model->setSelectedIndex(storedIndex >= 0 ? storedIndex : previousIndex);
    }
    if (dim)
        updateSessionManagerDimScreenStatus();
    else
        updateSessionManagerTurnOffScreenStatus();
}

// Sent on any hardware: off the instrument the system service's stand-in keeps the backlight.
QVariantMap DisplaySettingsController::setLCDBacklightBrightness(int brightnessLevel) {
    sys::LCDBacklightBrightness request;
    request.set_brightness_level(percentToLevel(brightnessLevel));
    RequestStatus status;
    const bool delivered = systemClient && systemClient->SetLCDBacklightBrightness(request, &status);
    if (!delivered || !status.successfull()) {
        logError() << "SetLCDBacklightBrightness grpc failed !";
        return {{QStringLiteral("status"), false}};
    }
    return {{QStringLiteral("status"), true}};
}

QVariantMap DisplaySettingsController::getLCDBacklightStatus() {
    const bool inRange = m_brightnessLevel >= kBrightnessMinimum && m_brightnessLevel <= 100;
    if (!targetHardware()) {
        return {{QStringLiteral("backlight_status"), true},
                {QStringLiteral("brightness_level"), inRange ? m_brightnessLevel : kDefaultBrightness}};
    }
    sys::LCDBacklightStatusResponse reply;
    const bool delivered = systemClient && systemClient->GetLCDBacklightStatus(&reply);
    if (delivered && reply.status().successfull()) {
        return {{QStringLiteral("backlight_status"), reply.backlight_status()},
                {QStringLiteral("brightness_level"), levelToPercent(reply.brightness_level())}};
    }
    logError() << "GetLCDBacklightStatus grpc failed !";
    return {{QStringLiteral("backlight_status"), reply.backlight_status()},
            {QStringLiteral("brightness_level"), m_brightnessLevel}};
}

void DisplaySettingsController::turnOffLCDBacklight() {
    RequestStatus status;
    if (!systemClient || !systemClient->TurnOffLCDBacklight(&status) || !status.successfull())
        logError() << "TurnOffLCDBacklight grpc failed !";
}

void DisplaySettingsController::turnOnLCDBacklight() {
    RequestStatus status;
    if (!systemClient || !systemClient->TurnOnLCDBacklight(&status) || !status.successfull())
        logError() << "TurnOnLCDBacklight grpc failed !";
}

bool DisplaySettingsController::persistDisplaySettingBrightness(int brightnessLevel) {
    QSettings file(settingsFile(), QSettings::IniFormat);
    if (file.status() != QSettings::NoError || !file.isWritable()) return false;
    file.setValue(QLatin1String(kBrightnessKey), brightnessLevel);
    file.sync();
    return file.status() == QSettings::NoError;
}

bool DisplaySettingsController::restoreDisplaySettingBrightness() {
    if (!platformOverridden &&
        !AppPaths::createAppConfigDirectory(AppPaths::getProductLocalAppConfigDirectory(), AppPaths::getProductLocalDirName())) {
        logError() << "local setting dir creation failed !";
        return false;
    }
    {
        QSettings file(settingsFile(), QSettings::IniFormat);
        if (file.status() != QSettings::NoError || !file.isWritable()) {
            logError() << "restoreDisplaySettingBrightness QSettings error !";
            return false;
        }
        if (file.contains(QLatin1String(kBrightnessKey))) {
            bool number = false;
            const int stored = file.value(QLatin1String(kBrightnessKey)).toInt(&number);
            if (number && stored >= kBrightnessMinimum && stored <= 100) {
                setBrightnessLevel(stored);
                return true;
            }
            logWarning() << "Error: Invalid display brightness in settings file.";
        }
    }
    setBrightnessLevel(kDefaultBrightness);
    return persistDisplaySettingBrightness(kDefaultBrightness);
}

bool DisplaySettingsController::fetchBackendData(bool) {
    try {
        setIsTrelliumHardware(targetHardware());
        proto::korvane::ds::appsettings::DisplaySettingsResponse reply;
        if (settingsClient) settingsClient->GetDisplaySettings(&reply);
        if (!reply.status().successfull()) {
            logError() << "GetDisplaySettings grpc failed !";
            return false;
        }
        const QString dim = QString::fromStdString(reply.displaysettings().dimscreentime());
        const QString turnOff = QString::fromStdString(reply.displaysettings().turnoffscreentime());
        dimModel->setSelectedIndex(dimList.indexOfId(dim));
        turnOffModel->setSelectedIndex(turnOffList.indexOfId(turnOff));
        setDimScreenTime(dim);
        setTurnOffScreenTime(turnOff);
        restoreDisplaySettingBrightness();
        updateSessionManagerDimScreenStatus();
        updateSessionManagerTurnOffScreenStatus();
        setLCDBacklightBrightness(m_brightnessLevel);
        setIsBackendDataFetched(true);
        return true;
    } catch (const std::exception& error) {
        logError() << "DisplaySettingsController::fetchBackendData exception: " << error.what();
        return false;
    }
}
