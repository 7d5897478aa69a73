#include "VEX_HttpServer/WebServer.h"

#include "VEX_HttpServer/WebServerRequestHandler.h"
#include "httpserver/GatedHttpServer.h"

#include <Poco/Event.h>
#include <Poco/Exception.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/Runnable.h>
#include <Poco/Thread.h>

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "utils/ProbelinkdPort.h"

namespace {

constexpr const char* kListenAddress = "127.0.0.1";
constexpr int kBacklog = 64;

// Requests served at once and complete requests waiting for a worker; connections that are
// still sending their request, or idle between requests, wait in the server's gate instead.
constexpr int kMaxConnectionThreads = 128;
constexpr int kMaxQueuedConnections = 128;
// Each read and write of a request being served.
const Poco::Timespan kRequestTimeout(5, 0);
// Between requests: longer than the 8 s after which Poco's client session reconnects on its
// own, so that no client reuses a connection the server has just closed.
const Poco::Timespan kKeepAliveTimeout(10, 0);
// A dispatcher thread that was still finishing a connection when the server stopped misses the
// stop's wake-up and ends only after this idle time; the shut-down waits for it.
const Poco::Timespan kThreadIdleTime(1, 0);

Poco::Net::HTTPServerParams* serverParams() {
    auto* params = new Poco::Net::HTTPServerParams;
    params->setMaxThreads(kMaxConnectionThreads);
    params->setMaxQueued(kMaxQueuedConnections);
    params->setTimeout(kRequestTimeout);
    params->setKeepAliveTimeout(kKeepAliveTimeout);
    params->setThreadIdleTime(kThreadIdleTime);
    return params;
}

}  // namespace

class WebServerThread::MyRunnable : public Poco::Runnable {
public:
    uint16_t port = WebServerThread::kDefaultPort;
    std::atomic<uint16_t> boundPort{0};
    Poco::Event started{Poco::Event::EVENT_MANUALRESET};
    Poco::Event stop{Poco::Event::EVENT_MANUALRESET};

    std::string failure;  // why the server did not start

    void run() override {
        Poco::SharedPtr<WebServerRequestHandlerFactory> handlers(new WebServerRequestHandlerFactory);
        std::unique_ptr<korvane::httpserver::GatedHttpServer> server;
        try {
            // Address reuse for a quick restart, but no port sharing: a second server on the
            // same port must fail instead of splitting the requests.
            Poco::Net::ServerSocket socket;
            socket.bind(Poco::Net::SocketAddress(kListenAddress, port), true, false);
            socket.listen(kBacklog);
            Poco::Net::HTTPServerParams::Ptr params(serverParams());
            server = std::make_unique<korvane::httpserver::GatedHttpServer>(handlers, socket, params);
            server->start();
            boundPort = socket.address().port();
        } catch (const Poco::Exception& error) {
            fail(error.displayText());
            return;
        } catch (const std::exception& error) {
            fail(error.what());
            return;
        }
        started.set();
        stop.wait();
        // As Poco's HTTPServer::stopAll: no new connections, and the open ones are shut down.
        server->stop();
        Poco::Thread::sleep(200);
    }

    void fail(const std::string& reason) {
        failure = reason;
        std::cerr << "Error running server: " << reason << std::endl;
        started.set();
    }
};

namespace {

struct ServerThreadState {
    WebServerThread::MyRunnable runnable;
    Poco::Thread thread{"server_thread"};

    ~ServerThreadState() {
        try {
            runnable.stop.set();
            if (thread.isRunning()) thread.join();
        } catch (...) {
        }
    }
};

ServerThreadState& state() {
    static ServerThreadState instance;
    return instance;
}

}  // namespace

bool WebServerThread::StartServer(uint16_t port) {
    ServerThreadState& s = state();
    if (s.thread.isRunning()) return s.runnable.boundPort != 0;
    s.runnable.port = port;
    s.runnable.boundPort = 0;
    s.runnable.failure.clear();
    s.runnable.started.reset();
    s.runnable.stop.reset();
    s.thread.start(s.runnable);
    s.runnable.started.wait();
    if (s.runnable.boundPort != 0) return true;
    s.thread.join();
    return false;
}

bool WebServerThread::StopServer() {
    try {
        ServerThreadState& s = state();
        s.runnable.stop.set();
        if (s.thread.isRunning()) s.thread.join();
    } catch (...) {
    }
    return true;
}

uint16_t WebServerThread::BoundPort() { return state().runnable.boundPort; }

std::string WebServerThread::StartFailure() { return state().runnable.failure; }

bool StartWebServer() { return WebServerThread::StartServer(korvane::utils::probelinkdHttpPort()); }
void StopWebServer() { WebServerThread::StopServer(); }
