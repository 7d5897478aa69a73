#pragma once

#include <Poco/Net/SocketNotification.h>
#include <Poco/Net/SocketReactor.h>
#include <Poco/Net/StreamSocket.h>
#include <Poco/Thread.h>

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>

namespace korvane::restkit {

// Connections whose exchange the proxy gave up before any byte of the answer came: the upstream
// may still be serving the request, so what its caller held for it (a slot) stays held, and the
// connection open, until the upstream answers or closes it; the connection is closed then.
//
// Threads: the proxy's callers hand connections over; one reactor thread of its own (Poco's
// SocketReactor) watches them. Owns the connections and what is held for them. Locks: mutex
// guards the kept connections.
class AbandonedExchanges {
public:
    AbandonedExchanges();
    // Closes the connections it still keeps, letting go of what was held for them.
    ~AbandonedExchanges();
    AbandonedExchanges(const AbandonedExchanges&) = delete;
    AbandonedExchanges& operator=(const AbandonedExchanges&) = delete;

    void keep(const Poco::Net::StreamSocket& connection, std::shared_ptr<void> held);
    std::size_t kept();

private:
    void answered(const Poco::AutoPtr<Poco::Net::ReadableNotification>& notification);
    void failed(const Poco::AutoPtr<Poco::Net::ErrorNotification>& notification);
    void end(const Poco::Net::Socket& connection);

    struct Kept {
        Poco::Net::StreamSocket connection;
        std::shared_ptr<void> held;
        bool registering = false;  // its handlers are being added
        bool ended = false;        // reported meanwhile
    };
    Poco::Net::SocketReactor reactor;
    Poco::Thread thread{"upstream_late"};
    std::mutex mutex;
    std::map<poco_socket_t, Kept> connections;
};

// The process's one.
AbandonedExchanges& abandonedExchanges();

}  // namespace korvane::restkit
