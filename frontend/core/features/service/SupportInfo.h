#pragma once

#include "utils/Platform.h"

#include <QString>

#include <optional>

namespace korvane::frontend {

// What the technical-support and manual pages show of the device's brand.
struct SupportInfo {
    QString qrCodePath;  // empty: the manual page shows its built-in image
    QString brandName;
    QString telephone;
    QString email;
};

// Support contact and manual QR code of the brand the device reports. deviceBrand is absent
// when there is no service controller to ask. Only on the instrument with a brand are the brand's
// files used, below the platform's root prefix; an empty brand stands for the maker's own.
SupportInfo supportInfoFor(const korvane::utils::Platform& platform, const std::optional<QString>& deviceBrand);

}  // namespace korvane::frontend
