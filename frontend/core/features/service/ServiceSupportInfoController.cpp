/*
 * Supplies the support contact details for the device's brand. fetchBrandData passes platform and
 * brand to supportInfoFor and hands the result to setters that signal only real changes, so it can
 * be called again at any time and the properties stay at their initial values until the first
 * call.
 */
#include "frontend/core/features/service/ServiceSupportInfoController.h"

#include "frontend/core/features/service/ServiceController.h"
#include "frontend/core/features/service/ServiceDeviceInfoController.h"
#include "frontend/core/features/service/SupportInfo.h"

#include <optional>

// The service controller is only pointed to, not owned, and may be null.
ServiceSupportInfoController::ServiceSupportInfoController(ServiceController* serviceController, QObject* parent,
                                                           korvane::utils::Platform platform)
    : BaseController(QStringLiteral("ServiceSupportInfoController"), parent, nullptr),
      serviceController(serviceController),
      platform(std::move(platform)) {}

void ServiceSupportInfoController::fetchBrandData() {
    // Stays without a value when no device information can be reached. That differs from an empty
    // string, which means the controller exists but holds no brand.
    std::optional<QString> brand;
    if (serviceController && serviceController->deviceInfoController()) {
        brand = serviceController->deviceInfoController()->deviceBrand();
    }
    const korvane::frontend::SupportInfo info = korvane::frontend::supportInfoFor(platform, brand);
    setBrandName(info.brandName);
    setTelephone(info.telephone);
    setEmail(info.email);
    setQrCodePath(info.qrCodePath);
}

void ServiceSupportInfoController::setQrCodePath(const QString& value) {
    // Equal values emit nothing, so fetching unchanged data again does not make the views reload.
    if (value == m_qrCodePath) return;
    m_qrCodePath = value;
    emit qrCodePathChanged();
}

void ServiceSupportInfoController::setBrandName(const QString& value) {
    if (value == m_brandName) return;
    m_brandName = value;
    emit brandNameChanged();
}

void ServiceSupportInfoController::setTelephone(const QString& value) {
    if (value == m_telephone) return;
    m_telephone = value;
    emit telephoneChanged();
}

void ServiceSupportInfoController::setEmail(const QString& value) {
    if (value == m_email) return;
    m_email = value;
    emit emailChanged();
}
