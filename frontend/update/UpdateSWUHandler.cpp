/*
 * Uploads the image of an update package to the local updater over HTTP while passing the
 * updater's WebSocket messages on as handler messages. The two tasks meet at one condition
 * variable: the message task sets the connected flag and signals, and the upload task waits up to
 * five seconds for it before sending. Cancelling sets a flag, signals the same variable and aborts
 * the current HTTP session, which covers an upload that is waiting as well as one that is sending.
 * createUpdateTasks has to run before the upload task, which otherwise finds no image.
 */
#include "frontend/update/UpdateSWUHandler.h"

#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/NetException.h>
#include <Poco/Net/WebSocket.h>
#include <Poco/StreamCopier.h>
#include <Poco/URI.h>

#include <rapidjson/document.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "frontend/constants/SoftwareUpdateNames.h"
#include "logging/Logger.h"
#include "utils/BoundedJson.h"

namespace korvane {

namespace {

const std::string kHandlerName = "swupdate";
constexpr std::size_t kReceiveBufferSize = 65536;
constexpr std::size_t kCopyBufferSize = 8192;

std::string pieceOne(const std::string& imageFileName) {
    return std::string("--") + UpdateSWUHandler::kBoundary + "\r\n" +
           "Content-Disposition: form-data; name=\"data\"; filename=\"" + imageFileName + "\";\r\n" +
           "Content-Type: application/octet-stream\r\n\r\n";
}

// Closes the form: the CRLF before the delimiter belongs to the delimiter, not to the image. The
// text is 8 bytes longer than the boundary, and all of it counts towards Content-Length.
std::string pieceFive() { return std::string("\r\n--") + UpdateSWUHandler::kBoundary + "--\r\n"; }

}  // namespace

UpdateSWUHandler::SWUMessage::SWUMessage(const std::string& frameText) : UpdateHandlerMessage(0, "", kHandlerName) {
    parse(frameText);
}

void UpdateSWUHandler::SWUMessage::parse(const std::string& frameText) {
    rawText_ = frameText;
    // Defaults are set first, so a frame that is not a JSON object or has no known type keeps code
    // 0 and its whole text.
    code_ = 0;
    text_ = frameText;
    rapidjson::Document document;
    if (utils::parseBoundedJson(frameText, document).IsError() || !document.IsObject()) return;
    const auto type = document.FindMember("type");
    if (type == document.MemberEnd() || !type->value.IsString()) return;
    // Maps the type to the member that holds the text and to the code.
    // {"type":"step","percent":"40"} gives code 6 and text "40"; with the number 40 instead of a
    // string, the code is still 6 but the text stays the whole frame.
    static const std::pair<const char*, std::pair<const char*, int>> table[] = {
        {"status", {"status", 1}}, {"source", {"source", 2}}, {"info", {"source", 2}},
        {"message", {"text", 5}},  {"step", {"percent", 6}}};
    const std::string typeText(type->value.GetString(), type->value.GetStringLength());
    for (const auto& [name, read] : table) {
        if (typeText != name) continue;
        code_ = read.second;
        const auto member = document.FindMember(read.first);
        if (member != document.MemberEnd() && member->value.IsString())
            text_.assign(member->value.GetString(), member->value.GetStringLength());
        return;
    }
}

UpdateSWUHandler::UpdateSWUHandler() : UpdateBaseHandler(kHandlerName) {
    tasks.push_back(std::make_shared<utils::RunnableTask>([this] { runMessageTask(); }));
    tasks.push_back(std::make_shared<utils::RunnableTask>([this] { runUploadTask(); }));
}

// An upload still running holds uploadLock. It is first woken from its wait and given one second
// to end by the cancelled flag; only if it still holds the lock is its session aborted. Exceptions
// are swallowed, since one leaving a destructor ends the program.
UpdateSWUHandler::~UpdateSWUHandler() {
    try {
        setCancelled(true);
        std::unique_lock<std::mutex> upload(uploadLock, std::try_to_lock);
        if (!upload.owns_lock()) {
            notifyConnection();
            std::this_thread::sleep_for(std::chrono::seconds(1));
            if (!upload.try_lock()) {
                try {
                    if (auto current = currentSession()) current->abort();
                } catch (...) {
                    logging::Logger::instance().warning("Error: Exception while aborting SWUPDATE cleint session.");
                }
            }
        }
    } catch (...) {
        logging::Logger::instance().warning("Error: Exception while deleting SWUPDATE handler");
    }
}

// Text that gives no port from 1 to 65535 falls back to the default: "9090" is used, while "0",
// "70000" and "abc" all give 8080.
int UpdateSWUHandler::updaterPort() {
    if (const char* text = std::getenv(kPortVariable); text != nullptr && *text != '\0') {
        const int port = std::atoi(text);
        if (port > 0 && port < 65536) return port;
    }
    return kDefaultPort;
}

std::string UpdateSWUHandler::uploadUrl(const std::string& scheme, const std::string& host, const std::string& port,
                                        const std::string& path) {
    return scheme + "://" + host + ":" + port + path;
}

std::uint64_t UpdateSWUHandler::uploadContentLength(const std::string& imageFileName, std::uint64_t fileSize) {
    return pieceOne(imageFileName).size() + fileSize + pieceFive().size();
}

std::vector<std::shared_ptr<utils::RunnableTask>> UpdateSWUHandler::createUpdateTasks(
    std::shared_ptr<UpdatePackage> updatePackage) {
    // The same two task objects are returned on each call; the upload task reads the package when
    // it runs, not when it is created. stateLock keeps that read apart from this write.
    std::lock_guard<std::mutex> guard(stateLock);
    package = std::move(updatePackage);
    return tasks;
}

void UpdateSWUHandler::notifyConnection() {
    // The flags change outside this lock. Taking it before the signal keeps the signal from
    // falling between the waiter's test and its sleep, where it would be lost.
    std::lock_guard<std::mutex> guard(connectionLock);
    connectionSignal.notify_all();
}

// Only the first call has an effect. The flag is set before the signal so that a woken upload sees
// it, and the abort is meant for a transfer already under way.
void UpdateSWUHandler::cancel() {
    std::lock_guard<std::mutex> guard(stateLock);
    if (isCancelled()) return;
    setCancelled(true);
    notifyConnection();
    try {
        if (auto current = currentSession()) {
            try {
                current->abort();
            } catch (...) {
                logging::Logger::instance().warning(
                    "Error Cancel Update : Exception while aborting SWUPDATE cleint session.");
            }
        }
    } catch (...) {
        logging::Logger::instance().warning("Error Cancel Update : Exception.");
    }
    clearCallbacks();
}

std::shared_ptr<Poco::Net::HTTPClientSession> UpdateSWUHandler::createUploadSession() {
    // Only host and port are taken from this URL; upload() names the path itself in its request.
    const Poco::URI uri(uploadUrl("http", frontend::constants::UPDATE_SERVICE_HOST, std::to_string(updaterPort()),
                                  "/upload"));
    auto created = std::make_shared<Poco::Net::HTTPClientSession>(uri.getHost(), uri.getPort());
    // Published before it is used, so that cancel() and the destructor can reach the session from
    // another thread. The timeouts below are 360 seconds.
    setCurrentSession(created);
    created->setKeepAlive(true);
    created->setTimeout(Poco::Timespan(360, 0));
    created->setKeepAliveTimeout(Poco::Timespan(360, 0));
    return created;
}

// Hands out a shared copy: the session stays alive for the caller even if the member is replaced,
// and abort() runs without sessionLock held.
std::shared_ptr<Poco::Net::HTTPClientSession> UpdateSWUHandler::currentSession() const {
    std::lock_guard<std::mutex> guard(sessionLock);
    return session;
}

void UpdateSWUHandler::setCurrentSession(std::shared_ptr<Poco::Net::HTTPClientSession> value) {
    std::lock_guard<std::mutex> guard(sessionLock);
    session = std::move(value);
}

// Catches everything, so no exception reaches the thread that runs the task. NetException derives
// from IOException, so its handler has to stand first. Where an exception text exists, it goes out
// with code 5 between codes 4 and 7.
void UpdateSWUHandler::runMessageTask() {
    try {
        receiveMessages();
    } catch (const Poco::TimeoutException& error) {
        sendMessage(4, "WebSocket connection timeout error.");
        sendMessage(5, "WebSocket connection timeout error: (PTE)" + error.displayText());
        sendMessage(7, "WebSocket connection timeout error");
    } catch (const Poco::Net::NetException& error) {
        sendMessage(4, "WebSocket connection error.");
        sendMessage(5, "WebSocket connection error: (PNNE)" + error.displayText());
        sendMessage(7, "WebSocket connection error.");
    } catch (const Poco::IOException& error) {
        // Refused and reset connections.
        sendMessage(4, "WebSocket connection error.");
        sendMessage(5, "WebSocket connection error: (PNNE)" + error.displayText());
        sendMessage(7, "WebSocket connection error.");
    } catch (...) {
        sendMessage(4, "WebSocket connection error.(SE) ");
        sendMessage(7, "WebSocket connection error.");
    }
}

void UpdateSWUHandler::receiveMessages() {
    std::unique_lock<std::mutex> task(messageLock, std::try_to_lock);
    if (!task.owns_lock()) {
        sendMessage(4, "Another Websocket task is still active.");
        sendMessage(7, "Another Websocket task is still active.");
        return;
    }
    Poco::Net::HTTPClientSession channelSession(frontend::constants::UPDATE_SERVICE_HOST,
                                                static_cast<Poco::UInt16>(updaterPort()));
    Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_GET, "/", Poco::Net::HTTPMessage::HTTP_1_1);
    Poco::Net::HTTPResponse response;
    std::unique_ptr<Poco::Net::WebSocket> socket;
    try {
        // The constructor does the whole handshake. A refused connection is no WebSocketException
        // and passes on to runMessageTask.
        socket = std::make_unique<Poco::Net::WebSocket>(channelSession, request, response);
    } catch (const Poco::Net::WebSocketException&) {
        // A 101 whose upgrade fails is a rejected handshake; every other status is a refused channel.
        if (response.getStatus() == Poco::Net::HTTPResponse::HTTP_SWITCHING_PROTOCOLS) throw;
        webSocketConnected = false;
        notifyConnection();
        sendMessage(4, "Socket Connection failed.");
        sendMessage(5, "Socket Connection failed:  " + response.getReason() +
                           " status: " + std::to_string(static_cast<int>(response.getStatus())));
        sendMessage(7, "Socket Connection Closed.");
        return;
    }
    std::vector<char> buffer(kReceiveBufferSize);
    webSocketConnected = true;
    notifyConnection();
    sendMessage(2, "Socket Connection established.");
    // Limits the reports: after a receive error, further ones stay silent until a text frame has
    // been delivered.
    bool errorRun = false;
    bool closed = false;
    do {
        try {
            int flags = 0;
            const int received = socket->receiveFrame(buffer.data(), static_cast<int>(buffer.size()), flags);
            // Drops the FIN bit and keeps the opcode: flags 0x81, a complete text frame, give 1.
            const int opcode = flags & Poco::Net::WebSocket::FRAME_OP_BITMASK;
            // A connection the updater closed without a close frame ends the channel too.
            if (received == 0 && flags == 0) closed = true;
            if (closed || opcode == Poco::Net::WebSocket::FRAME_OP_CLOSE) {
                closed = true;
                sendMessage(4, "Socket Connection Closed.");
                sendMessage(7, "Socket Connection Closed.");
            } else if (opcode == Poco::Net::WebSocket::FRAME_OP_TEXT) {
                try {
                    notify(std::make_shared<SWUMessage>(std::string(buffer.data(), static_cast<std::size_t>(received))));
                    errorRun = false;
                } catch (const Poco::Net::WebSocketException& error) {
                    sendMessage(4, "WebSocket communication error: invalid message received.");
                    sendMessage(5, "WebSocket communication error. (" + error.displayText() + ")");
                    errorRun = true;
                }
            } else if (opcode == Poco::Net::WebSocket::FRAME_OP_PING) {
                socket->sendFrame(nullptr, 0, Poco::Net::WebSocket::FRAME_FLAG_FIN | Poco::Net::WebSocket::FRAME_OP_PONG);
            }
        } catch (const Poco::Net::WebSocketException& error) {
            if (!errorRun) {
                sendMessage(4, "WebSocket communication error: invalid message received.");
                sendMessage(5, "WebSocket communication error. (" + error.displayText() + ")");
                errorRun = true;
            }
        }
    } while (!closed && !isCancelled());
    // After a cancel the close frame is sent and given 250 milliseconds before the socket is
    // destroyed on return.
    if (isCancelled()) {
        try {
            socket->shutdown();
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        } catch (...) {
            sendMessage(5, "WebSocket exception while trying to shutdown.");
        }
    }
}

