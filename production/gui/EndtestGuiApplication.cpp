#include "EndtestGuiApplication.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>

#include <Poco/NamedMutex.h>
#include <Poco/ScopedLock.h>

#include <iostream>

#include "ExternalCmdGuiController.h"
#include "logging/Logger.h"
#include "utils/RootPrefix.h"
#include "utils/TargetHardware.h"
#include "utils/StopSignals.h"
#include "utils/TerminationRequests.h"

namespace korvane::tools::prod {

namespace {

const std::string kTargetLogDirectory = "/mnt/emmc_config/prod_log/";
const QString kControllerName = "_endtest_gui_controller";

void initializeLog(const std::string& commandName) {
    const std::string directory =
        utils::isTargetHardware() ? utils::rootedPath(kTargetLogDirectory) : QDir::homePath().toStdString() + "/";
    logging::Logger::instance().initialize("prod_endtest_cli_" + commandName, directory, false, 8, 6, "4 M", "32",
                                           directory, "");
}

void logStart(const std::string& commandName, int argc, char** argv) {
    std::string line = "prod-endtest-cli command " + commandName + " started with parameters: ";
    for (int i = 0; i < argc; ++i) line += std::string(argv[i]) + " ";
    logging::Logger::instance().information(line);
}

}  // namespace

EndtestGuiApplication::EndtestGuiApplication(QString qmlUrl, ContextProperties contextProperties,
                                             const QString& commandName, const QString& version,
                                             const QString& description, const QString& helpText)
    : EndtestBaseApplication(commandName, version, description, helpText),
      contextProperties(std::move(contextProperties)),
      qmlUrl(std::move(qmlUrl)) {}

int EndtestGuiApplication::run(int argc, char** argv) {
    // Blocked from the start, so a stop request before the event loop still ends it with 0.
    utils::blockStopSignals();
    Poco::NamedMutex runLock(GetName().toStdString() + "_mutex");
    Poco::ScopedLock<Poco::NamedMutex> oneRunAtATime(runLock);
    initializeLog(GetName().toStdString());
    logStart(GetName().toStdString(), argc, argv);

    QCoreApplication::setApplicationName(GetName());
    QCoreApplication::setApplicationVersion(GetVersion());
    QGuiApplication application(argc, argv);
    utils::TerminationRequests stopRequests;

    QCommandLineParser parser;
    parser.setApplicationDescription(GetDescription());
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(QCommandLineOption("u", GetCommandHelp()));
    parser.process(application);
    if (parser.isSet("u")) {
        std::cout << GetCommandHelp().toStdString() << '\n' << std::flush;
        return 0;
    }
    return runScreen(&application);
}

int EndtestGuiApplication::runScreen(QObject* application) {
    if (beforeScreen) beforeScreen();
    QQmlApplicationEngine engine;
    auto* controller = new ExternalCmdGuiController(GetName(), application);
    engine.rootContext()->setContextProperty(kControllerName, controller);
    for (const auto& [name, object] : contextProperties) engine.rootContext()->setContextProperty(name, object);
    const QUrl url(qmlUrl);
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreated, application,
        [url](QObject* object, const QUrl& created) {
            if (object == nullptr && created == url) QCoreApplication::exit(-1);
        },
        Qt::QueuedConnection);
    engine.load(url);
    return QCoreApplication::exec();
}

}  // namespace korvane::tools::prod
