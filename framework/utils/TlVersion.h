#pragma once

#include <QString>
#include <cstdint>

// Three-part version number (major.minor.patch) of the backend and its database schema.
class TlVersion {
public:
    TlVersion(std::int32_t major = 0, std::int32_t minor = 0, std::int32_t patch = 0)
        : major(major), minor(minor), patch(patch) {}

    std::int32_t getMajor() const { return major; }
    std::int32_t getMinor() const { return minor; }
    std::int32_t getPatch() const { return patch; }

    bool operator<(const TlVersion& o) const;
    bool operator==(const TlVersion& o) const;
    bool operator!=(const TlVersion& o) const { return !(*this == o); }
    bool operator<=(const TlVersion& o) const { return *this < o || *this == o; }
    bool operator>(const TlVersion& o) const { return !(*this <= o); }
    bool operator>=(const TlVersion& o) const { return !(*this < o); }

    // "major.minor.patch" in plain decimal.
    QString toString() const;
    // Empty text: 0.0.0 with a warning; otherwise three decimal integers joined by points,
    // else korvane::utils::VersionParsingException.
    static TlVersion fromString(const QString& text);

private:
    std::int32_t major;
    std::int32_t minor;
    std::int32_t patch;
};
