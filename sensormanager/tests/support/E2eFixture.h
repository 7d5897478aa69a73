#pragma once

#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <cstdio>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace korvane::testing {

// A private directory with korvane-sim running in it (its control socket, its links) and,
// on request, korvane-probelinkd on the simulator's pseudo-terminals.
class SimulatorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/korvane-sm-e2e.XXXXXX";
        dir = ::mkdtemp(pattern);
    }

    void TearDown() override {
        if (HasFailure()) printManagerLogTail();
        if (probelinkd) probelinkd->signal(SIGKILL);
        probelinkd.reset();
        if (sim) sim->signal(SIGTERM);
        sim.reset();
        if (HasFailure()) {
            std::cerr << "--- kept " << dir << " for the failed test\n";
            return;
        }
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // The last lines of the sensor manager's logs without the serial traffic, to see why a test failed.
    void printManagerLogTail(std::size_t lines = 60) const {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(dir + "/log", ignored)) {
            std::ifstream in(entry.path());
            std::deque<std::string> tail;
            for (std::string line; std::getline(in, line);) {
                if (line.find("] Send: ") != std::string::npos || line.find("] Recv: ") != std::string::npos) continue;
                tail.push_back(line);
                if (tail.size() > lines) tail.pop_front();
            }
            std::cerr << "--- " << entry.path().string() << " (last " << tail.size() << " lines)\n";
            for (const auto& line : tail) std::cerr << line << '\n';
        }
    }

    void startSimulator(const std::string& scenarioJson) {
        const std::string file = dir + "/scenario.json";
        std::ofstream(file) << scenarioJson;
        startSimulatorWith({"--scenario", file});
    }

    // korvane-sim with these arguments, its control socket and links in the directory.
    void startSimulatorWith(std::vector<std::string> arguments) {
        arguments.insert(arguments.end(), {"--control", dir + "/ctl", "--link-dir", dir});
        sim = std::make_unique<ChildProcess>(KORVANE_SIM_PATH, arguments);
        ASSERT_TRUE(sim->waitFor("ready", std::chrono::seconds(5))) << sim->output();
        uartA = sim->valueOf("uartA");
        uartB = sim->valueOf("uartB");
    }

    void startProbelinkd(std::vector<std::string> arguments = {}, std::map<std::string, std::string> env = {}) {
        if (arguments.empty()) arguments = {"--uartA", uartA, "--uartB", uartB};
        arguments.push_back("--logdir");
        arguments.push_back(dir + "/log");
        env.emplace("KORVANE_SIM_CONTROL", dir + "/ctl");
        env.emplace("KORVANE_SERIAL_BY_PATH", dir + "/by-path");
        env.emplace("VEX_TRACE_COMM", "1");
        // A free port of its own, unless the test names one: cases run side by side.
        env.emplace("KORVANE_PROBELINKD_HTTP_PORT", "0");
        if (probelinkdLauncher.empty()) {
            probelinkd = std::make_unique<ChildProcess>(KORVANE_PROBELINKD_PATH, arguments, env);
            return;
        }
        std::vector<std::string> launched(probelinkdLauncher.begin() + 1, probelinkdLauncher.end());
        launched.push_back(KORVANE_PROBELINKD_PATH);
        launched.insert(launched.end(), arguments.begin(), arguments.end());
        probelinkd = std::make_unique<ChildProcess>(probelinkdLauncher.front(), launched, env);
    }

    // korvane-probelinkd on both adapters, its API on `port`, its data below the directory. A
    // port another test took since it was picked is replaced by a new pick.
    void startProbelinkdServing(uint16_t& port, const std::function<uint16_t()>& pickPort,
                                std::map<std::string, std::string> env = {}) {
        env.emplace("HOME", dir);
        for (int attempt = 0; attempt < 3; ++attempt) {
            auto withPort = env;
            withPort["KORVANE_PROBELINKD_HTTP_PORT"] = std::to_string(port);
            startProbelinkd({"--uartA", uartA, "--uartB", uartB}, withPort);
            if (probelinkd->waitFor("Server started", std::chrono::seconds(10))) return;
            if (probelinkd->output().find("Address already in use") == std::string::npos) break;
            probelinkd->waitExit(std::chrono::seconds(5));
            port = pickPort();
        }
        FAIL() << probelinkd->output();
    }

    // One line on the simulator's control socket; its answer.
    std::string control(const std::string& line) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = dir + "/ctl";
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return "connect failed";
        }
        const std::string request = line + "\n";
        if (::write(fd, request.data(), request.size()) < 0) {
            ::close(fd);
            return "write failed";
        }
        std::string answer;
        char buffer[256];
        ssize_t n;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0) answer.append(buffer, static_cast<std::size_t>(n));
        ::close(fd);
        return answer;
    }

    std::string dir, uartA, uartB;
    // A program and its arguments that korvane-probelinkd is started through (e.g. unshare); empty: none.
    std::vector<std::string> probelinkdLauncher;
    std::unique_ptr<ChildProcess> sim, probelinkd;
};

}  // namespace korvane::testing
