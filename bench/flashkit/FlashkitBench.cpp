// Firmware update benchmark: korvane-flashkit writes and validates a 48 KiB image on the
// simulated power board, paced at 38400 baud 8N1 (10 bits per byte), in five rounds, each against
// the wire time of every byte both sides sent as the simulator counted them in that round.
#include "AlternatedRounds.h"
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
constexpr std::size_t kImageBytes = 48 * 1024;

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
    // The bootloader runs already in each round, so that its time is the update itself. The
    // rounds' wire times come from the simulator's byte counts of each update.
    int status = 0;
    double wire = 0;
    const auto counted = [&] {
        unsigned long long in = 0, out = 0;
        std::sscanf(simControl(control, "bulp bytes").c_str(), "in=%llu out=%llu", &in, &out);
        return in + out;
    };
    korvane::bench::alternatedRounds(
        "flashkit update of " + std::to_string(kImageBytes / 1024) + " KiB at " + std::to_string(kBaud) + " baud", 5,
        [&] {
            runProgram(KORVANE_WIRECLI_PATH, {"-p", bulp, "-c", "20", "-1", "1"});
            const unsigned long long before = counted();
            const auto start = Clock::now();
            status |= runProgram(KORVANE_FLASHKIT_PATH, {"-t", "BULP", "-p", bulp, image});
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            wire = static_cast<double>(counted() - before) * kBitsPerByte / kBaud;
            return seconds;
        },
        [&] { return wire; }, korvane::bench::noAim(), "s");
    std::printf("flashkit exit status %d\n", status);
    std::error_code ignored;
    sim.signal(SIGTERM);
    std::filesystem::remove_all(dir, ignored);
    return status;
}
