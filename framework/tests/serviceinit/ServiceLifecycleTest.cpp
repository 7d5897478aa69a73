/*
 * Runs the test service as a real child process and judges it from outside, by exit code, output,
 * log files and named locks. ServiceProcess passes the wanted body and directories in the
 * environment; the tests then wait for the ready lock, send SIGTERM where the body serves, and
 * collect the child. Logs and released locks are checked after the child has ended, when they can
 * no longer change. The exit codes expected are 0 for a normal stop, 75 for a second instance and
 * 70 for a body that throws.
 */
#include "ServiceProcess.h"

#include <Poco/File.h>

#include <gtest/gtest.h>

#include <csignal>

namespace {

bool exists(const std::string& path) { return Poco::File(path).exists(); }

TEST(ServiceLifecycle, ServesUntilSigtermThenReleasesReadyLock) {
    ServiceProcess service("serve");
    const int pid = service.start("serve");
    // The signal may only be sent once the service is ready; before that the child might not have
    // reached its wait for termination, and the lines checked below might be missing.
    ASSERT_TRUE(service.waitUntilReady(5000));
    EXPECT_TRUE(ServiceProcess::lockHeldElsewhere(service.fullName() + "-launch"));

    ::kill(pid, SIGTERM);
    // Waiting here ends the child before the locks and logs are looked at. A child killed by the
    // signal itself would give -1, so 0 proves an orderly return from the body.
    EXPECT_EQ(service.waitFor(pid), 0);
    EXPECT_FALSE(ServiceProcess::lockHeldElsewhere(service.fullName() + "-ready"));
    EXPECT_FALSE(ServiceProcess::lockHeldElsewhere(service.fullName() + "-launch"));

    const std::string mainLog = service.readFile(service.logDir + "/korvane-" + service.name + ".log");
    const std::string debugLog = service.readFile(service.debugLogDir + "/korvane-" + service.name + "-debug.log");
    // The main log keeps warnings and worse; the debug log keeps everything down to trace.
    EXPECT_NE(mainLog.find("TestService: warning line"), std::string::npos);
    EXPECT_EQ(mainLog.find("TestService: trace line"), std::string::npos);
    EXPECT_EQ(mainLog.find("initializing..."), std::string::npos);
    EXPECT_NE(debugLog.find("][W]: TestService: warning line"), std::string::npos);
    EXPECT_NE(debugLog.find("][T]: TestService: trace line"), std::string::npos);
    EXPECT_NE(debugLog.find("korvane-" + service.name + " initializing..."), std::string::npos);
    EXPECT_NE(debugLog.find("Single-instance lock acquired (korvane-" + service.name + "-launch)"), std::string::npos);
    EXPECT_NE(debugLog.find("korvane-" + service.name + " is ready to accept connections."), std::string::npos);
    EXPECT_NE(debugLog.find("TestService: stopping"), std::string::npos);
}

TEST(ServiceLifecycle, SecondInstanceExits75WithoutLogging) {
    ServiceProcess first("single");
    const int pid = first.start("serve");
    ASSERT_TRUE(first.waitUntilReady(5000));

    // Both objects have the same tag and process id and so the same lock names, but each has its
    // own temporary root.
    ServiceProcess second("single");
    second.name = first.name;  // same service, separate log directories
    second.logDir += "-second";
    second.debugLogDir += "-second";
    const auto result = second.run("serve");
    EXPECT_EQ(result.exitCode, 75);
    EXPECT_NE(result.standardError.find("Error: Another instance of korvane-" + first.name + " is already running.\n"),
              std::string::npos);
    // The missing directories show that the second instance gave up before its logger created
    // anything.
    EXPECT_FALSE(exists(second.logDir));
    EXPECT_FALSE(exists(second.debugLogDir));

    // The running instance keeps its locks.
    EXPECT_TRUE(ServiceProcess::lockHeldElsewhere(first.fullName() + "-ready"));
    ::kill(pid, SIGTERM);
    EXPECT_EQ(first.waitFor(pid), 0);
}

TEST(ServiceLifecycle, ThrowingBodyExits70WithCriticalLine) {
    struct Case {
        const char* body;
        const char* line;
    };
    // The three bodies cover a standard exception, a Poco exception, whose line also carries its
    // class text and argument, and a thrown value that is no exception object at all.
    for (const Case& c : {Case{"throw", " fatal error: body failed on purpose"},
                          Case{"throw-poco", " fatal error: I/O error: Address already in use: 127.0.0.1:55000"},
                          Case{"throw-other", " fatal error: unknown exception"}}) {
        ServiceProcess service(c.body);
        const auto result = service.run(c.body);
        EXPECT_EQ(result.exitCode, 70) << c.body;
        const std::string mainLog = service.readFile(service.logDir + "/korvane-" + service.name + ".log");
        EXPECT_NE(mainLog.find("][C]: korvane-" + service.name + c.line), std::string::npos) << mainLog;
        // The single-instance lock must be free after a failure too, or the service could not be
        // started again.
        EXPECT_FALSE(ServiceProcess::lockHeldElsewhere(service.fullName() + "-launch"));
    }
}

TEST(ServiceLifecycle, ConfigOptionLongAndShortForms) {
    // One object serves several runs because run() waits for its child, so the single-instance
    // lock is free again before the next start.
    ServiceProcess service("config");
    EXPECT_EQ(service.run("config", {"--config=/etc/a.json"}).standardOutput, "config=/etc/a.json\n");
    EXPECT_EQ(service.run("config", {"-c", "/etc/b.json"}).standardOutput, "config=/etc/b.json\n");
    EXPECT_EQ(service.run("config").standardOutput, "config=\n");
    // Without its argument the option parser rejects the command line before the body runs.
    const auto missing = service.run("config", {"--config"});
    EXPECT_NE(missing.exitCode, 0);
    // The body prints "config=" even for an empty option, so its absence shows that the body did
    // not run.
    EXPECT_EQ(missing.standardOutput.find("config="), std::string::npos);
}

}  // namespace
