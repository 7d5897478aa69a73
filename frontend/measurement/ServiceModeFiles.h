#pragma once

#include <QString>

// Service mode of the development features. File-local: only that controller's source reads them.
namespace korvane::frontend {

// Key file of the service-mode one-time codes; the validation script's last argument.
const QString SERVICE_MODE_OTP_KEY_FILE = QStringLiteral("/etc/kvn_hotp_secret/kvn_hotp_secret.key");
// Its first line is the reference code; the generator script's only argument.
const QString SERVICE_MODE_CHALLENGE_FILE = QStringLiteral("/etc/kvn_hotp_secret/service-mode.challenge");
// Put in front of the code read from the challenge file.
const QString SERVICE_MODE_REFERENCE_CODE_PREFIX = QStringLiteral("SM-");

}  // namespace korvane::frontend
