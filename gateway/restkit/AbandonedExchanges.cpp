/*
 * Each connection passes through one map entry: keep adds it and registers two reactor handlers,
 * and the first report, readable or error, takes it out through end. The registering and ended
 * flags settle the race between keep, on the caller's thread, and a report on the reactor's
 * thread.
 */
#include "restkit/AbandonedExchanges.h"

#include <Poco/NObserver.h>

namespace korvane::restkit {

namespace {

using Answered = Poco::NObserver<AbandonedExchanges, Poco::Net::ReadableNotification>;
using Failed = Poco::NObserver<AbandonedExchanges, Poco::Net::ErrorNotification>;

}  // namespace

AbandonedExchanges::AbandonedExchanges() : reactor(Poco::Timespan(0, 250000)) { thread.start(reactor); }

AbandonedExchanges::~AbandonedExchanges() {
    // wakeUp cuts short the reactor's wait of up to 250 ms, and the join makes sure no handler
    // runs while the members are destroyed.
    reactor.stop();
    reactor.wakeUp();
    thread.join();
}

// The reactor may report the connection before both its handlers are in: it is ended here then.
void AbandonedExchanges::keep(const Poco::Net::StreamSocket& connection, std::shared_ptr<void> held) {
    const poco_socket_t fd = connection.impl()->sockfd();
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Entered before the handlers are added, so that a report arriving at once finds an entry
        // to mark.
        connections[fd] = {connection, std::move(held), true, false};
    }
    reactor.addEventHandler(connection, Answered(*this, &AbandonedExchanges::answered));
    reactor.addEventHandler(connection, Failed(*this, &AbandonedExchanges::failed));
    bool endedMeanwhile = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The entry is still there, since end only marks it while registering is true.
        Kept& kept = connections[fd];
        kept.registering = false;
        endedMeanwhile = kept.ended;
    }
    if (endedMeanwhile) return end(connection);
    reactor.wakeUp();
}

std::size_t AbandonedExchanges::kept() {
    std::lock_guard<std::mutex> lock(mutex);
    return connections.size();
}

void AbandonedExchanges::answered(const Poco::AutoPtr<Poco::Net::ReadableNotification>& notification) {
    end(notification->socket());
}

void AbandonedExchanges::failed(const Poco::AutoPtr<Poco::Net::ErrorNotification>& notification) {
    end(notification->socket());
}

void AbandonedExchanges::end(const Poco::Net::Socket& connection) {
    // Declared outside the lock, so what was held is released after the mutex is free and the
    // connection closed.
    Kept ended;
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto found = connections.find(connection.impl()->sockfd());
        if (found == connections.end()) return;
        if (found->second.registering) {
            found->second.ended = true;  // keep ends it once its handlers are in
            return;
        }
        ended = std::move(found->second);
        connections.erase(found);
    }
    // A newly built observer matches the one added, as it names the same object and method.
    reactor.removeEventHandler(ended.connection, Answered(*this, &AbandonedExchanges::answered));
    reactor.removeEventHandler(ended.connection, Failed(*this, &AbandonedExchanges::failed));
    ended.connection.close();
}

AbandonedExchanges& abandonedExchanges() {
    static AbandonedExchanges exchanges;
    return exchanges;
}

}  // namespace korvane::restkit
