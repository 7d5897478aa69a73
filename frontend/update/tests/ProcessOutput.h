#pragma once

#include <Poco/Exception.h>
#include <Poco/Pipe.h>
#include <Poco/Process.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A program of the build started for an end-to-end test, its standard output and error
// collected on a thread; ended with SIGTERM when the test is over.
//
// Threads: the test waits and reads; the owned reader thread collects until the pipe ends
// (joined by the destructor). Locks: lock guards the output; changed is signalled on each read.
class TestProcess {
public:
    TestProcess(const std::string& program, const std::vector<std::string>& arguments,
                const std::map<std::string, std::string>& environment = {}, const std::string& directory = ".") {
        Poco::Process::Env env;
        for (const auto& [name, value] : environment) env[name] = value;
        handle = std::make_unique<Poco::ProcessHandle>(
            Poco::Process::launch(program, arguments, directory, nullptr, &output, &output, env));
        reader = std::thread([this] {
            char buffer[4096];
            while (true) {
                int count = 0;
                try {
                    count = output.readBytes(buffer, sizeof buffer);
                } catch (const Poco::Exception&) {
                    count = 0;
                }
                if (count <= 0) break;
                std::lock_guard<std::mutex> guard(lock);
                text.append(buffer, static_cast<std::size_t>(count));
                changed.notify_all();
            }
        });
    }
    ~TestProcess() {
        if (Poco::Process::isRunning(*handle)) Poco::Process::requestTermination(handle->id());
        handle->wait();
        reader.join();
        output.close();
    }
    bool waitFor(const std::string& needle, std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, timeout, [&] { return text.find(needle) != std::string::npos; });
    }
    std::string all() {
        std::lock_guard<std::mutex> guard(lock);
        return text;
    }

private:
    Poco::Pipe output;
    std::unique_ptr<Poco::ProcessHandle> handle;
    std::thread reader;
    std::mutex lock;
    std::condition_variable changed;
    std::string text;
};
