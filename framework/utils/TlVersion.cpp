/*
 * Orders, prints and strictly parses three-part versions. The header derives the other comparisons
 * from the two operators here, so both must look at the same three fields.
 */
#include "TlVersion.h"

#include "VersionParsingException.h"
#include "logging/Logger.h"

#include <QStringList>

#include <tuple>

TlVersion::TlVersion(std::int32_t major, std::int32_t minor, std::int32_t patch)
    : major{major}, minor{minor}, patch{patch} {}

bool TlVersion::operator<(const TlVersion& other) const {
    // Compares as numbers, the first differing part deciding: 1.10.0 is above 1.9.5, which a text
    // comparison would reverse.
    return std::tie(major, minor, patch) < std::tie(other.major, other.minor, other.patch);
}

bool TlVersion::operator==(const TlVersion& other) const {
    return major == other.major && minor == other.minor && patch == other.patch;
}

QString TlVersion::toString() const {
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch);
}

TlVersion TlVersion::fromString(const QString& text) {
    if (text.isEmpty()) {
        korvane::logging::logWarning() << "TlVersion Parsing empty version string, defaulting to 0.0.0";
        return {0, 0, 0};
    }
    // Empty parts are kept so that they count: "1.2.3." gives four parts and is refused, while
    // "1..3" gives three and fails at the number check.
    const QStringList parts = text.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() != 3) {
        throw korvane::utils::VersionParsingException(
            QStringLiteral("Invalid semantic version string format: %1").arg(text).toStdString());
    }
    bool majorOk = false;
    bool minorOk = false;
    bool patchOk = false;
    // Base 10 is fixed, so "010" reads as 10. A part that is empty, not a number or too large for
    // int clears its flag.
    const int majorPart = parts[0].toInt(&majorOk, 10);
    const int minorPart = parts[1].toInt(&minorOk, 10);
    const int patchPart = parts[2].toInt(&patchOk, 10);
    if (!majorOk || !minorOk || !patchOk) {
        throw korvane::utils::VersionParsingException(
            QStringLiteral("Invalid integer part in semantic version string: %1").arg(text).toStdString());
    }
    return {majorPart, minorPart, patchPart};
}
