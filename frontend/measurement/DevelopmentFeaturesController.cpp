/*
 * Turns calls from the service menu into sudo commands, backend requests, settings writes and
 * systemd unit control, and reports changes through signals. Privileged commands go through one
 * blocking helper that returns success, output and error text. Service mode ties several methods
 * together: a reference code is loaded first, a one-time password is checked against it, a new
 * code is created, and only then is the end-test unit started. From there a timer reads the
 * session file once a second and publishes user, password and URLs until the file disappears or
 * the mode is switched off. The cached mode, the reference code and the session fields are shared
 * state, assigned before their change signals go out.
 */
#include "frontend/measurement/DevelopmentFeaturesController.h"

#include "frontend/clients/MeasurementServiceClient.h"
#include "frontend/core/services/SystemdServiceHandler.h"
#include "frontend/measurement/ServiceModeFiles.h"
#include "frontend/measurement/ServiceSession.h"
#include "logging/Logger.h"
#include "utils/AppPaths.h"
#include "utils/ProgramTable.h"
#include "utils/grpc/ClientChannel.h"

#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using korvane::logging::logDebug;
using korvane::logging::logError;
using korvane::logging::logInformation;
using korvane::logging::logWarning;

namespace {

const QString kMasterUnit = QStringLiteral("korvane-keystoned");
const QString kMtpUnit = QStringLiteral("korvane-usb-mtp-setup");
const QString kSmbUnit = QStringLiteral("korvane-export-smb");
const QString kEndTestUnit = QStringLiteral("korvane-factoryrest");
const QString kMtpKey = QStringLiteral("storage_box/mtp_enabled");
const QString kSmbKey = QStringLiteral("storage_box/smb_enabled");
// This path and the session file's go through platform.rooted() before use, whereas the script
// paths below are handed to sudo as they stand.
const QString kSharePasswordFile = QStringLiteral("/media/data/.app/smb/share_password");
const QString kSessionFile = QStringLiteral("/run/kvn-service-mode/session");
const QString kFirewallScript = QStringLiteral("/usr/bin/kvn_sys_firewall_open_port.sh");
const QString kShareSetupScript = QStringLiteral("/usr/bin/kvn-export-smb-setup.sh");
const QString kCodeGenerator = QStringLiteral("/usr/bin/kvn_sys_hotp_gen_challenge_code.sh");
const QString kOtpChecker = QStringLiteral("/usr/bin/kvn_sys_hotp_validate_otp.sh");
// Applied to the start and to the finish separately, so one command can block its caller for about
// 60 seconds, plus one more after a kill.
constexpr int kProgramTimeoutMs = 30000;

std::string text(const QString& value) { return value.toStdString(); }

}  // namespace

const QString DevelopmentFeaturesController::kResetPermission = QStringLiteral("Service - Reset");
// Taken as the reference code where there is no target hardware; it gets the same prefix as a code
// read from file. The mode can't be enabled there, because enableServiceMode returns early.
const QString DevelopmentFeaturesController::kPlaceholderReferenceCode = QStringLiteral("000000000000");

// The platform is copied into the delegated call, not moved: the path argument reads it too, and
// the order in which arguments are evaluated is unspecified.
DevelopmentFeaturesController::DevelopmentFeaturesController(QObject* parent, korvane::utils::Platform platform,
                                                             PermissionCheck check)
    : DevelopmentFeaturesController(parent, platform, std::move(check),
                                    AppPaths::getProductLocalAppConfigDirectory(platform) + QDir::separator() +
                                        QStringLiteral("local-settings")) {}

