#include "ServiceProcess.h"

#include <Poco/PipeStream.h>

#include <csignal>
#include <regex>

namespace korvane::testsupport {

ServiceProcess::ServiceProcess(const std::string& program, const std::string& directory,
                               const Poco::Process::Env& environment, const Poco::Process::Args& arguments)
    : handle(Poco::Process::launch(program, arguments, directory, nullptr, nullptr, &errors, environment)) {
    reader = std::thread([this] {
        Poco::PipeInputStream stream(errors);
        for (std::string line; std::getline(stream, line);) {
            std::lock_guard<std::mutex> lock(mutex);
            output += line + "\n";
        }
    });
}

ServiceProcess::~ServiceProcess() {
    if (running()) ::kill(handle.id(), SIGKILL);
    if (reader.joinable()) reader.join();
}

bool ServiceProcess::running() {
    if (!exitCode) {
        const int code = handle.tryWait();
        if (code != -1) exitCode = code;
    }
    return !exitCode;
}

std::string ServiceProcess::text() {
    std::lock_guard<std::mutex> lock(mutex);
    return output;
}

int ServiceProcess::wait() {
    if (!exitCode) exitCode = handle.wait();
    if (reader.joinable()) reader.join();
    return *exitCode;
}

int ServiceProcess::reportedPort() {
    std::smatch match;
    const std::string all = text();
    static const std::regex LINE("is listening on: localhost:([0-9]+)");
    return std::regex_search(all, match, LINE) ? std::stoi(match[1]) : 0;
}

}  // namespace korvane::testsupport
