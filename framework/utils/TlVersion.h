#pragma once

#include <QString>

#include <cstdint>

// Three-part version number (major.minor.patch), used for the database schema and export files.
class TlVersion {
public:
    TlVersion(std::int32_t major, std::int32_t minor, std::int32_t patch);

    std::int32_t getMajor() const { return major; }
    std::int32_t getMinor() const { return minor; }
    std::int32_t getPatch() const { return patch; }

    bool operator<(const TlVersion& other) const;
    bool operator==(const TlVersion& other) const;
    bool operator!=(const TlVersion& other) const { return !(*this == other); }
    bool operator<=(const TlVersion& other) const { return *this < other || *this == other; }
    bool operator>(const TlVersion& other) const { return !(*this <= other); }
    bool operator>=(const TlVersion& other) const { return !(*this < other); }

    // "major.minor.patch" in plain decimal.
    QString toString() const;
    // Reads "major.minor.patch"; an empty text gives 0.0.0 with a warning. Throws
    // korvane::utils::VersionParsingException for any other malformed text.
    static TlVersion fromString(const QString& text);

private:
    std::int32_t major;
    std::int32_t minor;
    std::int32_t patch;
};
