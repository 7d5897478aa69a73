/*
 * Keeps the reference code shown at login and runs the platform's scripts that make it, check a
 * one-time password against it or compute one. On target hardware the code lives in a file per
 * application: a script writes the file, loadChallengeCode reads it back, and
 * setCurrentChallengeCode tells the views. Elsewhere a fixed code stands in and no script is
 * started. Scripts run synchronously through runScript, so a caller waits for them. Switching user
 * management off takes another path, through the settings client, and works only after
 * setUserManagementAccess has supplied both objects.
 */
#include "frontend/core/features/session/OtpController.h"

#include "backend/clients/IApplicationSettingsServiceClient.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "logging/Logger.h"
#include "utils/ProgramTable.h"
#include "utils/RootPrefix.h"
#include "utils/TargetHardware.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// The trailing slash matters: challengeFilePath appends the application name directly, so "app"
// gives "/etc/kvn_hotp_secret/app.challenge".
const char* const CHALLENGE_DIRECTORY = "/etc/kvn_hotp_secret/";
const char* const KEY_FILE = "/etc/kvn_hotp_secret/kvn_hotp_secret.key";
const char* const CHALLENGE_SCRIPT = "/usr/bin/kvn_sys_hotp_gen_challenge_code.sh";
const char* const VALIDATION_SCRIPT = "/usr/bin/kvn_sys_hotp_validate_otp.sh";
const char* const OTP_SCRIPT = "/usr/bin/kvn_sys_hotp_gen_otp.sh";
const QString FIXED_CHALLENGE_CODE = QStringLiteral("CEWR7186QDRMRGWA");

// An unscoped enum, so that its values convert to the plain int that log takes and the header need
// not declare the levels.
enum Level { Information, Warning, Error };

}  // namespace

// Ends with a load in every case, also after a failed generation, so the code is either a usable
// line or empty. Failures are only logged; the object is constructed regardless and
// generateNewChallengeCode can be called again later.
OtpController::OtpController(const QString& applicationName, const QString& deviceSerialNumber, QObject* parent,
                             korvane::utils::Platform platform)
    : QObject(parent), applicationName(applicationName), deviceSerialNumber(deviceSerialNumber),
      platform(std::move(platform)) {
    if (!challengeFileExists()) {
        log(Warning, QStringLiteral(" Challenge code does not exist, generating a new one."));
        if (generateNewChallengeCode()) {
            log(Information, QStringLiteral(" Successfully generated a new challenge code."));
        } else {
            log(Error, QStringLiteral(" Failed to generate a new challenge code."));
        }
    }
    if (!loadChallengeCode()) log(Error, QStringLiteral(" Failed to load challenge code from file system."));
}

korvane::utils::Platform OtpController::currentPlatform() {
    korvane::utils::Platform platform = korvane::utils::Platform::current();
    platform.rootPrefix = QString::fromStdString(korvane::utils::rootedPath(""));
    return platform;
}

// Lets users type the code in groups and in lower case: "ab12-cd34 ef56" becomes "AB12CD34EF56".
// With 11 or 13 characters left, or any other sign among them, the result is empty, which callers
// treat as a refusal.
QString OtpController::cleanOtp(const QString& input) {
    static const QRegularExpression SEPARATORS(QStringLiteral("[\\s-]"));
    static const QRegularExpression CODE(QStringLiteral("^[A-Z0-9]{12}$"));
    const QString cleaned = QString(input).remove(SEPARATORS).toUpper();
    return CODE.match(cleaned).hasMatch() ? cleaned : QString();
}

// The application name is put straight before the text, which is why the messages passed in begin
// with a blank.
void OtpController::log(int level, const QString& text) const {
    const std::string line = (applicationName + text).toStdString();
    switch (level) {
    case Information: korvane::logging::logInformation() << line; break;
    case Warning: korvane::logging::logWarning() << line; break;
    default: korvane::logging::logError() << line; break;
    }
}

