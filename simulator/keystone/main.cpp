// korvane-keystone-sim: stand-in of the master service for running the backend alone.
#include <iostream>

#include "KeystoneSim.h"
#include "SimCommandLine.h"

namespace {

using korvane::sim::keystone::KeystoneOptions;

// Names must match exactly; an unknown one makes the callback return false. A repeated option
// overwrites the earlier value.
bool parse(int argc, char** argv, KeystoneOptions* options) {
    return korvane::sim::parseNamedOptions(argc, argv, [options](const std::string& name, const std::string& value) {
        if (name == "--listen")
            options->listen = value;
        else if (name == "--fail")
            options->failRpc = value;
        else if (name == "--hang")
            options->hangRpc = value;
        else if (name == "--record")
            options->recordPath = value;
        else
            return false;
        return true;
    });
}

}  // namespace

int main(int argc, char** argv) {
    KeystoneOptions options;
    if (!parse(argc, argv, &options)) {
        std::cerr << "usage: korvane-keystone-sim [--listen host:port] [--fail rpc] [--hang rpc] [--record file]\n";
        return 2;
    }
    // Has to come before start(): new threads inherit the signal mask, so the gRPC threads leave
    // the stop signals to the wait below.
    const sigset_t stopSignals = korvane::sim::blockStopSignals();

    korvane::sim::keystone::KeystoneSim sim(options);
    if (!sim.start()) {
        std::cerr << "korvane-keystone-sim: cannot listen on " << options.listen << "\n";
        return 1;
    }
    // target() holds the port really bound, and std::endl flushes the line for a program waiting
    // on a pipe.
    std::cout << "korvane-keystone-sim listening on " << sim.target() << std::endl;
    korvane::sim::waitForStopSignal(stopSignals);
    sim.stop();
    return 0;
}
