#include "ServiceStack.h"

#include "ListeningSockets.h"
#include "PgTestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <unistd.h>

#include <csignal>

namespace {

QProcessEnvironment environmentWith(const QString& home, const QList<QPair<QString, QString>>& values) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home);
    for (const auto& [name, value] : values) {
        environment.insert(name, value);
    }
    return environment;
}

}  // namespace

StackProcess::StackProcess(const QString& program, const QStringList& arguments,
                           const QProcessEnvironment& environment, const QString& directory) {
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(directory);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
}

StackProcess::~StackProcess() {
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

bool StackProcess::waitFor(const QString& wanted, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!output().contains(wanted)) {
        if (process.state() == QProcess::NotRunning || clock.elapsed() > timeoutMs) {
            return false;
        }
        process.waitForReadyRead(50);
    }
    return true;
}

QString StackProcess::output() {
    text += QString::fromUtf8(process.readAll());
    return text;
}

int StackProcess::reportedPort() {
    static const QRegularExpression line("is listening on: localhost:(\\d+)");
    const QRegularExpressionMatch match = line.match(output());
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

ServiceStack::ServiceStack(bool withLedgerd, QStringList simulatorSlots)
    : withLedgerd(withLedgerd), simulatorSlots(std::move(simulatorSlots)), databaseName(QString("t_panelui_stack_%1").arg(::getpid())) {}

ServiceStack::~ServiceStack() {
    backend.reset();
    systemService.reset();
    sensorManager.reset();
    simulator.reset();
    if (withLedgerd) {
        korvane::testsupport::PgTestDatabase::runOnMaintenance(
            korvane::testsupport::PgServer::fromEnvironment(),
            QString("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(databaseName));
    }
}

bool ServiceStack::start(QString& why) {
    const QString root = dir.path();
    const QString home = root + "/home";
    for (const char* folder : {"home", "sim", "logs", "state"}) {
        QDir(root).mkpath(folder);
    }
    httpPort = korvane::testsupport::freeLoopbackPort();
    const QString http = QString::number(httpPort);

    QStringList simulatorArguments{"--link-dir", root + "/sim", "--control", ""};
    for (const QString& slot : simulatorSlots) simulatorArguments << "--slot" << slot;
    simulator = std::make_unique<StackProcess>(KORVANE_SIM_PATH, simulatorArguments, environmentWith(home, {}), root);
    if (!simulator->waitFor("ready", 20000)) {
        why = "korvane-sim: " + simulator->output();
        return false;
    }
    sensorManager = std::make_unique<StackProcess>(
        KORVANE_PROBELINKD_PATH,
        QStringList{"--uartA", root + "/sim/uartA", "--uartB", root + "/sim/uartB", "--logdir", root + "/logs"},
        environmentWith(home, {{"KORVANE_PROBELINKD_HTTP_PORT", http}}), root);
    if (!sensorManager->waitFor("Server started", 20000)) {
        why = "korvane-probelinkd: " + sensorManager->output();
        return false;
    }
    systemService = std::make_unique<StackProcess>(
        KORVANE_SYSGOVD_PATH, QStringList{},
        environmentWith(home, {{"KORVANE_ROOT", root},
                               {"KORVANE_PROGRAM_DIR", KORVANE_PLATFORM_BIN},
                               {"KORVANE_PLATFORM_STATE", root + "/state"},
                               {"KORVANE_SYSGOVD_GRPC_PORT", "0"}}),
        root);
    if (!systemService->waitFor("is listening on: localhost:", 30000)) {
        why = "korvane-sysgovd: " + systemService->output();
        return false;
    }
    sysgovdPort = systemService->reportedPort();
    if (!withLedgerd) {
        return true;
    }
    const korvane::testsupport::PgServer pg = korvane::testsupport::PgServer::fromEnvironment();
    backend = std::make_unique<StackProcess>(
        KORVANE_LEDGERD_PATH, QStringList{},
        environmentWith(home, {{"KORVANE_DB_NAME", databaseName},
                               {"KORVANE_PG_PORT", QString::number(pg.port)},
                               {"KORVANE_DOCKER_DB_PASSWORD", pg.password},
                               {"KORVANE_LEDGERD_GRPC_PORT", "0"},
                               {"KORVANE_PROBELINKD_HTTP_PORT", http}}),
        home);
    if (!backend->waitFor("is listening on: localhost:", 60000)) {
        why = "korvane-ledgerd: " + backend->output();
        return false;
    }
    ledgerdPort = backend->reportedPort();
    return true;
}

QProcessEnvironment ServiceStack::paneluiEnvironment() const {
    // Without korvane-ledgerd its port points at a loopback port where nothing listens.
    return environmentWith(dir.path() + "/home",
                           {{"KORVANE_LEDGERD_GRPC_PORT", QString::number(withLedgerd ? ledgerdPort : korvane::testsupport::freeLoopbackPort())},
                            {"KORVANE_SYSGOVD_GRPC_PORT", QString::number(sysgovdPort)},
                            {"KORVANE_PROBELINKD_HTTP_PORT", QString::number(httpPort)}});
}
