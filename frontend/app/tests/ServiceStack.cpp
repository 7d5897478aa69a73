/*
 * Runs the services a test needs as child processes of the test program and gives them one
 * temporary directory, one home and, if asked, one movable wall clock. A service counts as started
 * once an agreed text shows up in its log file, so every start is a launch followed by polling of
 * that file. Services come up in the order of their dependence: the simulator, the sensor manager,
 * the system service and last the backend, which receives the ports of the earlier ones. Ports
 * left to the service are read back from its log and kept in the stack for later environments and
 * restarts. Failures travel up as false with a text in why, and that text also decides whether a
 * start is tried again.
 */
#include "ServiceStack.h"

#include "frontend/app/tests/LaunchLockWait.h"
#include "frontend/clients/MeasurementServiceClient.h"

#include "ListeningSockets.h"
#include "PgTestDatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <unistd.h>

#include <csignal>

namespace {

// The values go over the inherited environment in list order, so a later pair replaces an earlier
// one of the same name, and even HOME can be replaced.
QProcessEnvironment environmentWith(const QString& home, const QList<QPair<QString, QString>>& values) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home);
    for (const auto& [name, value] : values) {
        environment.insert(name, value);
    }
    return environment;
}

// Starts a service and waits for its text; while another test's instance holds the machine's
// single-instance lock, tries again once it ends, for up to two minutes.
bool startService(std::unique_ptr<StackProcess>& slot, const QString& program, const QStringList& arguments,
                  const QProcessEnvironment& environment, const QString& directory, const QString& ready,
                  int timeoutMs, QString& why) {
    const QString service = QFileInfo(program).fileName();
    // Has to match the service's own message word for word, as it alone tells a held lock from a
    // real failure.
    const QString busy = "Another instance of " + service + " is already running";
    QElapsedTimer waiting;
    waiting.start();
    do {
        // The right side runs first: a new process is launched before the object formerly in the
        // slot is destroyed. A caller that replaces a live service therefore empties the slot
        // beforehand.
        slot = std::make_unique<StackProcess>(program, arguments, environment, directory);
        if (slot->waitFor(ready, timeoutMs)) return true;
        // Any other failure would only repeat itself, so it is reported at once instead of using
        // up the two minutes.
        if (!slot->output().contains(busy)) break;
        // Waits at most for what is left of the two minutes: after a first attempt of 3000 ms that
        // is 117000 ms.
        korvane::frontend::test::awaitLaunchLockFree(service, 120000 - waiting.elapsed());
    } while (waiting.elapsed() < 120000);
    // startWhenFree relies on this form. It looks for "Another instance" in the text and takes
    // what stands before the first ": " as the service to wait for.
    why = service + ": " + slot->output();
    return false;
}

}  // namespace

StackProcess::StackProcess(const QString& program, const QStringList& arguments,
                           const QProcessEnvironment& environment, const QString& directory) {
    // A QTemporaryFile has no file name until it is opened, so this must come before the name is
    // handed to the process below.
    log.open();
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(directory);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(log.fileName());
    process.start(program, arguments);
}

