#pragma once

#include "NamedMutex.h"
#include "utils/AppPaths.h"

#include <Poco/Util/ServerApplication.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korvane::serviceinit {

// Application base of every long-running service: single-instance lock, product directory
// names, the two-file logger, the service body, and readiness through a named lock.
// Exit codes: 75 when another instance runs, 70 when the body throws.
class ServiceInitializer : public Poco::Util::ServerApplication {
public:
    static constexpr int EXIT_ANOTHER_INSTANCE = 75;  // EX_TEMPFAIL
    static constexpr int EXIT_FATAL_ERROR = 70;       // EX_SOFTWARE

    ServiceInitializer() = default;
    ~ServiceInitializer() override;

    ServiceInitializer& setServiceName(const std::string& name);
    ServiceInitializer& setProductName(const std::string& name);
    ServiceInitializer& setLogDirectory(const std::string& directory);
    ServiceInitializer& setDebugLogLevel(int level);
    ServiceInitializer& setLogLevel(int level);
    ServiceInitializer& setConsoleLogging(bool enabled);
    ServiceInitializer& setRotationSize(const std::string& size);
    ServiceInitializer& setPurgeCount(const std::string& count);
    ServiceInitializer& setPurgeAge(const std::string& age);
    ServiceInitializer& setDebugLogDirectory(const std::string& directory);
    ServiceInitializer& setSingleInstance(bool enabled);
    ServiceInitializer& setReadyMarker(bool enabled);
    ServiceInitializer& setDefaultConfigFile(const std::string& path);

    int run(int argc, char** argv);

    static std::string stripProductPrefix(const std::string& name);

    const std::string& getServiceName() const { return serviceName; }
    const std::string& getProductName() const { return productName; }
    const std::string& getConfigFile() const { return configFile; }
    const std::string& getDefaultConfigFile() const { return defaultConfigFile; }
    int getArgc() const { return argc; }
    char** getArgv() const { return argv; }

protected:
    void initialize(Poco::Util::Application& self) override;
    void uninitialize() override;
    void defineOptions(Poco::Util::OptionSet& options) override;
    void handleOption(const std::string& name, const std::string& value) override;
    int main(const std::vector<std::string>& args) override;

    // The service's own body; returns the process exit code.
    virtual std::int32_t serviceMain() = 0;

    // Called by the service once it accepts requests: takes and holds serviceName + "-ready".
    void signalReady();

    void initializeLogger();
    bool acquireSingleInstanceLock();

    std::string serviceName;
    std::string logDirectory = "~/";
    std::int32_t debugLogLevel = 8;
    std::int32_t logLevel = 4;
    bool consoleLogging = true;
    std::string rotationSize = "10 M";
    std::string purgeCount = "64";
    std::string purgeAge;
    std::string debugLogDirectory = AppPaths::getDebugLogDirectory().toStdString();
    bool singleInstance = true;
    bool readyMarker = true;
    std::string configFile;
    std::string defaultConfigFile;
    std::string productName;
    std::int32_t argc = 0;
    char** argv = nullptr;
    std::unique_ptr<NamedMutex> launchLock;
    std::unique_ptr<NamedMutex> readyLock;
};

}  // namespace korvane::serviceinit
