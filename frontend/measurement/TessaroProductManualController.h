#pragma once

#include "frontend/core/features/product_manual/ProductManualController.h"

#include <functional>

// The instrument's product manual: the page folder of the device's brand.
class TessaroProductManualController : public ProductManualController {
    Q_OBJECT

public:
    // The device brand as the service menu's device information gives it; empty when there is
    // no service controller.
    using BrandSource = std::function<QString()>;

    static const QString kManualPathPattern;

    TessaroProductManualController(QObject* parent, BrandSource deviceBrand);
    // The instrument's branch runs where targetHardware says so.
    TessaroProductManualController(QObject* parent, BrandSource deviceBrand, bool targetHardware);
};
