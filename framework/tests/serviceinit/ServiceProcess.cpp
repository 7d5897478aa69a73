/*
 * Launches the test service and controls it for the lifecycle tests. run() captures both outputs
 * and waits for the end, while start() leaves the child in the background and remembers its pid
 * for waitFor() or the destructor. Names and directories are fixed in the constructor and reach
 * the child through environment variables when it is launched, so changes to them count only
 * before that.
 */
#include "ServiceProcess.h"

#include "serviceinit/NamedMutex.h"

#include <Poco/File.h>
#include <Poco/Path.h>
#include <Poco/Pipe.h>
#include <Poco/PipeStream.h>
#include <Poco/Process.h>
#include <Poco/StreamCopier.h>
#include <Poco/TemporaryFile.h>

#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

ServiceProcess::ServiceProcess(const std::string& tag) {
    name = "testservice-" + tag + "-" + std::to_string(::getpid());
    const std::string root = Poco::TemporaryFile::tempName();
    logDir = root + "/main";
    debugLogDir = root + "/debug";
}

// The child is killed and reaped first, so that it cannot use the lock files or write logs while
// they are being deleted. The test for a positive pid matters because kill with pid 0 would signal
// the whole process group.
ServiceProcess::~ServiceProcess() {
    if (runningPid > 0) {
        ::kill(runningPid, SIGKILL);
        ::waitpid(runningPid, nullptr, 0);
    }
    for (const char* suffix : {"-launch", "-ready"}) ::unlink(("/tmp/" + fullName() + suffix + ".mutex").c_str());
    // The log root may not exist, for example when the service refused to start, and then remove
    // throws. An exception must not leave a destructor.
    try {
        Poco::File(Poco::Path(logDir).parent()).remove(true);
    } catch (...) {
    }
}

std::map<std::string, std::string> ServiceProcess::environment(const std::string& body) const {
    return {{"KORVANE_TEST_SERVICE_BODY", body},
            {"KORVANE_TEST_SERVICE_NAME", name},
            {"KORVANE_TEST_LOG_DIR", logDir},
            {"KORVANE_TEST_DEBUG_LOG_DIR", debugLogDir}};
}

ServiceProcess::Result ServiceProcess::run(const std::string& body, const std::vector<std::string>& args) const {
    Poco::Pipe out, err;
    Poco::ProcessHandle handle =
        Poco::Process::launch(KORVANE_TEST_SERVICE_PATH, args, ".", nullptr, &out, &err, environment(body));
    Poco::PipeInputStream outStream(out), errStream(err);
    std::string standardOutput, standardError;
    Poco::StreamCopier::copyToString(outStream, standardOutput);
    Poco::StreamCopier::copyToString(errStream, standardError);
    // The error text comes before the normal output, as in Result. Both are strings, so swapping
    // them would compile unnoticed.
    return {handle.wait(), standardError, standardOutput};
}

int ServiceProcess::start(const std::string& body) {
    Poco::ProcessHandle handle =
        Poco::Process::launch(KORVANE_TEST_SERVICE_PATH, {}, ".", nullptr, nullptr, nullptr, environment(body));
    // Only one pid is remembered, so one object looks after one background child at a time.
    runningPid = handle.id();
    return runningPid;
}

int ServiceProcess::waitFor(int pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Once reaped, the pid may be given to another process, so it is cleared to keep the
    // destructor from killing a stranger.
    if (pid == runningPid) runningPid = 0;
    // An exit code exists only for a normal exit; a child ended by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ServiceProcess::lockHeldElsewhere(const std::string& lockName) {
    return korvane::serviceinit::isNamedLockHeld(lockName);
}

bool ServiceProcess::waitUntilReady(int timeoutMs) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Looks for the ready lock about every 5 ms until the time is up. A timeout of 0 returns false
    // without looking.
    while (std::chrono::steady_clock::now() < deadline) {
        if (lockHeldElsewhere(fullName() + "-ready")) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

std::string ServiceProcess::readFile(const std::string& path) const {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
