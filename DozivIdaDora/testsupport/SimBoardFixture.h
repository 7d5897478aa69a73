#pragma once

#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace korvane::dozividadora::testing {

// A private directory with korvane-sim serving the power board (and the adapters), and runs of
// the production tools against it as real child processes.
class SimBoardFixture : public ::testing::Test {
protected:
    struct Run {
        int status = -1;
        std::string output;  // standard output and error together
    };

    void SetUp() override;
    void TearDown() override;

    // korvane-sim with these arguments, its links and control socket in the directory.
    void startSimulator(std::vector<std::string> arguments);
    // One control line; the simulator's answer.
    std::string control(const std::string& line);
    // Runs the program to its end; ctest's time-out bounds a run that hangs.
    Run run(const std::string& program, const std::vector<std::string>& arguments);
    std::string writeFile(const std::string& name, const std::string& content);
    std::string readFile(const std::string& path);

    std::string dir;
    std::string bulp;
    std::string uartA;
    std::unique_ptr<korvane::testing::ChildProcess> sim;
};

// The JSON document at the end of a run's output.
std::string jsonOf(const std::string& output);

}  // namespace korvane::dozividadora::testing
