#pragma once

#include <map>
#include <string>
#include <vector>

// Runs the test service as a child process with its own log directories and lock names.
struct ServiceProcess {
    struct Result {
        int exitCode;
        std::string standardError;
        std::string standardOutput;
    };

    std::string name;
    std::string logDir;
    std::string debugLogDir;
    int runningPid = 0;

    explicit ServiceProcess(const std::string& tag);
    ~ServiceProcess();

    std::map<std::string, std::string> environment(const std::string& body) const;
    // Runs to completion.
    Result run(const std::string& body, const std::vector<std::string>& args = {}) const;
    // Starts in the background; returns the pid. A child still running at destruction is killed.
    int start(const std::string& body);
    int waitFor(int pid);
    std::string fullName() const { return "korvane-" + name; }

    // True when another process holds the named lock.
    static bool lockHeldElsewhere(const std::string& lockName);
    bool waitUntilReady(int timeoutMs) const;
    std::string readFile(const std::string& path) const;
};