QString OtpController::rooted(const char* path) const { return platform.rooted(QString::fromLatin1(path)); }

QString OtpController::challengeFilePath() const {
    return rooted(CHALLENGE_DIRECTORY) + applicationName + QStringLiteral(".challenge");
}

QString OtpController::keyFilePath() const { return rooted(KEY_FILE); }

// Reports true off the target hardware, where there is no file to make, so that the constructor
// skips the generation and goes straight to the fixed code.
bool OtpController::challengeFileExists() const {
    return !platform.targetHardware || QFileInfo::exists(challengeFilePath());
}

void OtpController::setCurrentChallengeCode(const QString& code) {
    if (code == m_currentChallengeCode) return;
    m_currentChallengeCode = code;
    emit current_challenge_codeChanged(m_currentChallengeCode);
}

// Starts sudo with the script as its first argument and blocks until it ends or the time is up. A
// script that did not start or ran too long leaves finished false and exitCode -1, so callers must
// test finished before they trust the exit code.
OtpController::ScriptResult OtpController::runScript(const QString& script, const QStringList& arguments) const {
    ScriptResult result;
    QProcess process;
    process.start(QString::fromStdString(korvane::utils::ProgramTable::resolve(korvane::utils::PROGRAM_SUDO)),
                  QStringList{script} + arguments, QIODevice::ReadWrite);
    const bool done = process.waitForFinished(scriptTimeoutMs);
    // Read before the timeout check, so that a script that is cut off still hands over what it had
    // printed and the error text of the wait.
    result.output = QString::fromUtf8(process.readAllStandardOutput());
    result.errorText = process.errorString();
    if (!done) {
        // A process that never started is already NotRunning and needs no kill. A killed one is
        // waited for again, at most 5 s, so that the QProcess is not destroyed while its child
        // runs; with the default limit a call can thus take about 35 s.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
        return result;
    }
    result.exitCode = process.exitCode();
    // A crash also ends the process within the time, but it is no normal exit and so counts as not
    // finished.
    result.finished = process.exitStatus() == QProcess::NormalExit;
    return result;
}

bool OtpController::loadChallengeCode() {
    if (!platform.targetHardware) {
        setCurrentChallengeCode(FIXED_CHALLENGE_CODE);
        return true;
    }
    QFile file(challengeFilePath());
    QString line;
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // Only the first line is the code; readLine drops the line end, and a file that could not
        // be opened leaves the line empty like an empty file does.
        line = QTextStream(&file).readLine();
        file.close();
    }
    if (!line.isEmpty()) {
        setCurrentChallengeCode(line);
        return true;
    }
    log(Error, QStringLiteral(" Challenge code file is empty or could not be opened."));
    // Clears the code so that the views do not go on showing one that no longer matches the file.
    setCurrentChallengeCode(QString());
    return false;
}

bool OtpController::generateNewChallengeCode() {
    if (!platform.targetHardware) {
        log(Error, QStringLiteral(" Challenge code generation is not supported on this hardware."));
        return true;
    }
    // The script gets the path to write to, and the new code comes back through that file, not
    // through its output. Exit code 0 alone is therefore not enough: the load that follows must
    // find a line too.
    const ScriptResult result = runScript(rooted(CHALLENGE_SCRIPT), {challengeFilePath()});
    if (!result.finished || result.exitCode != 0) {
        log(Error, QStringLiteral(" Failed to generate challenge code: ") + result.errorText);
        return false;
    }
    return loadChallengeCode();
}

