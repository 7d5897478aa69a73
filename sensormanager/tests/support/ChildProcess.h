#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korvane::testing {

// A program started as a real child process, its standard output and error collected.
//
// Threads: the test waits and reads; the owned reader thread collects the output until the pipe
// ends (joined by the destructor). Locks: mutex guards the output and the exit state; changed is
// signalled on every read and at the end.
class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::map<std::string, std::string>& environment = {});
    ~ChildProcess();

    // Waits until the output contains text; true when it did in time, false at once when the
    // output ended without it.
    bool waitFor(const std::string& text, std::chrono::milliseconds timeout);
    // Waits until the output contains text `count` times.
    bool waitForCount(const std::string& text, int count, std::chrono::milliseconds timeout);
    std::string output();
    int count(const std::string& text);
    void signal(int number);
    int processId() const { return pid; }
    // Exit status, or -1 when it did not end in time (it is then killed). Once it ended, the
    // output it wrote has been collected (up to a short bound for descendants keeping the pipe).
    int waitExit(std::chrono::milliseconds timeout);
    // The value after "key: " on a line of the output.
    std::string valueOf(const std::string& key);

private:
    void readLoop(int fd);

    int pid = -1;
    int exitStatus = -1;
    bool exited = false;
    bool drained = false;  // the reader saw the end of the output
    std::mutex mutex;
    std::condition_variable changed;
    std::string collected;
    std::thread reader;
};

}  // namespace korvane::testing
