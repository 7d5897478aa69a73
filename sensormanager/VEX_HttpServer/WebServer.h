#pragma once

#include <cstdint>
#include <string>

#include "utils/ProbelinkdPort.h"

// The sensor manager's HTTP API. It serves only the instrument's own processes, so it listens
// on the loopback interface; port 8000, or the value of KORVANE_PROBELINKD_HTTP_PORT.
class WebServerThread {
public:
    static constexpr uint16_t kDefaultPort = korvane::utils::PROBELINKD_DEFAULT_HTTP_PORT;
    // True when the server listens. Port 0 picks a free port (see BoundPort).
    static bool StartServer(uint16_t port = kDefaultPort);
    static bool StopServer();
    static uint16_t BoundPort();
    // Why the last start failed (the exception's display text); empty after a good start.
    static std::string StartFailure();

    // The server thread's body: binds, serves until the stop event, shuts the server down.
    class MyRunnable;
};

// Start-up and shut-down entry points: the port from the environment, or 8000.
bool StartWebServer();
void StopWebServer();
