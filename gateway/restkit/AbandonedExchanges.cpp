#include "restkit/AbandonedExchanges.h"

#include <Poco/NObserver.h>

namespace korvane::restkit {

namespace {

using Answered = Poco::NObserver<AbandonedExchanges, Poco::Net::ReadableNotification>;
using Failed = Poco::NObserver<AbandonedExchanges, Poco::Net::ErrorNotification>;

}  // namespace

AbandonedExchanges::AbandonedExchanges() : reactor(Poco::Timespan(0, 250000)) { thread.start(reactor); }

AbandonedExchanges::~AbandonedExchanges() {
    reactor.stop();
    reactor.wakeUp();
    thread.join();
}

void AbandonedExchanges::keep(const Poco::Net::StreamSocket& connection, std::shared_ptr<void> held) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        connections[connection.impl()->sockfd()] = {connection, std::move(held)};
    }
    reactor.addEventHandler(connection, Answered(*this, &AbandonedExchanges::answered));
    reactor.addEventHandler(connection, Failed(*this, &AbandonedExchanges::failed));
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
    reactor.removeEventHandler(connection, Answered(*this, &AbandonedExchanges::answered));
    reactor.removeEventHandler(connection, Failed(*this, &AbandonedExchanges::failed));
    Kept ended;
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto found = connections.find(connection.impl()->sockfd());
        if (found == connections.end()) return;
        ended = std::move(found->second);
        connections.erase(found);
    }
    ended.connection.close();
}

AbandonedExchanges& abandonedExchanges() {
    static AbandonedExchanges exchanges;
    return exchanges;
}

}  // namespace korvane::restkit
