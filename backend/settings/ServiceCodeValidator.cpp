/*
 * Normalises a service code, reads the reference code from a file and lets an external script
 * decide whether the two fit. Each failure on the way, from a malformed code to a script that
 * hangs, ends in a refusal. accepts() blocks its caller until the script ends or the time runs
 * out.
 */
#include "settings/ServiceCodeValidator.h"

#include "logging/Logger.h"
#include "utils/ProgramTable.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>

namespace korvane::applicationsettings {

ServiceCodeValidator::ServiceCodeValidator(bool targetHardware, QString rootPrefix,
                                           std::function<std::string()> serialNumber, QString applicationName,
                                           int timeoutMs)
    : targetHardware(targetHardware),
      rootPrefix(std::move(rootPrefix)),
      serialNumber(std::move(serialNumber)),
      applicationName(std::move(applicationName)),
      timeoutMs(timeoutMs) {}

// "ab12-cd34 ef56" becomes "AB12CD34EF56" and passes; "ab12-cd34" leaves 8 characters and gives an
// empty string.
QString ServiceCodeValidator::clean(const QString& otp) {
    static const QRegularExpression SEPARATORS(QStringLiteral("[\\s-]"));
    static const QRegularExpression CODE(QStringLiteral("^[A-Z0-9]{12}$"));
    const QString cleaned = QString(otp).remove(SEPARATORS).toUpper();
    return CODE.match(cleaned).hasMatch() ? cleaned : QString();
}

bool ServiceCodeValidator::accepts(const std::string& otp) const {
    const QString code = clean(QString::fromStdString(otp));
    if (!targetHardware || code.isEmpty()) return false;
    QFile challengeFile(rootPrefix + QStringLiteral("/etc/kvn_hotp_secret/") + applicationName +
                        QStringLiteral(".challenge"));
    QString challenge;
    // Only the first line counts, and a file that cannot be opened ends the same way as one whose
    // first line is empty.
    if (challengeFile.open(QIODevice::ReadOnly | QIODevice::Text)) challenge = QTextStream(&challengeFile).readLine();
    if (challenge.isEmpty()) {
        logging::logWarning() << "Service code: no login-support reference code";
        return false;
    }
    QProcess process;
    // The arguments go over as a list without a shell, so none of them is split or expanded.
    process.start(QString::fromStdString(utils::ProgramTable::resolve(utils::PROGRAM_SUDO)),
                  {rootPrefix + QStringLiteral("/usr/bin/kvn_sys_hotp_validate_otp.sh"), code, challenge,
                   QString::fromStdString(serialNumber ? serialNumber() : std::string()),
                   rootPrefix + QStringLiteral("/etc/kvn_hotp_secret/kvn_hotp_secret.key")});
    // Also false when the program could not be started. After a kill the process gets up to 5 s to
    // end, so with the default limit a call can take about 35 s.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        logging::logWarning() << "Service code: the validation did not finish";
        return false;
    }
    // The exit code means something only after a normal exit, so a crashed script is ruled out
    // first.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

}  // namespace korvane::applicationsettings
