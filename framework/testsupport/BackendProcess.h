#pragma once

#include "LedgerdEnvironment.h"
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "ListeningSockets.h"
#include "PgTestDatabase.h"
#include "ServiceProcess.h"
#include "serviceinit/NamedMutex.h"
#include "utils/ProcStat.h"

namespace korvane::testsupport {

// korvane-ledgerd (ledgerdPath) on a database of its own, on a port it chooses at the first
// start and keeps for restarts.
class BackendProcess {
public:
    // On the cluster of PgServer::fromEnvironment(), or on the one given.
    BackendProcess(std::string ledgerdPath, const std::string& tag,
                   korvane::testsupport::PgServer server = korvane::testsupport::PgServer::fromEnvironment())
        : ledgerdPath(std::move(ledgerdPath)),
          pg(std::move(server)),
          database("t_backend_" + tag + "_" + std::to_string(::getpid())),
          home(std::filesystem::temp_directory_path() / ("backend-" + tag + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(home);
    }
    ~BackendProcess() {
        process.reset();
        korvane::testsupport::PgTestDatabase::runOnMaintenance(
            pg, QString("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(QString::fromStdString(database)));
        std::filesystem::remove_all(home);
    }

    // Starts it and waits until it listens; the port of the first start is kept for restarts.
    bool start() {
        process = std::make_unique<korvane::testsupport::ServiceProcess>(
            ledgerdPath, home.string(),
            korvane::testsupport::ledgerdEnvironment(home.string(), database, pg, std::to_string(port)));
        for (int i = 0; i < 3000 && process->running(); ++i) {
            if (const int reported = process->reportedPort(); reported != 0) {
                port = reported;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Starts it alone: the services behind it told ports where nothing listens (set in this
    // process's environment), once no other korvane-ledgerd of the machine holds its launch lock
    // (waited for up to three minutes).
    bool startAlone() {
        for (const char* name : {"KORVANE_SYSGOVD_GRPC_PORT", "KORVANE_KEYSTONED_GRPC_PORT", "KORVANE_PROBELINKD_HTTP_PORT"})
            ::setenv(name, std::to_string(freeLoopbackPort()).c_str(), 1);
        for (int i = 0; i < 3600 && serviceinit::isNamedLockHeld("korvane-ledgerd-launch"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return start();
    }

    void signal(int number) { ::kill(process->pid(), number); }
    void stop() {
        signal(SIGTERM);
        process->wait();
    }
    std::string target() const { return "127.0.0.1:" + std::to_string(port); }
    // True once the process shows as stopped (after SIGSTOP).
    bool stopped() const {
        const auto stat = utils::readProcStat(process->pid());
        return stat && stat->state == 'T';
    }
    std::string output() { return process ? process->text() : std::string(); }
    // Its HOME.
    const std::filesystem::path& homeDirectory() const { return home; }
    // The database it runs on, on its cluster.
    const std::string& databaseName() const { return database; }

private:
    std::string ledgerdPath;
    korvane::testsupport::PgServer pg;
    std::string database;
    std::filesystem::path home;
    int port = 0;
    std::unique_ptr<korvane::testsupport::ServiceProcess> process;
};

}  // namespace korvane::testsupport