DevelopmentFeaturesController::DevelopmentFeaturesController(QObject* parent, korvane::utils::Platform p,
                                                             PermissionCheck check, QString settingsFile)
    : QObject(parent),
      platform(std::move(p)),
      checkPermission(std::move(check)),
      settingsPath(std::move(settingsFile)),
      endTestUnit(std::make_unique<korvane::SystemdServiceHandler>(kEndTestUnit, false, 60000, 180000, false)),
      measurementClient(std::make_unique<MeasurementServiceClient>(korvane::utils::grpc::backendTarget())) {
    // The first fetch waits five seconds and then runs from the event loop. With this as context
    // object, the timer is dropped if the controller is destroyed earlier.
    QTimer::singleShot(5000, this, [this] { fetchSensorManagerIpAddress(); });
    // Sets the interval only; setSessionPolling starts and stops the timer.
    pollTimer.setInterval(1000);
    connect(&pollTimer, &QTimer::timeout, this, &DevelopmentFeaturesController::pollServiceModeSession);
}

DevelopmentFeaturesController::~DevelopmentFeaturesController() = default;

// Runs one program under sudo and blocks until it ends or times out. Arguments are passed as a
// vector, so blanks or shell characters in a value stay part of that one argument. The result is
// ok only for a normal exit with code 0; an exit code of 1 gives ok = false, with output and error
// still filled for the caller's log.
DevelopmentFeaturesController::RunResult DevelopmentFeaturesController::runSudo(const QStringList& arguments) const {
    QProcess process;
    process.start(QString::fromStdString(korvane::utils::ProgramTable::resolve(korvane::utils::PROGRAM_SUDO)),
                  arguments);
    RunResult result;
    const bool finished = process.waitForStarted(kProgramTimeoutMs) && process.waitForFinished(kProgramTimeoutMs);
    if (!finished) {
        process.kill();
        // Gives the killed process a moment to end, since destroying a QProcess that is still
        // running would block and warn.
        process.waitForFinished(1000);
    }
    result.output = process.readAllStandardOutput();
    result.error = process.readAllStandardError();
    result.ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return result;
}

// The fixed device commands: an argument vector, no shell; their outcome is not asked.
void DevelopmentFeaturesController::runFixed(const QStringList& arguments) const { runSudo(arguments); }

// Needs both a check function and its consent, so an empty function refuses everybody. Callers
// test the platform first where they do both, which keeps this warning out of the log off the
// device.
bool DevelopmentFeaturesController::permitted() const {
    if (checkPermission && checkPermission(kResetPermission)) return true;
    logWarning() << "DevelopmentFeaturesController: refused without the permission " << text(kResetPermission);
    return false;
}

void DevelopmentFeaturesController::restartSystemdServiceStack() {
    if (!platform.targetHardware) return;
    runFixed({QStringLiteral("/bin/systemctl"), QStringLiteral("restart"), kMasterUnit});
}

void DevelopmentFeaturesController::reboot() {
    if (!platform.targetHardware) return;
    runFixed({QStringLiteral("/bin/systemctl"), QStringLiteral("reboot"), QStringLiteral("--no-wall")});
}

void DevelopmentFeaturesController::shutdown() {
    if (!platform.targetHardware) return;
    runFixed({QStringLiteral("/bin/systemctl"), QStringLiteral("poweroff"), QStringLiteral("--no-wall")});
}

// Removes the flag file, not the database itself, and then restarts the master unit. The outcome
// of rm is not looked at, so the restart follows even if the flag was already gone.
void DevelopmentFeaturesController::resetDatabase() {
    if (!platform.targetHardware || !permitted()) return;
    runFixed({QStringLiteral("/bin/rm"), platform.rooted(QStringLiteral("/media/data/prod_flags/.korvane-db-initialized"))});
    // Flushes the removal to disk before the services come up again.
    runFixed({QStringLiteral("/bin/sync")});
    restartSystemdServiceStack();
}

void DevelopmentFeaturesController::resetFileSystemBasedConfig() {
    if (!platform.targetHardware || !permitted()) return;
    // The SMB share password file lies below this directory and goes with it.
    runFixed({QStringLiteral("/bin/rm"), QStringLiteral("-r"), platform.rooted(QStringLiteral("/media/data/.app"))});
    runFixed({QStringLiteral("/bin/sync")});
    restartSystemdServiceStack();
}

