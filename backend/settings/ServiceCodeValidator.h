#pragma once

#include <QString>

#include <functional>
#include <string>

namespace korvane::applicationsettings {

// Checks a service technician's one-time password against the login support's reference code
// with the platform's validation script (through sudo, at most 30 s), on the instrument only.
class ServiceCodeValidator {
public:
    // rootPrefix goes in front of the fixed paths; serialNumber is read when a code is checked.
    ServiceCodeValidator(bool targetHardware, QString rootPrefix, std::function<std::string()> serialNumber,
                         QString applicationName = QStringLiteral("korvane-tessaro"), int timeoutMs = 30000);

    // Blanks and "-" removed, upper case; empty unless 12 of [A-Z0-9].
    static QString clean(const QString& otp);

    // True only when the script ran to its end with exit code 0; a malformed code runs nothing.
    bool accepts(const std::string& otp) const;

    bool onInstrument() const { return targetHardware; }

private:
    bool targetHardware;
    QString rootPrefix;
    std::function<std::string()> serialNumber;
    QString applicationName;
    int timeoutMs;
};

}  // namespace korvane::applicationsettings
