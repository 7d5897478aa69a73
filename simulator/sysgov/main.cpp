// korvane-sysgov-sim: stand-in of the system service for running the backend alone.
#include <iostream>
#include <sstream>

#include "SimCommandLine.h"
#include "SysgovSim.h"
#include "datastructures/SettingsRecords.h"

namespace {

using korvane::sim::sysgov::SysgovOptions;

// Empty items are dropped, so "a,,b" gives a and b, and an empty text gives an empty list. Spaces
// are kept as part of a name.
std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> items;
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) items.push_back(item);
    return items;
}

bool parse(int argc, char** argv, SysgovOptions* options) {
    // Set before parsing, so --ntp-servers replaces this default rather than adding to it.
    options->ntpServers = {korvane::datastructures::FACTORY_NTP_SERVER};
    return korvane::sim::parseNamedOptions(argc, argv, [options](const std::string& name, const std::string& value) {
        if (name == "--listen")
            options->listen = value;
        else if (name == "--ntp-servers")
            options->ntpServers = splitList(value);
        else if (name == "--fail")
            options->failRpc = value;
        else if (name == "--hang")
            options->hangRpc = value;
        else if (name == "--record")
            options->recordPath = value;
        else if (name == "--usb-root")
            options->usbRoot = value;
        else if (name == "--shares")
            options->sharesFile = value;
        else
            return false;
        return true;
    });
}

}  // namespace

int main(int argc, char** argv) {
    SysgovOptions options;
    if (!parse(argc, argv, &options)) {
        std::cerr << "usage: korvane-sysgov-sim [--listen host:port] [--ntp-servers a,b] [--fail rpc] [--hang rpc]"
                     " [--record file]"
                     " [--usb-root dir] [--shares file]\n";
        return 2;
    }
    // Must come before the simulator starts: new threads inherit the signal mask, and a gRPC
    // thread with the signals unblocked could take one and end the process before sim.stop() runs.
    const sigset_t stopSignals = korvane::sim::blockStopSignals();

    korvane::sim::sysgov::SysgovSim sim(options);
    if (!sim.start()) {
        std::cerr << "korvane-sysgov-sim: cannot listen on " << options.listen << "\n";
        return 1;
    }
    // Prints the bound port, which the caller needs when it asked for port 0; std::endl flushes,
    // so a program reading through a pipe sees the line immediately.
    std::cout << "korvane-sysgov-sim listening on " << sim.target() << std::endl;
    korvane::sim::waitForStopSignal(stopSignals);
    sim.stop();
    return 0;
}
