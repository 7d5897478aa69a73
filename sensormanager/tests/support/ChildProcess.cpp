/*
 * Runs a program with its output and error sent into one pipe, which a reader thread drains into a
 * shared string. The waiting methods search that string under the mutex and sleep until the reader
 * reports more text or the end. The exit status is reaped once and kept for later calls.
 */
#include "ChildProcess.h"

#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace korvane::testing {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::map<std::string, std::string>& environment) {
    int fds[2];
    // Without a pipe nothing is started: pid stays -1 and there is no reader to join.
    if (::pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> args;
    // The pointers are taken only after argv is complete, since a growing vector would move its
    // strings.
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    std::map<std::string, std::string> env;
    // The child inherits this environment; the given entries then replace or remove variables by
    // name.
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const auto eq = entry.find('=');
        env[entry.substr(0, eq)] = eq == std::string::npos ? "" : entry.substr(eq + 1);
    }
    for (const auto& [k, v] : environment) {
        if (v == "<unset>") env.erase(k);
        else env[k] = v;
    }
    std::vector<std::string> envText;
    for (const auto& [k, v] : env) envText.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    // posix_spawn reports failure through its return value. The reader then meets the end of the
    // pipe at once, so waits for text return early.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // The parent's write end must be closed by now, or the reader would never see the end of the
    // output.
    reader = std::thread(&ChildProcess::readLoop, this, fds[0]);
}

ChildProcess::~ChildProcess() {
    // A zero timeout polls once; -1 here means the child is still running and has to be killed and
    // reaped.
    if (pid > 0 && waitExit(std::chrono::milliseconds(0)) == -1) {
        ::kill(pid, SIGKILL);
        waitExit(std::chrono::milliseconds(5000));
    }
    if (reader.joinable()) reader.join();
}

void ChildProcess::readLoop(int fd) {
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
        std::lock_guard<std::mutex> lock(mutex);
        collected.append(buffer, static_cast<std::size_t>(n));
        changed.notify_all();
    }
    ::close(fd);
    // The end is announced too, so a wait for text that never came is released before its
    // deadline.
    std::lock_guard<std::mutex> lock(mutex);
    drained = true;
    changed.notify_all();
}

bool ChildProcess::waitFor(const std::string& text, std::chrono::milliseconds timeout) {
    return waitForCount(text, 1, timeout);
}

int ChildProcess::count(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex);
    int n = 0;
    // Advancing by one character counts overlapping matches: "aa" occurs twice in "aaa".
    for (auto pos = collected.find(text); pos != std::string::npos; pos = collected.find(text, pos + 1)) ++n;
    return n;
}

bool ChildProcess::waitForCount(const std::string& text, int wanted, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (count(text) >= wanted) return true;
        std::unique_lock<std::mutex> lock(mutex);
        // Once the output has ended, nothing more can come.
        if (drained) {
            lock.unlock();
            return count(text) >= wanted;
        }
        if (changed.wait_until(lock, deadline) == std::cv_status::timeout) {
            lock.unlock();
            return count(text) >= wanted;
        }
    }
}

std::string ChildProcess::output() {
    std::lock_guard<std::mutex> lock(mutex);
    return collected;
}

std::string ChildProcess::valueOf(const std::string& key) {
    const std::string text = output();
    const auto pos = text.find(key + ": ");
    if (pos == std::string::npos) return {};
    // The 2 skips the colon and the space: for "uartA: x" the value starts 7 characters after the
    // match. Without a line end the rest of the output is taken.
    const auto start = pos + key.size() + 2;
    return text.substr(start, text.find('\n', start) - start);
}

void ChildProcess::signal(int number) {
    if (pid > 0) ::kill(pid, number);
}

int ChildProcess::waitExit(std::chrono::milliseconds timeout) {
    // A child can be reaped only once, so later calls answer from the stored status.
    if (exited) return exitStatus;
    if (pid <= 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            exited = true;
            // Death by a signal is reported the way a shell does it, e.g. 137 for SIGKILL (128 +
            // 9).
            exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            std::unique_lock<std::mutex> lock(mutex);
            // The last output may still be in the pipe when the child has ended. The wait is
            // bounded because a descendant can hold the pipe open.
            changed.wait_for(lock, std::chrono::seconds(2), [this] { return drained; });
            return exitStatus;
        }
        if (std::chrono::steady_clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace korvane::testing
