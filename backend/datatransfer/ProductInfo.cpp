#include "datatransfer/ProductInfo.h"

#include "logging/Logger.h"

namespace korvane::datatransfer {

namespace {
std::string orText(const std::string& value, const std::string& fallback) { return value.empty() ? fallback : value; }
}  // namespace

ProductInfo::ProductInfo(std::string productId, std::string productName,
                         std::shared_ptr<systeminfo::ISystemInfo> systemInfo)
    : productId(std::move(productId)), productName(std::move(productName)), systemInfo(std::move(systemInfo)) {
    if (this->systemInfo) this->systemInfo->load();
}

std::string ProductInfo::getBrand() const {
    return systemInfo ? systemInfo->getBrand().value_or("") : std::string();
}

std::string ProductInfo::getDeviceSerial() const {
    return systemInfo ? systemInfo->getSerialNumber().value_or("") : std::string();
}

bool ProductInfo::isCompatible(const std::string& fileProductId, const std::string& fileBrand) const {
    if (fileProductId.empty()) {
        logging::logWarning() << "ProductInfo: File has no product ID — rejecting import";
        return false;
    }
    if (fileProductId != productId) {
        logging::logWarning() << "ProductInfo: Product mismatch. File product ID:" << fileProductId
                              << "Current product:" << orText(productName, "unknown") << "(" << productId << ")";
        return false;
    }
    const std::string deviceBrand = getBrand();
    if (!fileBrand.empty() && !deviceBrand.empty() && fileBrand != deviceBrand)
        logging::logInformation() << "ProductInfo: Brand differs - File brand:" << fileBrand
                                  << "Device brand:" << deviceBrand << "(allowed within same product family)";
    logging::logDebug() << "ProductInfo: Compatible - product:" << productName
                        << "file brand:" << orText(fileBrand, "(empty)")
                        << "device brand:" << orText(deviceBrand, "(empty)");
    return true;
}

}  // namespace korvane::datatransfer
