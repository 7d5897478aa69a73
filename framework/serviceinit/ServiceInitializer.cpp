#include "ServiceInitializer.h"

#include "logging/LogFlush.h"
#include "logging/Logger.h"
#include "utils/AppPaths.h"

#include <Poco/Exception.h>
#include <Poco/Util/Option.h>
#include <Poco/Util/OptionSet.h>

#include <QString>

#include <csignal>
#include <iostream>

#include <pthread.h>

namespace korvane::serviceinit {

using logging::logCritical;
using logging::logInformation;

namespace {
const std::string PRODUCT_PREFIX = "korvane-";

// Termination requests stay pending until the body waits for them, so that one arriving during
// start-up is neither lost nor kills the process half-way. Threads started later inherit the mask.
void holdTerminationSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGQUIT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

std::string fullName(const std::string& name) {
    return name.empty() ? std::string() : PRODUCT_PREFIX + ServiceInitializer::stripProductPrefix(name);
}
}  // namespace

ServiceInitializer::~ServiceInitializer() {
    readyLock.reset();
    launchLock.reset();
}

std::string ServiceInitializer::stripProductPrefix(const std::string& name) {
    return name.rfind(PRODUCT_PREFIX, 0) == 0 ? name.substr(PRODUCT_PREFIX.size()) : name;
}

ServiceInitializer& ServiceInitializer::setServiceName(const std::string& name) {
    serviceName = fullName(name);
    return *this;
}
ServiceInitializer& ServiceInitializer::setProductName(const std::string& name) {
    productName = fullName(name);
    return *this;
}
ServiceInitializer& ServiceInitializer::setLogDirectory(const std::string& directory) {
    logDirectory = directory;
    return *this;
}
ServiceInitializer& ServiceInitializer::setDebugLogLevel(int level) {
    debugLogLevel = level;
    return *this;
}
ServiceInitializer& ServiceInitializer::setLogLevel(int level) {
    logLevel = level;
    return *this;
}
ServiceInitializer& ServiceInitializer::setConsoleLogging(bool enabled) {
    consoleLogging = enabled;
    return *this;
}
ServiceInitializer& ServiceInitializer::setRotationSize(const std::string& size) {
    rotationSize = size;
    return *this;
}
ServiceInitializer& ServiceInitializer::setPurgeCount(const std::string& count) {
    purgeCount = count;
    return *this;
}
ServiceInitializer& ServiceInitializer::setPurgeAge(const std::string& age) {
    purgeAge = age;
    return *this;
}
ServiceInitializer& ServiceInitializer::setDebugLogDirectory(const std::string& directory) {
    debugLogDirectory = directory;
    return *this;
}
ServiceInitializer& ServiceInitializer::setSingleInstance(bool enabled) {
    singleInstance = enabled;
    return *this;
}
ServiceInitializer& ServiceInitializer::setReadyMarker(bool enabled) {
    readyMarker = enabled;
    return *this;
}
ServiceInitializer& ServiceInitializer::setDefaultConfigFile(const std::string& path) {
    defaultConfigFile = path;
    return *this;
}

int ServiceInitializer::run(int count, char** vector) {
    argc = count;
    argv = vector;
    return Poco::Util::ServerApplication::run(count, vector);
}

void ServiceInitializer::initialize(Poco::Util::Application& self) { Poco::Util::Application::initialize(self); }

void ServiceInitializer::uninitialize() { Poco::Util::Application::uninitialize(); }

void ServiceInitializer::defineOptions(Poco::Util::OptionSet& options) {
    Poco::Util::ServerApplication::defineOptions(options);
    options.addOption(Poco::Util::Option("config", "c", "Path to JSON configuration file")
                          .required(false)
                          .repeatable(false)
                          .argument("path", true));
}

void ServiceInitializer::handleOption(const std::string& name, const std::string& value) {
    Poco::Util::Application::handleOption(name, value);
    if (name == "config") configFile = value;
}

void ServiceInitializer::initializeLogger() {
    logging::Logger::instance().initialize(stripProductPrefix(serviceName), logDirectory, consoleLogging,
                                           debugLogLevel, logLevel, rotationSize, purgeCount, debugLogDirectory,
                                           purgeAge);
}

bool ServiceInitializer::acquireSingleInstanceLock() {
    if (!singleInstance) return true;
    launchLock.reset();
    launchLock = std::make_unique<NamedMutex>(serviceName + "-launch");
    if (launchLock->tryLock()) return true;
    std::cerr << "Error: Another instance of " << serviceName << " is already running." << std::endl;
    return false;
}

void ServiceInitializer::signalReady() {
    if (!readyMarker) return;
    // What was logged on the way is on the console by the time the ready lock is seen.
    logging::flushLogs();
    readyLock.reset();
    readyLock = std::make_unique<NamedMutex>(serviceName + "-ready");
    readyLock->lock();
    logInformation() << serviceName << " is ready to accept connections.";
}

int ServiceInitializer::main(const std::vector<std::string>&) {
    holdTerminationSignals();
    if (!acquireSingleInstanceLock()) return EXIT_ANOTHER_INSTANCE;
    if (!productName.empty()) AppPaths::configure(QString::fromUtf8(productName.c_str()));
    initializeLogger();
    logInformation() << serviceName << " initializing...";
    if (singleInstance) logInformation() << "Single-instance lock acquired (" << serviceName << "-launch)";
    try {
        return serviceMain();
    } catch (const Poco::Exception& e) {  // its what() is only the class's name
        logCritical() << serviceName << " fatal error: " << e.displayText();
    } catch (const std::exception& e) {
        logCritical() << serviceName << " fatal error: " << e.what();
    } catch (...) {
        logCritical() << serviceName << " fatal error: unknown exception";
    }
    return EXIT_FATAL_ERROR;
}

}  // namespace korvane::serviceinit
