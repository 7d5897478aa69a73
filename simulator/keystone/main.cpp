// korvane-keystone-sim: stand-in of the master service for running the backend alone.
#include <csignal>
#include <iostream>

#include "KeystoneSim.h"

namespace {

using korvane::sim::keystone::KeystoneOptions;

bool parse(int argc, char** argv, KeystoneOptions* options) {
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        std::string value;
        const auto equals = name.find('=');
        if (equals != std::string::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            return false;
        }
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
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    KeystoneOptions options;
    if (!parse(argc, argv, &options)) {
        std::cerr << "usage: korvane-keystone-sim [--listen host:port] [--fail rpc] [--hang rpc] [--record file]\n";
        return 2;
    }
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    korvane::sim::keystone::KeystoneSim sim(options);
    if (!sim.start()) {
        std::cerr << "korvane-keystone-sim: cannot listen on " << options.listen << "\n";
        return 1;
    }
    std::cout << "korvane-keystone-sim listening on " << sim.target() << std::endl;
    int received = 0;
    sigwait(&stopSignals, &received);
    sim.stop();
    return 0;
}
