#pragma once

#include <Poco/Pipe.h>
#include <Poco/Process.h>

#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace korvane::testsupport {

// A service started as a real process, its standard error collected line by line; killed
// when the object goes while it still runs.
//
// Threads: the test asks; the owned reader thread collects standard error until the pipe ends
// (joined by the destructor). Locks: mutex guards the output and the exit code.
class ServiceProcess {
public:
    ServiceProcess(const std::string& program, const std::string& directory, const Poco::Process::Env& environment,
                   const Poco::Process::Args& arguments = {});
    ~ServiceProcess();
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    // Reaps the process once it has ended (a zombie counts as ended).
    bool running();
    std::string text();
    // The exit code once the process has ended.
    int wait();
    // The port of the host's "is listening on: localhost:<port>" line; 0 before it.
    int reportedPort();
    Poco::ProcessHandle::PID pid() const { return handle.id(); }

private:
    Poco::Pipe errors;
    Poco::ProcessHandle handle;
    std::thread reader;
    std::mutex mutex;
    std::string output;
    std::optional<int> exitCode;
};

}  // namespace korvane::testsupport
