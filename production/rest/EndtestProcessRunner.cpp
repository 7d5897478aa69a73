#include "EndtestProcessRunner.h"

#include "utils/ProcStat.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

extern char** environ;

namespace korvane::tools::prod::rest {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kStep{20};
constexpr std::chrono::milliseconds kDrainAfterEnd{500};
constexpr std::size_t kReadSize = 4096;

// The read ends of the child's two outputs.
struct Outputs {
    int fds[2] = {-1, -1};
    std::string* texts[2];

    bool open() const { return fds[0] >= 0 || fds[1] >= 0; }

    // Waits up to one step for output and reads what is there.
    void pump() {
        pollfd polled[2];
        nfds_t count = 0;
        int which[2];
        for (int i = 0; i < 2; ++i) {
            if (fds[i] < 0) continue;
            polled[count] = {fds[i], POLLIN, 0};
            which[count++] = i;
        }
        if (count == 0) {
            std::this_thread::sleep_for(kStep);
            return;
        }
        if (::poll(polled, count, static_cast<int>(kStep.count())) <= 0) return;
        for (nfds_t p = 0; p < count; ++p)
            if (polled[p].revents != 0) readFrom(which[p]);
    }

    void readFrom(int i) {
        char buffer[kReadSize];
        const ssize_t got = ::read(fds[i], buffer, sizeof buffer);
        if (got > 0) {
            std::string& text = *texts[i];
            text.append(buffer, std::min<std::size_t>(static_cast<std::size_t>(got), OUTPUT_LIMIT - text.size()));
        } else if (got == 0 || errno != EINTR) {
            ::close(fds[i]);
            fds[i] = -1;
        }
    }

    void close() {
        for (int& fd : fds)
            if (fd >= 0) ::close(fd), fd = -1;
    }
};

std::vector<std::string> environmentWith(const std::map<std::string, std::string>& added) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        if (added.count(text.substr(0, text.find('='))) == 0) entries.push_back(text);
    }
    for (const auto& [name, value] : added) entries.push_back(name + "=" + value);
    return entries;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (auto& text : texts) result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

// The child in a group of its own, its outputs on the pipes; the pid, or -1 with errno's text.
pid_t spawn(const std::string& program, const std::vector<std::string>& arguments,
            const std::map<std::string, std::string>& environment, int outPipe[2], int errPipe[2],
            std::string& failure) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);

    std::vector<std::string> argumentTexts{program};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environmentTexts = environmentWith(environment);
    auto argv = pointers(argumentTexts);
    auto envp = pointers(environmentTexts);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        failure = "cannot start " + program + ": " + std::strerror(error);
        return -1;
    }
    return pid;
}

// A member of the group that is not a zombie (a reparented zombie may wait long for its reaper).
bool groupAlive(pid_t group) {
    if (::kill(-group, 0) != 0 && errno == ESRCH) return false;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        const auto stat = utils::readProcStat(std::stol(name));
        if (stat && stat->processGroup == group && stat->state != 'Z') return true;
    }
    return false;
}

}  // namespace

ProcessResult PocoProcessRunner::run(const std::string& program, const std::vector<std::string>& arguments,
                                     const std::map<std::string, std::string>& environment, std::uint64_t timeoutMs) {
    ProcessResult result;
    int outPipe[2], errPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) {
        result.startFailed = true;
        result.err = std::string("cannot create pipes: ") + std::strerror(errno);
        return result;
    }
    const pid_t pid = spawn(program, arguments, environment, outPipe, errPipe, result.err);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    Outputs outputs{{outPipe[0], errPipe[0]}, {&result.out, &result.err}};
    if (pid < 0) {
        outputs.close();
        result.startFailed = true;
        return result;
    }

    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    bool killed = false;
    while (true) {
        outputs.pump();
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            if (!result.timedOut) result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        const auto now = Clock::now();
        if (!result.timedOut && now >= deadline) {
            result.timedOut = true;
            ::kill(-pid, SIGTERM);
            deadline = now + std::chrono::milliseconds(killGraceMs);
        } else if (result.timedOut && !killed && now >= deadline) {
            ::kill(-pid, SIGKILL);
            killed = true;
        }
    }
    // A run that timed out ends whole: what the child started goes with it.
    while (result.timedOut && groupAlive(pid)) {
        if (!killed && Clock::now() >= deadline) {
            ::kill(-pid, SIGKILL);
            killed = true;
        }
        outputs.pump();
    }
    const auto drainUntil = Clock::now() + kDrainAfterEnd;
    while (outputs.open() && Clock::now() < drainUntil) outputs.pump();
    outputs.close();
    return result;
}

}  // namespace korvane::tools::prod::rest
