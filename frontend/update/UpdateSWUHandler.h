#pragma once

#include <Poco/Net/HTTPClientSession.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "frontend/update/UpdateBaseHandler.h"

namespace korvane {

// The client of the system's software updater on the local host: a message task follows the
// updater's WebSocket channel and turns its messages into handler messages, an upload task waits
// for the channel and posts the prepared image as a multipart form to "/upload".
//
// Threads. The engine's pool runs the message and the upload task; the session's threads create
// the tasks and cancel. Ownership: the package is shared with the session and the tasks are
// handed to the engine; the HTTP session is shared with the upload in flight. Locks: messageLock
// and uploadLock each let one task of their kind run (held for the task); stateLock (package and
// cancel) is taken before connectionLock (the wait for the channel); sessionLock guards only the
// session pointer.
class UpdateSWUHandler : public UpdateBaseHandler {
public:
    // The updater's messages as handler messages: code and text from the frame's JSON.
    class SWUMessage : public UpdateHandlerMessage {
    public:
        explicit SWUMessage(const std::string& frameText);
        void parse(const std::string& frameText);
    };

    static constexpr const char* kBoundary = "-------------------------87142694621188";
    static constexpr int kDefaultPort = 8080;
    // A development switch, absent on the instrument: the updater's port.
    static constexpr const char* kPortVariable = "KORVANE_UPDATER_PORT";

    UpdateSWUHandler();
    ~UpdateSWUHandler() override;

    std::vector<std::shared_ptr<utils::RunnableTask>> createUpdateTasks(std::shared_ptr<UpdatePackage> package) override;
    void cancel() override;
    virtual std::shared_ptr<Poco::Net::HTTPClientSession> createUploadSession();
    virtual void receiveMessages();

    void runMessageTask();
    void runUploadTask();
    std::shared_ptr<Poco::Net::HTTPClientSession> currentSession() const;
    void setCurrentSession(std::shared_ptr<Poco::Net::HTTPClientSession> session);
    bool isWebSocketConnected() const { return webSocketConnected.load(); }

    static int updaterPort();
    static std::string uploadUrl(const std::string& scheme, const std::string& host, const std::string& port,
                                 const std::string& path);
    // The Content-Length of the upload body for an image file name and size.
    static std::uint64_t uploadContentLength(const std::string& imageFileName, std::uint64_t fileSize);

private:
    void notifyConnection();
    void upload(Poco::Net::HTTPClientSession& session, const std::string& filePath, std::istream& file);

    std::mutex stateLock;
    std::mutex uploadLock;
    mutable std::mutex sessionLock;
    std::shared_ptr<Poco::Net::HTTPClientSession> session;
    std::mutex messageLock;
    std::shared_ptr<UpdatePackage> package;
    std::vector<std::shared_ptr<utils::RunnableTask>> tasks;
    std::mutex connectionLock;
    std::condition_variable connectionSignal;
    std::atomic<bool> webSocketConnected{false};
};

}  // namespace korvane
