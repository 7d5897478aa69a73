#include "frontend/core/services/SystemdServiceHandler.h"

#include "logging/Logger.h"
#include "serviceinit/NamedMutex.h"
#include "utils/ProgramTable.h"

#include <QProcess>

namespace korvane {

SystemdServiceHandler::SystemdServiceHandler(const QString& serviceName, bool useReadyMutex, int readyTimeoutMs,
                                             int commandTimeoutMs, bool critical)
    : BaseServiceHandler(serviceName, readyTimeoutMs, critical),
      useReadyMutex(useReadyMutex),
      commandTimeoutMs(commandTimeoutMs) {}

bool SystemdServiceHandler::runSystemctl(const QString& verb, QString* output) const {
    QProcess process;
    process.start(QString::fromStdString(utils::ProgramTable::resolve(utils::PROGRAM_SUDO)),
                  {QString::fromStdString(utils::PROGRAM_SYSTEMCTL), verb, getServiceName()});
    if (!process.waitForFinished(commandTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (output) {
        QByteArray printed = process.readAllStandardOutput();
        const int nul = printed.indexOf('\0');
        if (nul >= 0) {
            printed.truncate(nul);
        }
        *output = QString::fromUtf8(printed).trimmed();
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool SystemdServiceHandler::start() {
    logging::logInformation() << "Starting systemd service: " << getServiceName().toStdString();
    return runSystemctl(QStringLiteral("start"));
}

bool SystemdServiceHandler::stop() {
    logging::logInformation() << "Stopping systemd service: " << getServiceName().toStdString();
    return runSystemctl(QStringLiteral("stop"));
}

bool SystemdServiceHandler::resetFailed() { return runSystemctl(QStringLiteral("reset-failed")); }

ServiceStatus SystemdServiceHandler::status() {
    if (useReadyMutex && serviceinit::isNamedLockHeld(getServiceName().toStdString() + "-ready")) {
        return kActiveReady;
    }
    QString answer;
    runSystemctl(QStringLiteral("is-active"), &answer);
    if (answer == QLatin1String("activating")) {
        return kActive;
    }
    if (answer == QLatin1String("active")) {
        return useReadyMutex ? kActive : kActiveReady;
    }
    if (answer == QLatin1String("inactive")) {
        return kInactive;
    }
    if (answer == QLatin1String("failed")) {
        return kFailed;
    }
    return kUnknown;
}

}  // namespace korvane
