/*
 * Runs the simulator and the tools under test as child processes around one temporary directory
 * per test. startSimulator must come before control and before bulp or uartA are used, as it makes
 * the socket path known to the simulator and fills in both names.
 */
#include "SimBoardFixture.h"

#include "SimControl.h"

#include <Poco/PipeStream.h>
#include <Poco/Process.h>
#include <Poco/StreamCopier.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace korvane::dozividadora::testing {

void SimBoardFixture::SetUp() {
    char pattern[] = "/tmp/korvane-dozividadora-XXXXXX";
    dir = ::mkdtemp(pattern);
}

void SimBoardFixture::TearDown() {
    // sim is null if the test never started it. The simulator goes first, as its links and socket
    // lie in the directory removed below.
    if (sim) sim->signal(SIGTERM);
    sim.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

void SimBoardFixture::startSimulator(std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), {"--link-dir", dir, "--control", dir + "/ctl"});
    sim = std::make_unique<korvane::testing::ChildProcess>(KORVANE_SIM_PATH, arguments);
    // A failed ASSERT leaves only this function, with bulp and uartA not yet set.
    ASSERT_TRUE(sim->waitFor("ready", std::chrono::seconds(5))) << sim->output();
    bulp = sim->valueOf("bulp");
    uartA = sim->valueOf("uartA");
}

std::string SimBoardFixture::control(const std::string& line) { return simControl(dir + "/ctl", line); }

SimBoardFixture::Run SimBoardFixture::run(const std::string& program, const std::vector<std::string>& arguments) {
    Poco::Pipe output;
    Poco::ProcessHandle handle = Poco::Process::launch(program, arguments, nullptr, &output, &output);
    Poco::PipeInputStream in(output);
    Run result;
    // Reads to the end before waiting: a child that fills the pipe would block and never exit.
    Poco::StreamCopier::copyToString(in, result.output);
    result.status = handle.wait();
    return result;
}

std::string SimBoardFixture::writeFile(const std::string& name, const std::string& content) {
    const std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

std::string SimBoardFixture::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string jsonOf(const std::string& output) {
    // Takes the first brace that ends a line, so a one-line "{}" is not found and gives "".
    const auto start = output.find("{\n");
    return start == std::string::npos ? std::string() : output.substr(start);
}

}  // namespace korvane::dozividadora::testing
