/*
 * Stores the two controllers it is given, creates the licence controller itself, and answers the
 * development-mode question from the process environment.
 */
#include "frontend/core/features/service/ServiceController.h"

#include "frontend/core/features/service/LegalLicenseInfoController.h"
#include "frontend/core/features/service/ServiceDeviceInfoController.h"
#include "frontend/core/features/service/ServiceSoftwareUpdateController.h"

#include <QProcessEnvironment>

ServiceController::ServiceController(std::shared_ptr<ServiceSoftwareUpdateController> softwareUpdate,
                                     std::shared_ptr<ServiceDeviceInfoController> deviceInfo, QObject* parent)
    : QObject(parent), deviceInfo(std::move(deviceInfo)), softwareUpdate(std::move(softwareUpdate)) {
    legalLicenseInfo = std::make_shared<LegalLicenseInfoController>(parent);
}

ServiceController::~ServiceController() = default;

bool ServiceController::isDevelopmentMode() {
    static const QString VARIABLE = QStringLiteral("BGSQHKFI_AXXV_UDFBD_BLBJ_YEHBERU");
    // An unset variable falls back to "0" and so gives false. The text is compared, not parsed, so
    // "true" and "01" give false as well.
    return QProcessEnvironment::systemEnvironment().value(VARIABLE, QStringLiteral("0")) == QLatin1String("1");
}
