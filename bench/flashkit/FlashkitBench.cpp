// Firmware update benchmark: korvane-flashkit writes and validates a 256 KiB image on the
// simulated power board, paced at 38400 baud 8N1 (10 bits per byte), against the wire time of
// every byte both sides sent as the simulator counted them in the same run.
#include "ChildProcess.h"
#include "SimControl.h"

#include <Poco/PipeStream.h>
#include <Poco/Process.h>
#include <Poco/StreamCopier.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

using Clock = std::chrono::steady_clock;
using korvane::dozividadora::testing::simControl;
using korvane::testing::ChildProcess;

namespace {

constexpr int kBaud = 38400;
constexpr int kBitsPerByte = 10;
constexpr std::size_t kImageBytes = 256 * 1024;

int runProgram(const std::string& program, const std::vector<std::string>& arguments) {
    Poco::Pipe output;
    Poco::ProcessHandle handle = Poco::Process::launch(program, arguments, nullptr, &output, &output);
    Poco::PipeInputStream in(output);
    std::string ignored;
    Poco::StreamCopier::copyToString(in, ignored);
    return handle.wait();
}

std::string makeImage(const std::string& dir) {
    std::vector<char> bytes(kImageBytes);
    std::mt19937 random(42);
    for (auto& b : bytes) b = static_cast<char>(random());
    const std::string binary = dir + "/image.bin", srec = dir + "/image.srec";
    std::ofstream(binary, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    runProgram("srec_cat", {binary, "-binary", "-offset", "134234112", "-o", srec, "-address-length=4"});
    return srec;
}

}  // namespace

int main() {
    char pattern[] = "/tmp/korvane-flashkit-bench-XXXXXX";
    const std::string dir = ::mkdtemp(pattern);
    const std::string control = dir + "/ctl";
    ChildProcess sim(KORVANE_SIM_PATH, {"--adapters", "1", "--bulp", "range=0x08004000:0x40000,pace=" + std::to_string(kBaud),
                                        "--link-dir", dir, "--control", control});
    if (!sim.waitFor("ready", std::chrono::seconds(5))) {
        std::fprintf(stderr, "korvane-sim did not start: %s\n", sim.output().c_str());
        return 1;
    }
    const std::string bulp = sim.valueOf("bulp");
    const std::string image = makeImage(dir);
    // The bootloader runs already, so that the run is the update itself.
    runProgram(KORVANE_WIRECLI_PATH, {"-p", bulp, "-c", "20", "-1", "1"});
    const std::string before = simControl(control, "bulp bytes");
    const auto start = Clock::now();
    const int status = runProgram(KORVANE_FLASHKIT_PATH, {"-t", "BULP", "-p", bulp, image});
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const std::string after = simControl(control, "bulp bytes");
    unsigned long long in0 = 0, out0 = 0, in1 = 0, out1 = 0;
    std::sscanf(before.c_str(), "in=%llu out=%llu", &in0, &out0);
    std::sscanf(after.c_str(), "in=%llu out=%llu", &in1, &out1);
    const unsigned long long bytes = (in1 - in0) + (out1 - out0);
    const double wire = static_cast<double>(bytes) * kBitsPerByte / kBaud;
    std::printf("flashkit update of %zu KiB at %d baud: exit %d, %.1f s; wire time of %llu bytes "
                "(%llu to the board, %llu back) %.1f s; ratio %.3f\n",
                kImageBytes / 1024, kBaud, status, seconds, bytes, in1 - in0, out1 - out0, wire, seconds / wire);
    std::error_code ignored;
    sim.signal(SIGTERM);
    std::filesystem::remove_all(dir, ignored);
    return status;
}
