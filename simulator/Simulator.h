#pragma once

#include "PtyEndpoint.h"
#include "SimAdapter.h"
#include "SimAnalogBoardServer.h"
#include "SimCoprocessor.h"
#include "SimScenario.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace korvane::sim {

// The running simulator: one pseudo-terminal per adapter and the control socket, served by
// one poll loop.
class Simulator {
public:
    Simulator(const Scenario& scenario, std::string controlPath, std::string linkDirectory);
    ~Simulator();

    // Serves an analog board on a pty of its own as well; call before start().
    bool enableAnalogBoard(const std::string& settings, std::string& error);
    // Serves the power board (and its bootloader) on a pty of its own; call before start().
    bool enableBulpBoard(const std::string& settings, std::string& error);
    bool start(std::string& error);
    // Serves until stop() (or SIGINT/SIGTERM in the program).
    void run(const std::atomic<bool>& stopFlag);

    std::vector<std::string> ptyPaths() const;
    // Empty without an analog board.
    std::string analogPtyPath() const { return analog ? analog->ptyPath() : std::string(); }
    std::string bulpPtyPath() const { return bulp ? bulp->ptyPath() : std::string(); }
    const std::string& controlPath() const { return control; }

private:
    struct Channel {
        std::unique_ptr<SimAdapter> adapter;
        std::unique_ptr<PtyEndpoint> pty;
        std::unique_ptr<SimCoprocessor> coprocessor;
        std::string input;
    };

    double now() const;
    // "sensor <adapter letter><slot> <settings>", as in scenarios.
    std::string sensorControl(const std::string& arguments);
    void serveChannel(Channel& channel);
    void serveControl();
    std::string controlCommand(const std::string& line);
    void writeLinks();

    Scenario scenario;
    std::string control;
    std::string links;
    std::vector<Channel> channels;
    std::unique_ptr<SimAnalogBoardServer> analog;
    std::unique_ptr<SimCoprocessor> bulp;
    int controlFd = -1;
    std::chrono::steady_clock::time_point started;
};

}  // namespace korvane::sim
