#pragma once

#include <QCoreApplication>

#include <cstdint>
#include <string>

class UpdateFile;

// korvane-flashkit: the run's settings, the command line and the update flow.
class MyApplication : public QCoreApplication {
public:
    MyApplication(int& argc, char** argv);

    // -1 error, 0 go on with the update, 1 done.
    int preprocess();
    // The exit status of the update.
    int startUpdateProcess();

private:
    int checkBootloader();
    // The board's running version on the run's device type and port, or kNoVersion.
    uint64_t readFwVersion();
    int checkManifest(const std::string& path);
    bool enterBootloader(UpdateFile& file);
    int fail(bool closePort = false);

    std::string logDirectory;
    std::string updateFile;
    std::string port;
    std::string configPath;
    int32_t deviceType = 0;
    uint64_t currentVersion = 0;
    bool validateOnly = false;
};
