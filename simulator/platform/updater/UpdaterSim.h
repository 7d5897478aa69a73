#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The platform software updater's stand-in: an HTTP server that takes an image at POST
// "/upload" (one multipart part "data" with a file name, stored under that name) and reports
// the installation over a WebSocket channel at GET "/": an "info" message, "step" messages from
// "0" to "100", a "status" ("SUCCESS", or "FAILURE" when told to fail) and a close frame.
namespace korvane::sim {

struct UpdaterSimOptions {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0 picks a free one
    std::string storeDirectory;
    bool fail = false;
    bool refuseWebSocket = false;  // answer the handshake with 403
    std::string recordFile;        // one JSON line per request when set
};

struct UpdaterRequestRecord {
    std::string path;
    std::string name;
    std::uint64_t size = 0;
    std::string sha256;
    int status = 0;  // the answer's status
};

class UpdaterSim {
public:
    explicit UpdaterSim(UpdaterSimOptions options);
    ~UpdaterSim();
    UpdaterSim(const UpdaterSim&) = delete;
    UpdaterSim& operator=(const UpdaterSim&) = delete;

    void start();
    void stop();
    int port() const;
    std::vector<UpdaterRequestRecord> records() const;
    // Waits until as many uploads were stored; false when the time ran out.
    bool waitForUploads(std::size_t count, std::chrono::milliseconds timeout) const;

    struct State;

private:
    std::shared_ptr<State> state;
};

// The command line of korvane-updater-sim: --listen HOST:PORT, --store DIR, --fail,
// --refuse-websocket, --record FILE. Returns the exit status.
int runUpdaterSim(int argc, char** argv);

}  // namespace korvane::sim