void UpdateSWUHandler::runUploadTask() {
    std::unique_lock<std::mutex> task(uploadLock, std::try_to_lock);
    if (!task.owns_lock()) {
        sendMessage(4, "Another Image upload task is active.");
        sendMessage(7, "Another Image upload task is active.");
        return;
    }
    try {
        std::shared_ptr<UpdatePackage> current;
        {
            std::lock_guard<std::mutex> guard(stateLock);
            current = package;
        }
        const std::string filePath = current && current->image() ? current->image()->filePath() : std::string();
        std::ifstream file(filePath, std::ios::binary);
        if (filePath.empty() || !file) {
            sendMessage(4, "Image file can not be opened.");
            sendMessage(7, "Image file can not be opened.");
            return;
        }
        auto uploadSession = createUploadSession();
        {
            std::unique_lock<std::mutex> wait(connectionLock);
            // The predicate is tested before sleeping, so a channel that is already up costs no
            // wait, and a cancel ends the wait early. The flags are read again below, where a
            // timeout shows as no connection.
            connectionSignal.wait_until(wait, std::chrono::steady_clock::now() + std::chrono::seconds(5),
                                        [this] { return isWebSocketConnected() || isCancelled(); });
        }
        if (isWebSocketConnected() && !isCancelled()) {
            upload(*uploadSession, filePath, file);
        } else {
            const std::string text = isCancelled() ? "Update is cancled." : "WebSocket not connected";
            sendMessage(4, text);
            sendMessage(7, text);
        }
    } catch (...) {
        // Also takes the exception that file_size in upload() can throw, as that call stands
        // outside upload()'s own handlers.
        sendMessage(7, "Unknown error while starting image upload task.");
    }
}

