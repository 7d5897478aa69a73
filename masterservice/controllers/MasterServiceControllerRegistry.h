#pragma once

#include <QObject>

namespace korvane {
class MasterServiceController;
class DeviceResetController;
class SystemImportController;
class ServiceNotificationController;
}  // namespace korvane

// The QML singleton "MasterServiceControllers": the master service's controllers and window mode.
class MasterServiceControllerRegistry : public QObject {
    Q_OBJECT
    Q_PROPERTY(korvane::MasterServiceController* masterService READ masterService WRITE setMasterService NOTIFY
                   masterServiceChanged)
    Q_PROPERTY(korvane::DeviceResetController* deviceReset READ deviceReset WRITE setDeviceReset NOTIFY
                   deviceResetChanged)
    Q_PROPERTY(korvane::SystemImportController* systemImport READ systemImport WRITE setSystemImport NOTIFY
                   systemImportChanged)
    Q_PROPERTY(korvane::ServiceNotificationController* serviceNotification READ serviceNotification WRITE
                   setServiceNotification NOTIFY serviceNotificationChanged)
    Q_PROPERTY(int windowVisibility READ windowVisibility WRITE setWindowVisibility NOTIFY windowVisibilityChanged)

public:
    static MasterServiceControllerRegistry* instance();

    korvane::MasterServiceController* masterService() const { return master; }
    korvane::DeviceResetController* deviceReset() const { return reset; }
    korvane::SystemImportController* systemImport() const { return import; }
    korvane::ServiceNotificationController* serviceNotification() const { return notification; }
    int windowVisibility() const { return visibility; }

    void setMasterService(korvane::MasterServiceController* controller);
    void setDeviceReset(korvane::DeviceResetController* controller);
    void setSystemImport(korvane::SystemImportController* controller);
    void setServiceNotification(korvane::ServiceNotificationController* controller);
    void setWindowVisibility(int value);

    Q_INVOKABLE void validateControllers();

signals:
    void masterServiceChanged();
    void deviceResetChanged();
    void systemImportChanged();
    void serviceNotificationChanged();
    void windowVisibilityChanged();

private:
    MasterServiceControllerRegistry();

    korvane::MasterServiceController* master = nullptr;
    korvane::DeviceResetController* reset = nullptr;
    korvane::SystemImportController* import = nullptr;
    korvane::ServiceNotificationController* notification = nullptr;
    int visibility = 5;  // QWindow::FullScreen
};
