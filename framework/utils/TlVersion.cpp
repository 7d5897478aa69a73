#include "TlVersion.h"

#include <QStringList>
#include <tuple>

#include "TrelliumException.h"
#include "logging/Logger.h"

bool TlVersion::operator<(const TlVersion& o) const {
    return std::tie(major, minor, patch) < std::tie(o.major, o.minor, o.patch);
}

bool TlVersion::operator==(const TlVersion& o) const {
    return major == o.major && minor == o.minor && patch == o.patch;
}

QString TlVersion::toString() const { return QString("%1.%2.%3").arg(major).arg(minor).arg(patch); }

TlVersion TlVersion::fromString(const QString& text) {
    if (text.isEmpty()) {
        korvane::logging::logWarning() << "TlVersion Parsing empty version string, defaulting to 0.0.0";
        return TlVersion(0, 0, 0);
    }
    const QStringList parts = text.split('.');
    if (parts.size() != 3) {
        throw korvane::utils::VersionParsingException(
            QString("Invalid semantic version string format: %1").arg(text).toStdString());
    }
    bool ok[3] = {false, false, false};
    const int values[3] = {parts[0].toInt(&ok[0], 10), parts[1].toInt(&ok[1], 10), parts[2].toInt(&ok[2], 10)};
    if (!ok[0] || !ok[1] || !ok[2]) {
        throw korvane::utils::VersionParsingException(
            QString("Invalid integer part in semantic version string: %1").arg(text).toStdString());
    }
    return TlVersion(values[0], values[1], values[2]);
}
