#pragma once

#include "systeminfo/ISystemInfo.h"

#include <memory>
#include <string>

namespace korvane::datatransfer {

// The product that writes export files and may read them back.
class IProductInfo {
public:
    virtual ~IProductInfo() = default;
    virtual const std::string& getProductId() const = 0;
    virtual const std::string& getProductName() const = 0;
    // Empty without system information or when it holds no such value.
    virtual std::string getBrand() const = 0;
    virtual std::string getDeviceSerial() const = 0;
    // Whether a file of that product and brand may be imported here; a brand never refuses.
    virtual bool isCompatible(const std::string& fileProductId, const std::string& fileBrand) const = 0;
};

class ProductInfo : public IProductInfo {
public:
    ProductInfo(std::string productId, std::string productName, std::shared_ptr<systeminfo::ISystemInfo> systemInfo);

    const std::string& getProductId() const override { return productId; }
    const std::string& getProductName() const override { return productName; }
    std::string getBrand() const override;
    std::string getDeviceSerial() const override;
    bool isCompatible(const std::string& fileProductId, const std::string& fileBrand) const override;

private:
    std::string productId;
    std::string productName;
    std::shared_ptr<systeminfo::ISystemInfo> systemInfo;
};

}  // namespace korvane::datatransfer