// Two failures are told apart in the log: the call did not get through, or the backend answered
// without success. Either way the last known address stays and no signal is sent.
bool DevelopmentFeaturesController::fetchSensorManagerIpAddress() {
    proto::korvane::ds::sensorsmessages::SensorManagerIpAddressGetResponse reply;
    if (!measurementClient->GetSensorManagerIpAddress(&reply)) {
        logWarning() << "DevelopmentFeaturesController::FetchSensorManagerIpAddress failed call to grpc server.";
        return false;
    }
    if (!reply.status().successfull()) {
        logWarning() << "DevelopmentFeaturesController::FetchSensorManagerIpAddress grpc server response:  unsuccessfull.";
        return false;
    }
    ipAddress = QString::fromStdString(reply.ip_address());
    emit sensorManagerIpAddressChanged();
    return true;
}

void DevelopmentFeaturesController::updateSensorManagerIpAddress(const QString& newIpAddress) {
    proto::korvane::ds::sensorsmessages::SensorManagerIpAddressSetRequest request;
    request.set_ip_address(newIpAddress.toUtf8().toStdString());
    proto::korvane::ds::status::RequestStatus reply;
    if (!measurementClient->SetSensorManagerIpAddress(request, &reply)) {
        logWarning() << "DevelopmentFeaturesController::UpdateSensorManagerIpAddress failed call to grpc server.";
        return;
    }
    if (!reply.successfull()) {
        logWarning() << "DevelopmentFeaturesController::UpdateSensorManagerIpAddress grpc server response:  unsuccessfull.";
        return;
    }
    // Shown only once the backend took it; it checks the host and port.
    ipAddress = newIpAddress;
    emit sensorManagerIpAddressChanged();
}

void DevelopmentFeaturesController::firewallOpenPort(const QString& port) {
    // The root script opens the ports of these services only.
    if (port != QLatin1String("sensormanager") && port != QLatin1String("swupdate")) {
        logError() << "Failed to open firewall port: " << text(port) << " (not a known service)";
        return;
    }
    // The one privileged command that runs off the instrument too.
    const RunResult run = runSudo({kFirewallScript, port});
    if (run.ok) return;
    logError() << "Failed to open firewall port: " << text(port);
    logDebug() << "Firewall command error output: " << run.error.toStdString() << " Output: " << run.output.toStdString();
}

// Returns false without running anything off the target hardware, so false does not always mean
// that systemctl failed; only a real failure is logged.
bool DevelopmentFeaturesController::runSystemctl(const QString& unit, bool start) {
    if (!platform.targetHardware) return false;
    const RunResult run = runSudo({QStringLiteral("/bin/systemctl"), start ? QStringLiteral("start") : QStringLiteral("stop"), unit});
    if (!run.ok)
        logError() << (start ? "Failed to start " : "Failed to stop ") << text(unit) << ": " << run.error.toStdString();
    return run.ok;
}

// Opens the file anew on each call and so sees what persistSetting last stored. A missing file is
// no error to QSettings; the fallback then comes from value(), as it does for a missing key.
bool DevelopmentFeaturesController::readSetting(const QString& key, bool fallback) const {
    QSettings settings(settingsPath, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) return fallback;
    return settings.value(key, fallback).toBool();
}

