/*
 * Chooses between built-in support texts and those of a brand's own directory. Off the target
 * hardware, or with no brand value at all, the built-in texts come back with an empty image path.
 * Otherwise the contacts are read from the brand's INI file, and the image path is built from the
 * same directory pattern.
 */
#include "frontend/core/features/service/SupportInfo.h"

#include <QSettings>

namespace korvane::frontend {

namespace {

const QString BRAND_DIRECTORY_PATTERN = QStringLiteral("/usr/share/korvane/brand/<brand>");
const QString MANUAL_QR_IMAGE_FILE = QStringLiteral("/manual_qr_image/qrCode.svg");
const QString SERVICE_ADDRESS_FILE = QStringLiteral("/service_address/service-address");
const QString BRAND_PLACEHOLDER = QStringLiteral("<brand>");
const QString DEFAULT_BRAND = QStringLiteral("Orvel");
const QString DEFAULT_SUPPORT_EMAIL = QStringLiteral(KORVANE_SUPPORT_EMAIL);
const QString DEFAULT_BRAND_NAME = QStringLiteral("Laboratory Orvel brand");
const QString DEFAULT_TELEPHONE = QStringLiteral("");

// A brand file's path below the platform's root prefix.
QString brandFile(const korvane::utils::Platform& platform, const QString& brand, const QString& file)
{
    return platform.rooted(QString(BRAND_DIRECTORY_PATTERN + file).replace(BRAND_PLACEHOLDER, brand));
}

}  // namespace

SupportInfo supportInfoFor(const korvane::utils::Platform& platform, const std::optional<QString>& deviceBrand)
{
    if (!platform.targetHardware || !deviceBrand) {
        return {QString(), DEFAULT_BRAND_NAME, DEFAULT_TELEPHONE, DEFAULT_SUPPORT_EMAIL};
    }
    // An empty brand differs from an absent one: it selects the default brand's directory here,
    // while an absent one has already returned above.
    const QString brand = deviceBrand->isEmpty() ? DEFAULT_BRAND : *deviceBrand;
    // A missing or unreadable address file gives three empty texts.
    QSettings address(brandFile(platform, brand, SERVICE_ADDRESS_FILE), QSettings::IniFormat);
    // Must come before the first value() call, since Qt 5 otherwise reads INI text as Latin-1.
    address.setIniCodec("UTF-8");
    return {brandFile(platform, brand, MANUAL_QR_IMAGE_FILE), address.value("Company/BrandName", "").toString(),
            address.value("Company/Telephone", "").toString(), address.value("Company/Email", "").toString()};
}

}  // namespace korvane::frontend
