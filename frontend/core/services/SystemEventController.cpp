/*
 * Keeps two pieces of interface state, the power-button flag and the display angle, and sends the
 * power-off command. On target hardware the constructor makes sure the settings directory exists
 * and then restores the angle through the same setter that later changes use. That setter turns
 * the window if there is one, notifies, and writes the angle back to the file. Incoming events
 * only raise the button flag, which stays up until it is reset.
 */
#include "frontend/core/services/SystemEventController.h"

#include "clients/SystemServiceClient.h"
#include "frontend/core/services/LocalSettings.h"
#include "logging/Logger.h"
#include "utils/AppPaths.h"
#include "utils/ProcessRunner.h"
#include "utils/ProgramTable.h"
#include "utils/grpc/ClientChannel.h"

#include <QQuickItem>
#include <QSettings>

#include <filesystem>

using korvane::logging::logError;
using korvane::logging::logInformation;
using korvane::logging::logTrace;
using korvane::logging::logWarning;
using korvane::utils::ProgramTable;

SystemEventController::SystemEventController(QObject* parent, korvane::utils::Platform platform,
                                             std::string powerOffTarget)
    : QObject(parent), platform(std::move(platform)), powerOffTarget(std::move(powerOffTarget)) {
    // In this body the bare name platform means the parameter, which has been moved from, so the
    // member needs this->. Off the target hardware no directory is created and no file is read,
    // and the angle stays 0.
    if (!this->platform.targetHardware || !ensureLocalSettingsDirectory()) {
        return;
    }
    if (!restoreOrientation()) {
        logWarning() << "Error: Failed to restore display orientation.";
    }
}

std::string SystemEventController::defaultPowerOffTarget() { return korvane::utils::grpc::systemServiceTarget(); }

bool SystemEventController::ensureLocalSettingsDirectory() {
    // With an error code, exists() reports a missing directory as plain false. An error therefore
    // means the check itself failed, and creating the directory is not attempted.
    std::error_code error;
    const bool exists =
        std::filesystem::exists(AppPaths::getProductLocalAppConfigDirectory(platform).toStdString(), error);
    if (error) {
        logError() << "Error: Failed to check local settings directory existence: " << error.message();
        return false;
    }
    if (exists) {
        return true;
    }
    logInformation() << "Local settings directory does not exist; creating it.";
    korvane::utils::ProcessRequest request;
    request.program = QString::fromStdString(ProgramTable::resolve(korvane::utils::PROGRAM_SUDO));
    request.arguments = QStringList{QString::fromStdString(ProgramTable::resolve(korvane::utils::PROGRAM_MKCONFDIR)),
                                    AppPaths::getProductLocalDirName()};
    const int code = korvane::utils::runProcess(request).status();
    if (code != 0) {
        logError() << "Error: Failed to create local settings directory. code: " << code;
        return false;
    }
    return true;
}

void SystemEventController::set_is_power_button_pressed(bool pressed) {
    // While the flag is still up, a second press emits nothing; it has to be reset before the next
    // press is noticed.
    if (pressed == powerButtonPressed) {
        return;
    }
    powerButtonPressed = pressed;
    emit is_power_button_pressedChanged();
}

void SystemEventController::reset_is_power_button_pressed() { set_is_power_button_pressed(false); }

void SystemEventController::set_display_orientation_angle(int angle) {
    // An unchanged angle costs neither a signal nor a file write.
    if (angle == orientationAngle) {
        return;
    }
    // Must be stored first, because applyOrientation and persistOrientation read the member.
    // Callers keep to 0 and 180: the setter does not check, and restoreOrientation accepts no
    // other value at the next start.
    orientationAngle = angle;
    applyOrientation();
    emit display_orientation_angle_Changed();
    // A failed write is only logged; the new angle stays in effect for this run.
    if (platform.targetHardware && !persistOrientation()) {
        logWarning() << "Error: Failed to persist display orientation.";
    }
}

void SystemEventController::toggleDisplayOrientation() {
    // 0 becomes 180, and anything else becomes 0.
    set_display_orientation_angle(orientationAngle == 0 ? 180 : 0);
    logInformation() << "Display orientation toggled to: " << orientationAngle;
}

void SystemEventController::setMainWindow(QQuickWindow* mainWindow) {
    window = mainWindow;
    // The angle may have been restored before a window existed, so it is applied again here.
    applyOrientation();
}

void SystemEventController::applyOrientation() {
    // The QPointer turns null when the window is destroyed, so a later change of angle is still
    // stored without it.
    if (window && window->contentItem()) {
        window->contentItem()->setRotation(orientationAngle);
    }
}

void SystemEventController::systemEventReceivedX(SystemEventNotificationQtWrapper event) {
    if (!event) {
        logError() << "SystemEventController::systemEventReceivedX: event is null";
        return;
    }
    logTrace() << "power: SystemEventController::systemEventReceivedX: event received";
    if (event->event() == proto::korvane::ds::systemservice::kPowerButtonPressed) {
        logTrace() << "power: SystemEventController::systemEventReceivedX: power button pressed";
        set_is_power_button_pressed(true);
    }
}

void SystemEventController::request_poweroff() {
    korvane::clients::SystemServiceClient client(powerOffTarget);
    proto::korvane::ds::status::RequestStatus status;
    // Both must hold: the call went through, and the service reported success in its answer. The
    // status is read only after the call returned true.
    if (client.PowerOff(&status) && status.successfull()) {
        logInformation() << "Power off command sent successfully.";
    } else {
        logError() << "Error: Power off command failed.";
    }
}

bool SystemEventController::persistOrientation() {
    QSettings settings(korvane::localSettingsFilePath(platform), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError || !settings.isWritable()) {
        return false;
    }
    settings.setValue(QString::fromLatin1(ORIENTATION_KEY), orientationAngle);
    // Writes now, so that the status below covers this write; otherwise QSettings would defer it
    // and a failure would go unseen.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool SystemEventController::restoreOrientation() {
    QVariant stored;
    {
        // Scoped so this object is closed before the setter below opens the same file again
        // through persistOrientation.
        QSettings settings(korvane::localSettingsFilePath(platform), QSettings::IniFormat);
        // A file that can be read but not written counts as a failure too.
        if (settings.status() != QSettings::NoError || !settings.isWritable()) {
            return false;
        }
        stored = settings.value(QString::fromLatin1(ORIENTATION_KEY));
    }
    if (stored.isValid()) {
        bool isNumber = false;
        const int angle = stored.toInt(&isNumber);
        if (isNumber && (angle == 0 || angle == 180)) {
            // A stored 180 differs from the initial 0, so it is applied and written back; a stored
            // 0 returns early in the setter.
            set_display_orientation_angle(angle);
            return true;
        }
        logWarning() << "Error: Invalid display orientation angle in settings file.";
    }
    // With a missing or refused value, such as 90, the current angle is written instead, which is
    // 0 during construction.
    return persistOrientation();
}