void UpdateSWUHandler::upload(Poco::Net::HTTPClientSession& uploadSession, const std::string& filePath,
                              std::istream& file) {
    std::string imageFileName;
    {
        std::lock_guard<std::mutex> guard(stateLock);
        imageFileName = package->imageInfo() ? package->imageInfo()->imageFileName() : std::string();
    }
    Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_POST, "/upload", Poco::Net::HTTPMessage::HTTP_1_1);
    request.setKeepAlive(true);
    request.setContentType(std::string("multipart/form-data; boundary=") + kBoundary);
    const std::string head = pieceOne(imageFileName);
    const std::string tail = pieceFive();
    const std::uint64_t fileSize = std::filesystem::file_size(filePath);
    // The length is announced before the body, so exactly head, file and tail must follow;
    // uploadContentLength gives the same sum.
    request.setContentLength64(static_cast<Poco::Int64>(head.size() + fileSize + tail.size()));
    std::uint64_t copied = 0;
    try {
        std::ostream& out = uploadSession.sendRequest(request);
        // Without this a failed write would only set the stream's state; with badbit it throws and
        // reaches the handlers below.
        out.exceptions(std::ios::badbit);
        sendMessage(2, "Image uploading started.");
        out << head;
        std::vector<char> buffer(kCopyBufferSize);
        // An image of 20000 bytes goes out in pieces of 8192, 8192 and 3616. One whose size is a
        // multiple of 8192 ends with a read of zero bytes, which breaks the loop.
        while (file) {
            file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            const auto count = file.gcount();
            if (count <= 0) break;
            out.write(buffer.data(), count);
            copied += static_cast<std::uint64_t>(count);
        }
        // The loop ends alike at the end of the file and on a read error; bad() tells them apart,
        // so a cut-off image is not closed with the tail.
        if (file.bad()) throw std::runtime_error("image file read error");
        out << tail;
        out.flush();
    } catch (const Poco::Exception& error) {
        sendMessage(4, "Error while uploading image");
        sendMessage(5, std::string("Error while uploading image: Exception: ") + error.what());
        sendMessage(7, std::string("Error while uploading image: Exception: ") + error.what());
        return;
    } catch (...) {
        sendMessage(4, "Error while uploading image");
        sendMessage(7, "Error while uploading image");
        return;
    }
    sendMessage(2, "Image uploading finished. (" + std::to_string(copied) + " of " + std::to_string(fileSize));
    // The body is out by now. A failure here is reported with code 4, and with code 5 where there
    // is an exception text, but without the code 7 that a failed transfer sends.
    try {
        Poco::Net::HTTPResponse response;
        std::istream& in = uploadSession.receiveResponse(response);
        std::string body;
        Poco::StreamCopier::copyToString(in, body);
        sendMessage(5, "Image uploading finished: server response: " + body + " status code: " + response.getReason());
        if (response.getStatus() != Poco::Net::HTTPResponse::HTTP_OK) {
            sendMessage(4, "Error in response of uploaded Image: server response: " + body +
                               " status code: " + response.getReason());
        }
    } catch (const Poco::Exception& error) {
        sendMessage(4, "Error while getting response of uploaded image.");
        sendMessage(5, std::string("Error while getting response of uploaded image: Exception: ") + error.what());
    } catch (...) {
        sendMessage(4, "Error/Exception while getting response of uploaded image.");
    }
}

}  // namespace korvane