bool DevelopmentFeaturesController::persistSetting(const QString& key, bool enabled) {
    QSettings settings(settingsPath, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError || !settings.isWritable()) return false;
    settings.setValue(key, enabled);
    // Writes the change out now, so that the status on the next line covers the write itself and
    // not just the change in memory.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

// Until a choice is stored, MTP counts as on and SMB as off.
bool DevelopmentFeaturesController::mtpEnabled() const { return readSetting(kMtpKey, true); }
bool DevelopmentFeaturesController::smbEnabled() const { return readSetting(kSmbKey, false); }

// The choice is stored whatever systemctl reports, so it is kept off the device too. The signal is
// sent even if storing fails: the getter reads the file again, and a bound switch returns to the
// stored value.
void DevelopmentFeaturesController::setMtpEnabled(bool enabled) {
    runSystemctl(kMtpUnit, enabled);
    if (!persistSetting(kMtpKey, enabled)) logError() << "Failed to persist the MTP protocol setting";
    emit storageBoxProtocolsChanged();
}

void DevelopmentFeaturesController::setSmbEnabled(bool enabled) {
    runSystemctl(kSmbUnit, enabled);
    if (!persistSetting(kSmbKey, enabled)) logError() << "Failed to persist the SMB protocol setting";
    emit storageBoxProtocolsChanged();
}

// Writes the password file directly from this process, without sudo. True means that the file was
// written; the outcome of the unit restart is only logged.
bool DevelopmentFeaturesController::setSharePassword(const QString& password) {
    if (!permitted()) return false;
    if (password.isEmpty()) {
        logWarning() << "Refusing to set an empty SMB share password";
        return false;
    }
    if (!platform.targetHardware) return false;
    const QByteArray path = QFile::encodeName(platform.rooted(kSharePasswordFile));
    // Created owner-only, so the password is never readable by others, not even for a moment.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        logError() << "Cannot write the SMB share password: " << std::strerror(errno);
        return false;
    }
    const QByteArray content = password.toUtf8() + '\n';
    // The mode given to open() applies only to a newly created file, so fchmod also narrows one
    // that already exists, before any content is written. A short write counts as failure: eight
    // ASCII characters plus the newline must return 9.
    const bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 &&
                         ::write(fd, content.constData(), static_cast<size_t>(content.size())) == content.size();
    // Kept before close(), which may overwrite errno.
    const int savedErrno = errno;
    ::close(fd);
    if (!written) {
        logError() << "Cannot write the SMB share password: " << std::strerror(savedErrno);
        return false;
    }
    // Stops and starts the unit only if SMB is enabled; a new password must not switch on a share
    // that is set to off.
    if (smbEnabled()) {
        runSystemctl(kSmbUnit, false);
        runSystemctl(kSmbUnit, true);
    }
    emit sharePasswordChanged();
    return true;
}

// Runs the share script and returns the rest of the first line with the given prefix: for
// "password: ", the line "password: abc" yields "abc". The result is empty off the device, on
// failure or if no line matches.
QString DevelopmentFeaturesController::showPasswordLine(const QString& prefix) {
    if (!platform.targetHardware) return QString();
    // With -n sudo fails at once where it would otherwise prompt for a password, which nobody
    // could enter here.
    const RunResult run = runSudo({QStringLiteral("-n"), kShareSetupScript, QStringLiteral("showpw")});
    if (!run.ok) {
        logWarning() << "showpw failed (export storage may not be installed on this image): " << run.error.toStdString();
        return QString();
    }
    for (const QString& line : QString::fromUtf8(run.output).split(QLatin1Char('\n')))
        if (line.startsWith(prefix)) return line.mid(prefix.size()).trimmed();
    return QString();
}

// This and the next method each run the script anew; nothing is cached.
QString DevelopmentFeaturesController::sharePassword() { return showPasswordLine(QStringLiteral("password: ")); }
QString DevelopmentFeaturesController::sharePasswordSource() { return showPasswordLine(QStringLiteral("source: ")); }

// --- service mode ---

bool DevelopmentFeaturesController::readReferenceCode(bool createWhenMissing) {
    // Stays empty if the file exists but can't be opened, or if its first line is blank. That
    // clears the published reference code, and enableServiceMode then refuses.
    QString code;
    if (platform.targetHardware) {
        QFile file(platform.rooted(korvane::frontend::SERVICE_MODE_CHALLENGE_FILE));
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            code = QString::fromUtf8(file.readLine()).trimmed();
        } else if (!file.exists() && createWhenMissing) {
            // Creation reads the file back with createWhenMissing false, so the two methods call
            // each other at most once and can't loop if the generator leaves no file.
            return createServiceModeReferenceCode();
        }
    } else {
        code = kPlaceholderReferenceCode;
    }
    QString value;
    if (code.isEmpty()) logError() << "Service mode: reference code unreadable";
    else value = korvane::frontend::SERVICE_MODE_REFERENCE_CODE_PREFIX + code;
    if (value != referenceCode) {
        referenceCode = value;
        emit service_mode_reference_codeChanged();
    }
    return !value.isEmpty();
}

