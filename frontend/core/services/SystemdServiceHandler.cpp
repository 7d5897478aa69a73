/*
 * Controls a unit by running systemctl through sudo and works out its status from two sources, the
 * unit's ready lock and the word that "is-active" prints. The start, stop and reset commands are
 * judged by exit code, the status by the printed text. Status queries for several units are
 * gathered into one command, and the answers are matched back to the units by position.
 */
#include "frontend/core/services/SystemdServiceHandler.h"

#include "logging/Logger.h"
#include "serviceinit/NamedMutex.h"
#include "utils/ProgramTable.h"

#include <QProcess>

#include <exception>

namespace korvane {

SystemdServiceHandler::SystemdServiceHandler(const QString& serviceName, bool useReadyMutex, int readyTimeoutMs,
                                             int commandTimeoutMs, bool critical)
    : BaseServiceHandler(serviceName, readyTimeoutMs, critical),
      useReadyMutex(useReadyMutex),
      commandTimeoutMs(commandTimeoutMs) {}

bool SystemdServiceHandler::runSystemctl(const QString& verb, const QStringList& units, QString* output) const {
    QProcess process;
    process.start(QString::fromStdString(utils::ProgramTable::resolve(utils::PROGRAM_SUDO)),
                  QStringList{QString::fromStdString(utils::PROGRAM_SYSTEMCTL), verb} + units);
    // False on a timeout and also when the program could not be started. After a kill, the second
    // wait lets the process end before QProcess is destroyed.
    if (!process.waitForFinished(commandTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    const bool normalExit = process.exitStatus() == QProcess::NormalExit;
    // Filled even when the exit code is not 0, since "is-active" exits that way for a stopped unit
    // and its text still matters. Otherwise the caller's string stays as it was.
    if (output && normalExit) {
        QByteArray printed = process.readAllStandardOutput();
        const int nul = printed.indexOf('\0');
        if (nul >= 0) {
            printed.truncate(nul);
        }
        *output = QString::fromUtf8(printed).trimmed();
    }
    return normalExit && process.exitCode() == 0;
}

bool SystemdServiceHandler::start() {
    logging::logInformation() << "Starting systemd service: " << getServiceName().toStdString();
    return runSystemctl(QStringLiteral("start"), {getServiceName()});
}

bool SystemdServiceHandler::stop() {
    logging::logInformation() << "Stopping systemd service: " << getServiceName().toStdString();
    return runSystemctl(QStringLiteral("stop"), {getServiceName()});
}

bool SystemdServiceHandler::resetFailed() { return runSystemctl(QStringLiteral("reset-failed"), {getServiceName()}); }

// A lock that cannot be probed counts as free: the unit is then asked.
bool SystemdServiceHandler::readyLockHeld() const {
    if (!useReadyMutex) return false;
    try {
        return serviceinit::isNamedLockHeld(getServiceName().toStdString() + "-ready");
    } catch (const std::exception&) {
        return false;
    }
}

ServiceStatus SystemdServiceHandler::statusFromAnswer(const QString& answer) const {
    if (answer == QLatin1String("activating")) {
        return kActive;
    }
    if (answer == QLatin1String("active")) {
        // With a ready lock, "active" alone is not enough for ready; statusWith raises it once the
        // lock is held.
        return useReadyMutex ? kActive : kActiveReady;
    }
    if (answer == QLatin1String("inactive")) {
        return kInactive;
    }
    if (answer == QLatin1String("failed")) {
        return kFailed;
    }
    // Reached by an empty answer as well as by other states, such as "deactivating".
    return kUnknown;
}

// With no later units the group is this unit alone, so there is exactly one status to take.
ServiceStatus SystemdServiceHandler::status() { return statusWith({}).front(); }

// Units holding their ready lock are ready without a question; the others are asked together,
// and systemctl answers one state a line in the order asked.
std::vector<ServiceStatus> SystemdServiceHandler::statusWith(const std::vector<BaseServiceHandler*>& later) {
    std::vector<const SystemdServiceHandler*> group{this};
    for (BaseServiceHandler* unit : later) {
        const auto* systemd = dynamic_cast<const SystemdServiceHandler*>(unit);
        // A single unit of another kind sends the whole request to the base class.
        if (!systemd) return BaseServiceHandler::statusWith(later);
        group.push_back(systemd);
    }
    // Units skipped below because they hold their lock keep this initial value.
    std::vector<ServiceStatus> statuses(group.size(), kActiveReady);
    std::vector<size_t> asked;
    QStringList names;
    for (size_t i = 0; i < group.size(); ++i) {
        if (group[i]->readyLockHeld()) continue;
        // Remembers the place in group. If A, B and C are given and B holds its lock, asked is {0,
        // 2}, and the second answer belongs to C.
        asked.push_back(i);
        names << group[i]->getServiceName();
    }
    if (asked.empty()) {
        return statuses;
    }
    QString output;
    // The result is ignored on purpose: one inactive unit can make the command exit with a code
    // other than 0. This unit's timeout applies to the whole group.
    runSystemctl(QStringLiteral("is-active"), names, &output);
    QStringList answers{output};
    if (asked.size() > 1) {
        answers = output.split(QLatin1Char('\n'));
        for (QString& answer : answers) answer = answer.trimmed();
    }
    for (size_t j = 0; j < asked.size(); ++j) {
        const SystemdServiceHandler& unit = *group[asked[j]];
        // value() gives an empty string when there are fewer lines than units, so after a timeout
        // each asked unit becomes kUnknown unless a later rule applies.
        const ServiceStatus status = unit.statusFromAnswer(answers.value(int(j)));
        // A unit that is up and took its ready lock while systemctl answered is ready now.
        statuses[asked[j]] = status == kActive && unit.readyLockHeld() ? kActiveReady : status;
    }
    return statuses;
}

}  // namespace korvane
