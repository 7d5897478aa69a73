/*
 * Looks the brand up exactly; an empty or unknown one gives the default.
 */
#include "frontend/measurement/ManualBrand.h"

namespace korvane::frontend {

QString resolveManualBrand(const QString& brand)
{
    return SUPPORTED_MANUAL_BRANDS.contains(brand) ? brand : DEFAULT_MANUAL_BRAND;
}

}  // namespace korvane::frontend