StackProcess::~StackProcess() {
    // An ended process has the id 0 here, and kill with 0 would signal the test's own process
    // group.
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    // A held process ends only once it goes on.
    ::kill(static_cast<pid_t>(process.processId()), SIGCONT);
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    // Ten seconds for an orderly end, then SIGKILL; the second wait collects the ended process
    // before the QProcess member is destroyed.
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

void StackProcess::signal(int number) {
    // The same guard as in the destructor: without a running process the id is 0, which would
    // reach the test itself.
    if (process.state() != QProcess::NotRunning) ::kill(static_cast<pid_t>(process.processId()), number);
}

// Relies on Linux's /proc. An ended process, or one whose file cannot be opened, counts as not
// stopped.
bool StackProcess::stopped() {
    QFile stat(QString("/proc/%1/stat").arg(process.processId()));
    if (process.state() == QProcess::NotRunning || !stat.open(QIODevice::ReadOnly)) return false;
    // "pid (name) state ...": the state follows the name's closing parenthesis.
    const QByteArray line = stat.readAll();
    // The last parenthesis counts because the name may contain some itself: in "12 (a) b) T 1" the
    // last one is at index 8, and the state "T" at 8 + 2 = 10.
    const int close = line.lastIndexOf(')');
    return close > 0 && line.mid(close + 2, 1) == "T";
}

bool StackProcess::waitForEnd(int timeoutMs) {
    // waitForFinished returns false for a process that has already ended, so that case is answered
    // first.
    return process.state() == QProcess::NotRunning || process.waitForFinished(timeoutMs);
}

// Searches everything written since the launch, not just what is new, so a text that appeared
// earlier returns true at once, even with a timeout of 0.
bool StackProcess::waitFor(const QString& wanted, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!output().contains(wanted)) {
        // What it wrote before it ended is in the file by now.
        if (process.state() == QProcess::NotRunning) return output().contains(wanted);
        // Checked only after a look at the output, so text that arrives just as the time runs out
        // still counts.
        if (clock.elapsed() > timeoutMs) return false;
        // Serves as the pause between two looks, and ends early when the process does. It also
        // lets QProcess notice that end without an event loop; the state checked above would
        // otherwise stay at running.
        process.waitForFinished(50);
    }
    return true;
}

// Returns the whole output so far, and each call moves the reading position on. With 120 bytes
// read, the next call starts at byte 120 and appends what follows to the text. If the file cannot
// be opened, the text gathered before is returned unchanged.
QString StackProcess::output() {
    QFile file(log.fileName());
    if (file.open(QIODevice::ReadOnly) && file.seek(logRead)) {
        const QByteArray written = file.readAll();
        logRead += written.size();
        text += QString::fromUtf8(written);
    }
    return text;
}