bool DevelopmentFeaturesController::loadServiceModeReferenceCode() { return readReferenceCode(true); }

// If the generator fails, the reference code held so far is left unchanged.
bool DevelopmentFeaturesController::createServiceModeReferenceCode() {
    if (!runSudo({kCodeGenerator, platform.rooted(korvane::frontend::SERVICE_MODE_CHALLENGE_FILE)}).ok) {
        logError() << "Service mode: failed to create a reference code";
        return false;
    }
    return readReferenceCode(false);
}

// For example, "12ab-34cd 56ef" becomes "12AB34CD56EF", while eleven or thirteen digits give an
// empty text.
QString DevelopmentFeaturesController::normalizedOtp(const QString& otp) {
    QString code = otp;
    code.remove(QRegularExpression(QStringLiteral("[\\s-]")));
    code = code.toUpper();
    static const QRegularExpression twelveHex(QStringLiteral("^[0-9A-F]{12}$"));
    return twelveHex.match(code).hasMatch() ? code : QString();
}

bool DevelopmentFeaturesController::enableServiceMode(const QString& otp) {
    if (!platform.targetHardware || !permitted()) return false;
    // loadServiceModeReferenceCode and setDeviceSerialNumber must have been called before; both
    // values go into the check.
    if (referenceCode.isEmpty() || serialNumber.isEmpty()) {
        logError() << "Service mode: no reference code or serial number";
        return false;
    }
    const QString code = normalizedOtp(otp);
    if (code.isEmpty()) {
        logWarning() << "Service mode: OTP rejected (not twelve hexadecimal characters)";
        return false;
    }
    // The checker gets the reference code with its prefix, just as it is published, and must run
    // before the code is replaced below.
    const RunResult check = runSudo({kOtpChecker, code, referenceCode, serialNumber,
                                     platform.rooted(korvane::frontend::SERVICE_MODE_OTP_KEY_FILE)});
    if (!check.ok) {
        logWarning() << "Service mode: OTP rejected (" << QString::fromUtf8(check.output).trimmed().toStdString() << ")";
        return false;
    }
    // Replaces the reference code before the service starts, so the accepted password is no longer
    // paired with the current code. If this fails the mode stays off; if only the start fails, a
    // further attempt is checked against the new code.
    if (!createServiceModeReferenceCode()) {
        logError() << "Service mode: OTP accepted, but no new reference code; not enabled";
        return false;
    }
    logInformation() << "Service mode: OTP accepted, starting the endtest REST service";
    const bool started = endTestUnit->start();
    if (!started) logError() << "Service mode: the endtest REST service did not start";
    setServiceModeEnabled(started);
    return started;
}

void DevelopmentFeaturesController::disableServiceMode() {
    if (!platform.targetHardware || !permitted()) return;
    if (endTestUnit->stop()) {
        setServiceModeEnabled(false);
        return;
    }
    logError() << "Service mode: the endtest REST service did not stop";
    // After a failed stop the cached state can't be relied on. Clearing this flag before the
    // signal makes the next read of the property ask systemd again; session polling goes on
    // meanwhile.
    modeKnown = false;
    emit service_mode_enabledChanged();
}

// Asks systemd only while the state is unknown and answers from the cache afterwards. Off the
// device the state is false.
bool DevelopmentFeaturesController::serviceModeEnabled() {
    if (modeKnown) return modeEnabled;
    bool state = false;
    if (platform.targetHardware) {
        const auto status = endTestUnit->status();
        state = status == korvane::kActive || status == korvane::kActiveReady;
    }
    modeEnabled = state;
    modeKnown = true;
    // Picks up a service that was already running. It is deferred to the event loop because
    // polling can emit session signals, which should not happen in the middle of a property read.
    if (state) QTimer::singleShot(0, this, [this] { setSessionPolling(true); });
    return state;
}