bool OtpController::validateOTP(QString otp) {
    if (!platform.targetHardware) {
        log(Error, QStringLiteral(" OTP validation is not supported on this hardware."));
        return false;
    }
    // Only a well-formed code reaches the root script.
    const QString code = cleanOtp(otp);
    if (code.isEmpty()) {
        log(Error, QStringLiteral(" OTP validation failed: not 12 letters and digits."));
        return false;
    }
    // The arguments are positional: password, reference code, serial number, key file. The
    // reference code is the one currently held, so a password made for an earlier code is checked
    // against the new one.
    const ScriptResult result =
        runScript(rooted(VALIDATION_SCRIPT), {code, m_currentChallengeCode, deviceSerialNumber, keyFilePath()});
    if (result.finished && result.exitCode == 0) {
        log(Information, QStringLiteral(" OTP validation successful.") + result.output);
        emit otpValidated();
        return true;
    }
    log(Error, QStringLiteral(" OTP validation failed: ") + result.errorText);
    // Exit code 1 is logged as a wrong password; other codes, a crash and a timeout are logged as
    // errors of the check itself. The caller gets false for all of them.
    if (result.finished && result.exitCode == 1) {
        log(Warning, QStringLiteral(" OTP validation failed: Invalid OTP.") + result.output);
    } else {
        log(Error, QStringLiteral(" OTP validation failed: ") + result.output);
    }
    return false;
}

// Returns "N/A" where the platform or the script is missing and an empty string when an attempt
// failed, so a caller can tell the two apart.
QString OtpController::generateOTP(QString challenge_code, QString device_id) {
    if (!platform.targetHardware || !QFileInfo::exists(rooted(OTP_SCRIPT))) {
        log(Error, QStringLiteral(" OTP generation is not supported on this hardware."));
        return QStringLiteral("N/A");
    }
    // The output goes to a fresh private directory under a plain base name.
    QTemporaryDir directory;
    // The device id becomes a file name, so directories and unusual characters are dropped:
    // "lab/SN:12" gives "SN12" and the file "SN12.otp". A name that ends up empty or starts with a
    // dot is refused below. The script still receives the id unchanged.
    const QString baseName = QFileInfo(device_id).fileName().remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")));
    if (!directory.isValid() || baseName.isEmpty() || baseName.startsWith('.')) {
        log(Error, QStringLiteral(" Failed to generate OTP: no private output file."));
        return QString();
    }
    QFile::setPermissions(directory.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString outputPath = directory.filePath(baseName + QStringLiteral(".otp"));
    const ScriptResult result =
        runScript(rooted(OTP_SCRIPT), {device_id, challenge_code, keyFilePath(), outputPath});
    if (!result.finished || result.exitCode != 0) {
        log(Error, QStringLiteral(" Failed to generate OTP: ") + result.errorText);
        return QString();
    }
    QFile file(outputPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        log(Error, QStringLiteral(" Failed to open OTP file: ") + file.errorString());
        return QString();
    }
    const QString line = QTextStream(&file).readLine().trimmed();
    file.close();
    // The password is in memory by now; its file goes at once, and the directory follows when the
    // QTemporaryDir is destroyed on return.
    file.remove();
    if (line.isEmpty()) {
        log(Error, QStringLiteral(" Generated OTP is empty."));
        return QString();
    }
    return line;
}

// Shares ownership of the settings client but only borrows the user management controller, which
// must outlive its use here.
void OtpController::setUserManagementAccess(
    std::shared_ptr<korvane::clients::IApplicationSettingsServiceClient> settings, UserMangementController* users) {
    settingsClient = std::move(settings);
    userManagement = users;
}

bool OtpController::disableUserManagementWithServiceCode(QString otp) {
    const QString code = cleanOtp(otp);
    if (code.isEmpty() || !settingsClient || !userManagement) return false;
    korvane::clients::IApplicationSettingsServiceClient::ServiceCodeRequest request;
    request.set_otp(code.toStdString());
    korvane::clients::IApplicationSettingsServiceClient::RequestStatus status;
    if (!settingsClient->DisableUserManagementWithServiceCode(request, &status) || !status.successfull()) {
        log(Warning, QStringLiteral(" The backend refused to switch user management off."));
    }
    // Reads the state anew even after a refusal. The result is what user management then reports,
    // not what the backend replied to the request.
    userManagement->fetchBackendData(true);
    return !userManagement->enabled();
}
