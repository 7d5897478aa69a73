#pragma once

#include "frontend/core/services/SystemEventNotificationQtWrapper.h"
#include "utils/Platform.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>

#include <string>

// The power-button state of the system service's events and the display orientation (0 or 180
// degrees), kept in the local settings file on the instrument. Lives on the GUI thread.
class SystemEventController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool is_power_button_pressed READ is_power_button_pressed WRITE set_is_power_button_pressed RESET
                   reset_is_power_button_pressed NOTIFY is_power_button_pressedChanged FINAL)
    Q_PROPERTY(int display_orientation_angle READ display_orientation_angle WRITE set_display_orientation_angle
                   NOTIFY display_orientation_angle_Changed FINAL)

public:
    static constexpr const char* ORIENTATION_KEY = "display_orientation_angle";

    // powerOffTarget: the system service that request_poweroff calls.
    explicit SystemEventController(QObject* parent = nullptr,
                                   korvane::utils::Platform platform = korvane::utils::Platform::current(),
                                   std::string powerOffTarget = defaultPowerOffTarget());

    bool is_power_button_pressed() const { return powerButtonPressed; }
    void set_is_power_button_pressed(bool pressed);
    int display_orientation_angle() const { return orientationAngle; }
    void set_display_orientation_angle(int angle);

    // The main window, whose content item turns with the orientation; applied at once.
    void setMainWindow(QQuickWindow* window);

    // Blocks the GUI thread for one call to the system service.
    Q_INVOKABLE void request_poweroff();
    Q_INVOKABLE void toggleDisplayOrientation();
    Q_INVOKABLE void reset_is_power_button_pressed();

    static std::string defaultPowerOffTarget();

signals:
    void is_power_button_pressedChanged();
    void display_orientation_angle_Changed();

public slots:
    void systemEventReceivedX(SystemEventNotificationQtWrapper event);

private:
    // Creates the local settings directory on the instrument when it is missing; false when it cannot.
    bool ensureLocalSettingsDirectory();
    bool restoreOrientation();
    bool persistOrientation();
    void applyOrientation();

    bool powerButtonPressed = false;
    int orientationAngle = 0;
    QPointer<QQuickWindow> window;
    korvane::utils::Platform platform;
    std::string powerOffTarget;
};