// The state is stored before the signal, so listeners that read the property at once get the new
// value from the cache and cause no systemd query.
void DevelopmentFeaturesController::setServiceModeEnabled(bool enabled) {
    modeEnabled = enabled;
    modeKnown = true;
    emit service_mode_enabledChanged();
    setSessionPolling(enabled);
}

void DevelopmentFeaturesController::setSessionPolling(bool on) {
    // Reset before the first poll, so a session file that is still missing can't switch the mode
    // off just before the timer is started.
    sessionSeen = false;
    if (on) {
        // Polls once right away, so an existing session shows without waiting a second.
        pollServiceModeSession();
        pollTimer.start();
        return;
    }
    pollTimer.stop();
    setServiceModeSession(QString(), QString(), QStringList());
}

// A usable session has a non-empty user; the poll goes by that alone.
QPair<QString, QString> DevelopmentFeaturesController::parseSessionFile(const QString& text) {
    const auto credentials = korvane::frontend::parseServiceSession(text.toStdString());
    if (!credentials) return {};
    return {QString::fromStdString(credentials->user), QString::fromStdString(credentials->password)};
}

void DevelopmentFeaturesController::pollServiceModeSession() {
    QFile file(platform.rooted(kSessionFile));
    if (!file.open(QIODevice::ReadOnly)) {
        // An absent file has two meanings. Before a session was seen, the service may still be
        // starting, so the poll just waits; afterwards it means that the service has ended. With
        // no file at polls 1 to 3, a user at poll 4 and no file at poll 9, the mode goes off at
        // poll 9.
        if (!sessionSeen) return;
        logInformation() << "Service mode: the endtest REST service ended by itself";
        // Also stops the timer and clears the session through setSessionPolling(false).
        setServiceModeEnabled(false);
        return;
    }
    const auto [user, password] = parseSessionFile(QString::fromUtf8(file.readAll()));
    if (user.isEmpty()) {
        // The file is there but holds no session: nothing is shown, the mode stays on and the next
        // poll tries again.
        setServiceModeSession(QString(), QString(), QStringList());
        return;
    }
    sessionSeen = true;
    // The URLs are built anew at each poll, so an address that eth0 gets later appears within
    // about a second.
    setServiceModeSession(user, password, serviceUrls());
}

// Order matters to whoever shows the list: the host name first, then the ordinary IPv4 addresses
// of eth0, and link-local ones last. Without an eth0 interface only the host name entry remains.
QStringList DevelopmentFeaturesController::serviceUrls() const {
    QStringList urls{QString::fromStdString(korvane::frontend::serviceUrlFromHostName(QHostInfo::localHostName().toStdString()))};
    QStringList linkLocal;
    const QNetworkInterface eth0 = QNetworkInterface::interfaceFromName(QStringLiteral("eth0"));
    for (const QNetworkAddressEntry& entry : eth0.addressEntries()) {
        const QHostAddress address = entry.ip();
        if (address.protocol() != QAbstractSocket::IPv4Protocol) continue;
        const QString url = QString::fromStdString(korvane::frontend::serviceUrlFromAddress(address.toString().toStdString()));
        (address.isLinkLocal() ? linkLocal : urls) << url;
    }
    return urls + linkLocal;
}

void DevelopmentFeaturesController::setServiceModeSession(const QString& user, const QString& password,
                                                          const QStringList& urls) {
    // Called every second while polling, so unchanged values return here and the signal marks real
    // changes only.
    if (user == sessionUser && password == sessionPassword && urls == sessionUrls) return;
    sessionUser = user;
    sessionPassword = password;
    sessionUrls = urls;
    emit service_mode_sessionChanged();
}
