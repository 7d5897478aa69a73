/*
 * Gives the base controller a manual path template in which, on the instrument, the brand is
 * already filled in and the language code is still a placeholder.
 */
#include "frontend/measurement/TessaroProductManualController.h"

#include "frontend/measurement/ManualBrand.h"
#include "utils/TargetHardware.h"

const QString TessaroProductManualController::kManualPathPattern =
    QStringLiteral("/usr/share/korvane/brand/<brand>/manual/tessaro/<languageCode>/pdf2svg");

TessaroProductManualController::TessaroProductManualController(QObject* parent, BrandSource deviceBrand)
    : TessaroProductManualController(parent, std::move(deviceBrand), korvane::utils::isTargetHardware()) {}

TessaroProductManualController::TessaroProductManualController(QObject* parent, BrandSource deviceBrand,
                                                               bool targetHardware)
    : ProductManualController(parent) {
    QString pattern = kManualPathPattern;
    // Off the instrument, or without a brand source, the brand placeholder stays in the template.
    // Testing deviceBrand first matters because calling an empty std::function throws.
    if (targetHardware && deviceBrand)
        pattern.replace(QStringLiteral("<brand>"), korvane::frontend::resolveManualBrand(deviceBrand()));
    setManualPathTemplate(pattern);
}
