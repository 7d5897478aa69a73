#include "SimBoardFixture.h"

#include <Poco/PipeStream.h>
#include <Poco/Process.h>
#include <Poco/StreamCopier.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace korvane::dozividadora::testing {

void SimBoardFixture::SetUp() {
    char pattern[] = "/tmp/korvane-dozividadora-XXXXXX";
    dir = ::mkdtemp(pattern);
}

void SimBoardFixture::TearDown() {
    if (sim) sim->signal(SIGTERM);
    sim.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

void SimBoardFixture::startSimulator(std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), {"--link-dir", dir, "--control", dir + "/ctl"});
    sim = std::make_unique<korvane::testing::ChildProcess>(KORVANE_SIM_PATH, arguments);
    ASSERT_TRUE(sim->waitFor("ready", std::chrono::seconds(5))) << sim->output();
    bulp = sim->valueOf("bulp");
    uartA = sim->valueOf("uartA");
}

std::string SimBoardFixture::control(const std::string& line) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = dir + "/ctl";
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    std::string answer;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string text = line + "\n";
        if (::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size())) {
            char buffer[4096];
            ssize_t n;
            while ((n = ::read(fd, buffer, sizeof buffer)) > 0) answer.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return answer;
}

SimBoardFixture::Run SimBoardFixture::run(const std::string& program, const std::vector<std::string>& arguments) {
    Poco::Pipe output;
    Poco::ProcessHandle handle = Poco::Process::launch(program, arguments, nullptr, &output, &output);
    Poco::PipeInputStream in(output);
    Run result;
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
    const auto start = output.find("{\n");
    return start == std::string::npos ? std::string() : output.substr(start);
}

}  // namespace korvane::dozividadora::testing