int StackProcess::reportedPort() {
    // Takes the first such line of the log, so "is listening on: localhost:50123" gives 50123.
    static const QRegularExpression line("is listening on: localhost:(\\d+)");
    const QRegularExpressionMatch match = line.match(output());
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// Starts nothing. The process id in the database name keeps test programs that run side by side
// apart; stacks within one program share the name, so they must follow one another.
ServiceStack::ServiceStack(bool withLedgerd, SimulatedHardware hardware)
    : withLedgerd(withLedgerd), hardware(std::move(hardware)), databaseName(QString("t_panelui_stack_%1").arg(::getpid())) {}

ServiceStack::~ServiceStack() {
    backend.reset();
    systemService.reset();
    sensorManager.reset();
    simulator.reset();
    // Comes after the backend's end. IF EXISTS covers a start that failed before the database was
    // made, and FORCE closes connections that are still open.
    if (withLedgerd) {
        korvane::testsupport::PgTestDatabase::runOnMaintenance(
            korvane::testsupport::PgServer::fromEnvironment(),
            QString("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(databaseName));
    }
}

std::unique_ptr<ServiceStack> ServiceStack::startWhenFree(QString& why, bool withLedgerd, SimulatedHardware hardware,
                                                        const std::function<void(ServiceStack&)>& prepare) {
    QElapsedTimer starting;
    starting.start();
    do {
        // The hardware is copied, not moved, because a further round needs it again.
        auto stack = std::make_unique<ServiceStack>(withLedgerd, hardware);
        if (prepare) prepare(*stack);
        if (stack->start(why)) return stack;
        if (!why.contains("Another instance")) break;
        // Ends the services this stack did get running before the wait begins. Otherwise two
        // stacks could each hold a lock the other one waits for.
        stack.reset();
        // The reason starts with the busy service's name.
        korvane::frontend::test::awaitLaunchLockFree(why.section(": ", 0, 0), 240000 - starting.elapsed());
    } while (starting.elapsed() < 240000);
    return nullptr;
}

// On failure the services already started keep running until the stack is destroyed.
bool ServiceStack::start(QString& why) {
    const QString root = dir.path();
    const QString home = root + "/home";
    for (const char* folder : {"home", "sim", "logs", "state"}) {
        QDir(root).mkpath(folder);
    }
    if (!seedPlatformRoot(why)) return false;
    if (hardware.movableWallClock) {
        QFile clock(wallClockFile());
        // An offset of zero, the true time, three bytes long. The file is closed at the end of
        // this block, so the content is on disk before a service reads it.
        if (!clock.open(QIODevice::WriteOnly) || clock.write("+0\n") != 3) {
            why = "cannot write " + clock.fileName();
            return false;
        }
    }
    // Chosen here rather than by the service, because the sensor manager, the backend and the
    // interface are all told this number.
    httpPort = korvane::testsupport::freeLoopbackPort();
    const QString http = QString::number(httpPort);

    // The adapters' hub and their by-path links are this stack's own: an adapter reset after a
    // slow reply cycles and finds this simulator's adapters, never another stack's.
    QStringList simulatorArguments{"--link-dir", root + "/sim", "--control", root + "/sim/ctl"};
    QStringList managerArguments{"--uartA", root + "/sim/uartA", "--uartB", root + "/sim/uartB", "--logdir", root + "/logs"};
    QList<QPair<QString, QString>> managerEnvironment{{"KORVANE_PROBELINKD_HTTP_PORT", http},
                                                      {"KORVANE_SIM_CONTROL", root + "/sim/ctl"},
                                                      {"KORVANE_SERIAL_BY_PATH", root + "/sim/by-path"}};
    managerEnvironment.append(wallClockEnvironment());
    // A scenario takes the place of the slot values, which are then ignored. Without one, the
    // default value becomes "--slot A1=ph".
    if (hardware.scenario.isEmpty()) {
        for (const QString& slot : hardware.slotValues) simulatorArguments << "--slot" << slot;
    } else {
        QFile scenario(root + "/scenario.json");
        if (!scenario.open(QIODevice::WriteOnly) || scenario.write(hardware.scenario.toUtf8()) < 0) {
            why = "cannot write " + scenario.fileName();
            return false;
        }
        // Closing writes out the buffered text, which the simulator would otherwise find missing
        // or cut short.
        scenario.close();
        simulatorArguments << "--scenario" << scenario.fileName();
    }
    if (hardware.analogBoard) simulatorArguments << "--analog-board";
    // Gets no clock variables: the simulator stays on the true time even when the other services'
    // wall clock is moved.
    simulator = std::make_unique<StackProcess>(KORVANE_SIM_PATH, simulatorArguments, environmentWith(home, {}), root);
    if (!simulator->waitFor("ready", 20000)) {
        why = "korvane-sim: " + simulator->output();
        return false;
    }
    // The board's place is known only from the simulator's output, so the line naming it has to be
    // there by the time "ready" is.
    if (hardware.analogBoard) {
        static const QRegularExpression analogLine("analog: (\\S+)");
        const QRegularExpressionMatch analog = analogLine.match(simulator->output());
        if (!analog.hasMatch()) {
            why = "korvane-sim names no analog board: " + simulator->output();
            return false;
        }
        managerArguments << "-a" << analog.captured(1);
    }
    if (!startService(sensorManager, KORVANE_PROBELINKD_PATH, managerArguments, environmentWith(home, managerEnvironment),
                      root, "Server started", 20000, why))
        return false;
    // Port 0 lets the service find a free one itself; the number is read from its log once it
    // listens.
    QList<QPair<QString, QString>> systemEnvironment{{"KORVANE_ROOT", root},
                                                     {"KORVANE_PROGRAM_DIR", KORVANE_PLATFORM_BIN},
                                                     {"KORVANE_PLATFORM_STATE", root + "/state"},
                                                     {"KORVANE_SYSGOVD_GRPC_PORT", "0"}};
    systemEnvironment.append(wallClockEnvironment());
    if (!startService(systemService, KORVANE_SYSGOVD_PATH, {}, environmentWith(home, systemEnvironment), root, "is listening on: localhost:", 30000, why))
        return false;
    sysgovdPort = systemService->reportedPort();
    if (masterPort != 0 && !startMasterStandIn(why)) return false;
    if (!withLedgerd) {
        return true;
    }
    return startLedgerd(0, why);
}

// Serves the first start with port 0 and later ones with the port already known, so that clients
// keep a valid target. Needs httpPort and sysgovdPort, and hence the earlier part of start.
bool ServiceStack::startLedgerd(int port, QString& why) {
    const QString home = dir.path() + "/home";
    const QString http = QString::number(httpPort);
    const korvane::testsupport::PgServer pg = korvane::testsupport::PgServer::fromEnvironment();
    QList<QPair<QString, QString>> ledgerdEnvironment{{"KORVANE_DB_NAME", databaseName},
                                                      {"KORVANE_PG_PORT", QString::number(pg.port)},
                                                      {"KORVANE_DOCKER_DB_PASSWORD", pg.password},
                                                      {"KORVANE_LEDGERD_GRPC_PORT", QString::number(port)},
                                                      {"KORVANE_SYSGOVD_GRPC_PORT", QString::number(sysgovdPort)},
                                                      {"KORVANE_PROBELINKD_HTTP_PORT", http},
                                                      // its debug log, and so a log export, stay this stack's own
                                                      {"KORVANE_ROOT", root()}};
    // Appended after the stack's own values, so a variable a test adds under the same name wins.
    ledgerdEnvironment.append(ledgerdExtra);
    ledgerdEnvironment.append(wallClockEnvironment());
    if (!startService(backend, KORVANE_LEDGERD_PATH, {}, environmentWith(home, ledgerdEnvironment),
                      home, "is listening on: localhost:", 60000, why))
        return false;
    ledgerdPort = backend->reportedPort();
    // Its sensor manager is this stack's, not the one of 127.0.0.1:8000.
    MeasurementServiceClient measurement(ledgerdTarget().toStdString());
    proto::korvane::ds::sensorsmessages::SensorManagerIpAddressSetRequest address;
    address.set_ip_address("127.0.0.1:" + http.toStdString());
    proto::korvane::ds::status::RequestStatus status;
    // Sent after every start, restarts included. Both a failed call and an answer that reports no
    // success end here; the backend is left running in either case.
    if (!measurement.SetSensorManagerIpAddress(address, &status) || !status.successfull()) {
        why = "korvane-ledgerd refused the sensor manager's address: " + QString::fromStdString(status.DebugString());
        return false;
    }
    return true;
}

bool ServiceStack::seedPlatformRoot(QString& why) {
    const QString root = dir.path();
    // The files of the instrument's platform korvane-sysgovd reads, as scripts/run.sh seeds them.
    const QList<QPair<QString, QByteArray>> files{
        {"lib/systemd/network/10-eth0.network", "[Match]\nName=eth0\n\n[Network]\nDHCP=ipv4\n"},
        {"etc/xdg/weston/weston.ini", "[core]\nidle-time=0\n\n[keyboard]\nkeymap_layout=de\n"},
        {"sys/class/backlight/backlight/brightness", "80"},
        {"sys/class/backlight/backlight/bl_power", "0"},
        {"state/timedate", "Timezone=UTC\nNTP=yes\nServerName=\nNTPMessage=\n" + hardware.clock.toUtf8()},
    };
    for (const char* folder : {"etc/systemd", "lib/systemd/system", "mnt/emmc_config/crypt"}) QDir(root).mkpath(folder);
    // The same folder addStick builds its path on; both fall back to "root" when USER is not set,
    // and must stay alike.
    QDir(root).mkpath("media/" + qEnvironmentVariable("USER", "root"));
    for (const auto& [path, content] : files) {
        QDir(root).mkpath(QFileInfo(root + "/" + path).path());
        QFile file(root + "/" + path);
        // Comparing with the size also catches a partial write. Each file is closed at the end of
        // its round, before any service starts.
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
            why = "cannot write " + file.fileName();
            return false;
        }
    }
    return true;
}

QString ServiceStack::root() const { return dir.path(); }

QString ServiceStack::wallClockFile() const { return dir.path() + "/faketime"; }

QList<QPair<QString, QString>> ServiceStack::wallClockEnvironment() const {
    // An empty list, so that callers can append the result without asking whether the clock is
    // movable.
    if (!hardware.movableWallClock) return {};
    // Replaces an LD_PRELOAD inherited from the test. The monotonic clock is left alone so that
    // timeouts inside the services do not jump with the wall clock.
    return {{"LD_PRELOAD", "/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1"},
            {"FAKETIME_TIMESTAMP_FILE", wallClockFile()},
            // the file read at every call, so a step lands at once
            {"FAKETIME_NO_CACHE", "1"},
            {"FAKETIME_DONT_FAKE_MONOTONIC", "1"}};
}

QString ServiceStack::addStick(const QString& name) {
    const QString base = root() + "/media/" + qEnvironmentVariable("USER", "root");
    QDir().mkpath(base + "/" + name);
    // The base, not the stick, is what the backend is told, so several sticks can lie side by
    // side; a second call merely repeats the same value.
    addLedgerdEnvironment("KORVANE_STORAGE_ROOT", base);
    return base + "/" + name;
}

// Test binaries that do not list the updater stand-in among their programs have no updater.
#if !defined(KORVANE_UPDATER_SIM_PATH) || !defined(KORVANE_SOURCE_DIR)
bool ServiceStack::startUpdater(QString& why) {
    // updaterPort stays 0, so paneluiEnvironment names no updater.
    why = "this test binary is built without korvane-updater-sim";
    return false;
}
QString ServiceStack::makeUpdatePackage(const QString&, const QString&, QString& why) {
    why = "this test binary is built without the packing script";
    return {};
}
#else
bool ServiceStack::startUpdater(QString& why) {
    const QString keys = root() + "/keys", publicKey = root() + "/usr/share/korvane/update/update-signing-key.pem";
    QDir().mkpath(keys);
    // Closes the folder to other users before the private key is written into it.
    QFile::setPermissions(keys, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir().mkpath(QFileInfo(publicKey).path());
    QDir().mkpath(root() + "/updater");
    // The order matters: the second command derives the public key from the file the first one
    // writes.
    const QList<QStringList> steps{
        {"genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out", keys + "/update-signing.pem"},
        {"pkey", "-in", keys + "/update-signing.pem", "-pubout", "-out", publicKey}};
    for (const QStringList& arguments : steps) {
        QProcess openssl;
        openssl.setProcessChannelMode(QProcess::MergedChannels);
        openssl.start("openssl", arguments);
        // The wait also fails when openssl cannot be launched at all; the output in why is then
        // empty.
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
            why = "openssl " + arguments.first() + ": " + QString::fromUtf8(openssl.readAll());
            return false;
        }
    }
    updaterPort = korvane::testsupport::freeLoopbackPort();
    updater = std::make_unique<StackProcess>(
        KORVANE_UPDATER_SIM_PATH,
        QStringList{"--listen", QString("127.0.0.1:%1").arg(updaterPort), "--store", root() + "/updater", "--record", updaterRecord()},
        environmentWith(root() + "/home", {}), root());
    if (!updater->waitFor("listening on", 20000)) {
        why = "korvane-updater-sim: " + updater->output();
        // Back to 0, because paneluiEnvironment takes any other value to mean that an updater is
        // running.
        updaterPort = 0;
        return false;
    }
    return true;
}

// Needs startUpdater first, which makes the signing key. Version "1.2" gives "image-1.2.swu" below
// the root and "update-1.2.kupdate" in the folder.
QString ServiceStack::makeUpdatePackage(const QString& folder, const QString& version, QString& why) {
    const QString image = root() + "/image-" + version + ".swu", package = folder + "/update-" + version + ".kupdate";
    QFile content(image);
    if (!content.open(QIODevice::WriteOnly) || content.write(QByteArray(4096, 'k')) != 4096) {
        why = "cannot write " + image;
        return {};
    }
    // Writes out the buffer before the script, a process of its own, reads the image.
    content.close();
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start("bash", {KORVANE_SOURCE_DIR "/scripts/make-update-package.sh", "--key", root() + "/keys/update-signing.pem",
                          "--image", image, "--out", package, "--version", version});
    if (!script.waitForFinished(30000) || script.exitCode() != 0) {
        why = "make-update-package.sh: " + QString::fromUtf8(script.readAll());
        return {};
    }
    return package;
}
#endif

void ServiceStack::addMasterStandIn() {
    masterPort = korvane::testsupport::freeLoopbackPort();
    addLedgerdEnvironment("KORVANE_KEYSTONED_GRPC_PORT", QString::number(masterPort));
}

QString ServiceStack::masterRecord() const { return root() + "/master/calls.jsonl"; }

// Test binaries that do not list the master service's stand-in among their programs have none.
#ifndef KORVANE_KEYSTONE_SIM_PATH
bool ServiceStack::startMasterStandIn(QString& why) {
    why = "this test binary is built without korvane-keystone-sim";
    return false;
}
#else
bool ServiceStack::startMasterStandIn(QString& why) {
    // The folder for the record is made here, as it is not among those start creates.
    QDir().mkpath(QFileInfo(masterRecord()).path());
    master = std::make_unique<StackProcess>(
        KORVANE_KEYSTONE_SIM_PATH,
        QStringList{"--listen", QString("127.0.0.1:%1").arg(masterPort), "--record", masterRecord()},
        environmentWith(root() + "/home", {}), root());
    if (master->waitFor("listening on", 30000)) return true;
    why = "korvane-keystone-sim: " + master->output();
    return false;
}
#endif

QString ServiceStack::updaterRecord() const { return root() + "/updater/requests.jsonl"; }

// The order is that of the directory walk, not sorted. Upper and lower case are alike, so ".pdf"
// also finds "A.PDF"; a folder that does not exist gives an empty list.
QStringList ServiceStack::filesBelow(const QString& folder, const QString& suffix) {
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (file.endsWith(suffix, Qt::CaseInsensitive)) files << file;
    }
    return files;
}

// Leaves no backend object behind: until a restart, ledgerd(), suspendLedgerd, resumeLedgerd and
// killAndRestartLedgerd must not be called. The port is remembered.
void ServiceStack::stopLedgerd() { backend.reset(); }

bool ServiceStack::restartLedgerd(QString& why) {
    // Ends the old process before startService launches the new one, which needs the same port and
    // lock.
    backend.reset();
    return startLedgerd(ledgerdPort, why);
}

bool ServiceStack::killAndRestartLedgerd(QString& why) {
    backend->signal(SIGKILL);
    // The new process may start only once the old one is gone. The reset in restartLedgerd then
    // finds it ended and sends no further signal.
    if (!backend->waitForEnd(10000)) {
        why = "korvane-ledgerd did not end on SIGKILL";
        return false;
    }
    return restartLedgerd(why);
}

// Also usable while the backend is stopped: its port is kept, so an interface started in the
// meantime reaches it after the restart.
QProcessEnvironment ServiceStack::paneluiEnvironment() const {
    // Without korvane-ledgerd its port points at a loopback port where nothing listens.
    QList<QPair<QString, QString>> values{
        {"KORVANE_LEDGERD_GRPC_PORT", QString::number(withLedgerd ? ledgerdPort : korvane::testsupport::freeLoopbackPort())},
        {"KORVANE_SYSGOVD_GRPC_PORT", QString::number(sysgovdPort)},
        {"KORVANE_PROBELINKD_HTTP_PORT", QString::number(httpPort)}};
    values.append(wallClockEnvironment());
    if (updaterPort != 0) values << QPair<QString, QString>{"KORVANE_UPDATER_PORT", QString::number(updaterPort)}
                                 << QPair<QString, QString>{"KORVANE_ROOT", dir.path()};
    return environmentWith(dir.path() + "/home", values);
}
