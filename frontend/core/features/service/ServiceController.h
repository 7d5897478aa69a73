/*
 * Puts the service menu's sub-controllers behind one object, so that QML reaches each of them
 * through a property. The object shares ownership of them and hands out plain pointers. The
 * properties are CONSTANT and have no change signal, so a QML binding on isDevelopmentMode is not
 * refreshed when the environment variable changes later.
 */
#pragma once

#include <QObject>

#include <memory>

class LegalLicenseInfoController;
class ServiceDeviceInfoController;
class ServiceSoftwareUpdateController;

// The service menu's one QML entry: device information, software update, licence information
// and the development-mode switch.
class ServiceController : public QObject {
    Q_OBJECT
    Q_PROPERTY(ServiceDeviceInfoController* deviceInfoController READ deviceInfoController CONSTANT)
    Q_PROPERTY(ServiceSoftwareUpdateController* softwareUpdateController READ softwareUpdateController CONSTANT)
    Q_PROPERTY(LegalLicenseInfoController* legalLicenseInfoController READ legalLicenseInfoController CONSTANT)
    Q_PROPERTY(bool isDevelopmentMode READ isDevelopmentMode CONSTANT)

public:
    ServiceController(std::shared_ptr<ServiceSoftwareUpdateController> softwareUpdate,
                      std::shared_ptr<ServiceDeviceInfoController> deviceInfo, QObject* parent = nullptr);
    ~ServiceController() override;

    // The pointer is borrowed and must not be deleted by the caller. It is null when the
    // constructor was given no controller, so C++ callers check it first.
    ServiceDeviceInfoController* deviceInfoController() const { return deviceInfo.get(); }
    ServiceSoftwareUpdateController* softwareUpdateController() const { return softwareUpdate.get(); }
    LegalLicenseInfoController* legalLicenseInfoController() const { return legalLicenseInfo.get(); }

    // True only while the development-mode variable is exactly "1"; read at every call.
    static bool isDevelopmentMode();

private:
    std::shared_ptr<ServiceDeviceInfoController> deviceInfo;
    std::shared_ptr<ServiceSoftwareUpdateController> softwareUpdate;
    std::shared_ptr<LegalLicenseInfoController> legalLicenseInfo;
};
