/*
 * Runs a simulated updater on Poco's HTTP server, either embedded in a test or from a command
 * line. A factory gives each request its own handler, and the handlers share one State through a
 * shared_ptr. An accepted upload is streamed to disk while it is hashed, then recorded and
 * counted; after that a reporter thread queues the installation messages on every open channel,
 * and each channel's request thread sends them. State::lock is taken before a channel's lock, and
 * neither may be held while the reporter is joined, because the reporter needs both to finish.
 */
#include "UpdaterSim.h"

#include <Poco/Net/HTMLForm.h>
#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPRequestHandlerFactory.h>
#include <Poco/Net/HTTPServer.h>
#include <Poco/Net/HTTPServerParams.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/MessageHeader.h>
#include <Poco/Net/NameValueCollection.h>
#include <Poco/Net/NetException.h>
#include <Poco/Net/PartHandler.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/WebSocket.h>

#include <openssl/evp.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <fstream>
#include <iostream>
#include <list>
#include <mutex>
#include <sstream>
#include <thread>

namespace korvane::sim {

namespace {

std::string jsonEscaped(const std::string& text) {
    std::string out;
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            // Six characters of escape and the terminator fit in the eight bytes.
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", c);
            out += code;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// One open WebSocket channel and the frames waiting for it.
struct Channel {
    // Guards both fields below, which the reporter thread fills and the channel's request thread
    // empties.
    std::mutex lock;
    std::deque<std::string> frames;  // texts; an empty optional marker closes
    bool closeRequested = false;
};

}  // namespace

// Owned jointly by the UpdaterSim, its handlers and the running reporter thread, so that none of
// them can outlive it. The options are set before the server starts and are read without a lock
// afterwards.
struct UpdaterSim::State {
    UpdaterSimOptions options;
    std::unique_ptr<Poco::Net::HTTPServer> server;
    // Guards records, uploads, channels and the writing of the record file. It is not recursive,
    // so record() and broadcast() must be called without it.
    mutable std::mutex lock;
    mutable std::condition_variable changed;
    std::vector<UpdaterRequestRecord> records;
    std::size_t uploads = 0;
    std::list<std::shared_ptr<Channel>> channels;
    // Atomic because the channel loops and the reporter poll it without taking the lock.
    std::atomic<bool> stopping{false};
    // Guards the reporter thread object only; kept apart from the main lock because it is held
    // during a join.
    std::mutex reporterLock;
    std::thread reporter;

    void record(const UpdaterRequestRecord& entry) {
        std::lock_guard<std::mutex> guard(lock);
        records.push_back(entry);
        if (!options.recordFile.empty()) {
            // Opened for appending and closed again per entry, so a reader finds the complete line
            // as soon as record() returns. Writing under the lock keeps the lines whole and in the
            // order of the records.
            std::ofstream(options.recordFile, std::ios::app)
                << "{\"path\":\"" << jsonEscaped(entry.path) << "\",\"name\":\"" << jsonEscaped(entry.name)
                << "\",\"size\":" << entry.size << ",\"sha256\":\"" << entry.sha256
                << "\",\"status\":" << entry.status << "}\n";
        }
        changed.notify_all();
    }

    // Queues for the channels registered at this moment; one opened later does not get earlier
    // frames. An empty frame is not queued, so broadcast("", true) asks for the close alone.
    void broadcast(const std::string& frame, bool close) {
        std::lock_guard<std::mutex> guard(lock);
        for (const auto& channel : channels) {
            std::lock_guard<std::mutex> channelGuard(channel->lock);
            if (!frame.empty()) channel->frames.push_back(frame);
            if (close) channel->closeRequested = true;
        }
    }

    // The installation as the channel reports it, after an upload.
    void reportInstallation(const std::string& name) {
        broadcast("{\"type\":\"info\",\"source\":\"Installing " + jsonEscaped(name) + "\"}", false);
        // Gives five steps, 0, 25, 50, 75 and 100, about 50 ms apart. With the info and the
        // status, a channel open throughout gets seven messages. Stopping cuts the steps short,
        // but the status and the close are still queued.
        for (int percent = 0; percent <= 100 && !stopping; percent += 25) {
            broadcast("{\"type\":\"step\",\"percent\":\"" + std::to_string(percent) + "\"}", false);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        broadcast(std::string("{\"type\":\"status\",\"status\":\"") + (options.fail ? "FAILURE" : "SUCCESS") + "\"}",
                  false);
        // The close comes well after the status, so that a client hears the status first.
        for (int i = 0; i < 20 && !stopping; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        broadcast("", true);
    }
};

namespace {

using Poco::Net::HTTPResponse;
using Poco::Net::HTTPServerRequest;
using Poco::Net::HTTPServerResponse;

// Finishes the digest and writes two lower-case digits per byte, high half first: 0xa7 becomes
// "a7", and the 32 bytes of SHA-256 give 64 characters. The context stays the caller's to free.
std::string sha256Hex(EVP_MD_CTX* context) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context, digest, &length);
    static const char* const hex = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 0x0f];
    }
    return text;
}

// Collects the outcome of the file parts of one form, for one request only: the flags and counters
// are not reset between parts, so a single bad part spoils the whole upload.
class StoringPartHandler : public Poco::Net::PartHandler {
public:
    explicit StoringPartHandler(std::string directory) : directory(std::move(directory)) {}

    // Writes and hashes the part block by block, so an image of any size needs only the fixed
    // buffer. An existing file of the same name is overwritten.
    void handlePart(const Poco::Net::MessageHeader& header, std::istream& stream) override {
        ++parts;
        std::string disposition;
        Poco::Net::NameValueCollection parameters;
        Poco::Net::MessageHeader::splitParameters(header.get("Content-Disposition", ""), disposition, parameters);
        const std::string partName = parameters.get("name", "");
        name = parameters.get("filename", "");
        std::string ignored;
        // The name is appended to the store directory as it stands, so one with a slash, "." or
        // ".." is refused, as is an empty one.
        if (partName != "data" || name.empty() || name.find('/') != std::string::npos || name == "." ||
            name == "..") {
            valid = false;
            // The refused part is still read to its end, which lets the form parser go on to the
            // next boundary. Its bytes are not counted, so size stays 0.
            while (stream.read(buffer, sizeof buffer) || stream.gcount() > 0) {
            }
            return;
        }
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        EVP_DigestInit_ex(context, EVP_sha256(), nullptr);
        std::ofstream file(directory + "/" + name, std::ios::binary | std::ios::trunc);
        // A read that ends short sets the fail bit although it delivered data; gcount() keeps that
        // last block. An image of 1000 bytes arrives entirely in such a short read.
        while (stream.read(buffer, sizeof buffer) || stream.gcount() > 0) {
            const auto count = static_cast<std::size_t>(stream.gcount());
            EVP_DigestUpdate(context, buffer, count);
            file.write(buffer, static_cast<std::streamsize>(count));
            size += count;
            if (stream.eof()) break;
        }
        sha256 = sha256Hex(context);
        EVP_MD_CTX_free(context);
        // False when the file could not be opened or a write failed; the part has been read to its
        // end all the same.
        stored = static_cast<bool>(file);
    }

    std::string directory;
    std::string name;
    std::string sha256;
    std::uint64_t size = 0;
    int parts = 0;
    bool valid = true;
    bool stored = false;
    char buffer[8192];
};

// Answers 200 only for a form with exactly one accepted file part, a known content length and
// nothing but line ends after it; everything else is recorded and answered with 400.
class UploadHandler : public Poco::Net::HTTPRequestHandler {
public:
    explicit UploadHandler(std::shared_ptr<UpdaterSim::State> state) : state(std::move(state)) {}

    void handleRequest(HTTPServerRequest& request, HTTPServerResponse& response) override {
        StoringPartHandler parts(state->options.storeDirectory);
        bool ok = false;
        try {
            std::istream& body = request.stream();
            Poco::Net::HTMLForm form;
            form.load(request, body, parts);
            // Anything but line ends after the closing boundary means the announced length was wrong.
            char rest[1024];
            body.read(rest, sizeof rest);
            // gcount() gives what was really read, usually just the final CR LF or nothing. With
            // "junk" appended to the body, the text holds letters and the upload is refused.
            const std::string after(rest, static_cast<std::size_t>(body.gcount()));
            ok = parts.valid && parts.stored && parts.parts == 1 &&
                 after.find_first_not_of("\r\n") == std::string::npos && request.getContentLength64() >= 0;
        } catch (const Poco::Exception&) {
            ok = false;
        }
        if (!ok) {
            state->record({"/upload", parts.name, parts.size, "", 400});
            response.setStatusAndReason(HTTPResponse::HTTP_BAD_REQUEST);
            response.send() << "bad upload";
            return;
        }
        // Recorded before it is counted, so whoever returns from waitForUploads() already finds
        // the entry in records().
        state->record({"/upload", parts.name, parts.size, parts.sha256, 200});
        {
            std::lock_guard<std::mutex> guard(state->lock);
            ++state->uploads;
            state->changed.notify_all();
        }
        response.setStatusAndReason(HTTPResponse::HTTP_OK);
        response.send() << "stored " << parts.name;
        // The previous reporter must be joined first, since assigning to a joinable std::thread
        // terminates the program. An upload soon after another therefore waits here until the
        // earlier report has ended, which keeps the two reports from mixing.
        std::lock_guard<std::mutex> guard(state->reporterLock);
        if (state->reporter.joinable()) state->reporter.join();
        const std::string name = parts.name;
        // The thread runs on after this handler is gone, so it gets its own copy of the name and
        // its own share of the state.
        auto shared = state;
        state->reporter = std::thread([shared, name] { shared->reportInstallation(name); });
    }

private:
    std::shared_ptr<UpdaterSim::State> state;
};

// Keeps its request thread for as long as the channel is open, and takes the channel off the list
// once serve() returns.
class ChannelHandler : public Poco::Net::HTTPRequestHandler {
public:
    explicit ChannelHandler(std::shared_ptr<UpdaterSim::State> state) : state(std::move(state)) {}

    void handleRequest(HTTPServerRequest& request, HTTPServerResponse& response) override {
        // Recorded before the answer goes out, so a client that has finished its handshake can
        // rely on its entry preceding those of its later requests.
        state->record({"/", "", 0, "", state->options.refuseWebSocket ? 403 : 101});
        if (state->options.refuseWebSocket) {
            response.setStatusAndReason(HTTPResponse::HTTP_FORBIDDEN);
            response.setContentLength(0);
            response.send();
            return;
        }
        std::unique_ptr<Poco::Net::WebSocket> socket;
        try {
            socket = std::make_unique<Poco::Net::WebSocket>(request, response);
        } catch (const Poco::Net::WebSocketException&) {
            response.setStatusAndReason(HTTPResponse::HTTP_BAD_REQUEST);
            response.setContentLength(0);
            response.send();
            return;
        }
        auto channel = std::make_shared<Channel>();
        {
            std::lock_guard<std::mutex> guard(state->lock);
            state->channels.push_back(channel);
        }
        serve(*socket, *channel);
        std::lock_guard<std::mutex> guard(state->lock);
        state->channels.remove(channel);
    }

private:
    // Reads and writes on one thread: it waits up to 50 ms for a client frame, then sends what has
    // been queued. This wait also bounds how late a frame leaves and how long an idle channel
    // takes to notice stopping. A Poco exception, such as a lost connection, ends the channel like
    // a close.
    void serve(Poco::Net::WebSocket& socket, Channel& channel) {
        char buffer[4096];
        try {
            while (!state->stopping) {
                if (socket.poll(Poco::Timespan(0, 50000), Poco::Net::Socket::SELECT_READ)) {
                    int flags = 0;
                    const int received = socket.receiveFrame(buffer, sizeof buffer, flags);
                    const int opcode = flags & Poco::Net::WebSocket::FRAME_OP_BITMASK;
                    // Zero bytes with zero flags mean that the peer has shut the connection; an
                    // empty frame still carries its flags.
                    if ((received == 0 && flags == 0) || opcode == Poco::Net::WebSocket::FRAME_OP_CLOSE) return;
                    if (opcode == Poco::Net::WebSocket::FRAME_OP_PING)
                        socket.sendFrame(buffer, received,
                                         Poco::Net::WebSocket::FRAME_FLAG_FIN | Poco::Net::WebSocket::FRAME_OP_PONG);
                }
                std::deque<std::string> frames;
                bool close;
                {
                    std::lock_guard<std::mutex> guard(channel.lock);
                    // Frames and close flag are taken under one lock, so the close goes out after
                    // everything queued before it. Sending happens outside the lock, so a slow
                    // client does not hold up broadcast().
                    frames.swap(channel.frames);
                    close = channel.closeRequested;
                }
                for (const auto& frame : frames)
                    socket.sendFrame(frame.data(), static_cast<int>(frame.size()), Poco::Net::WebSocket::FRAME_TEXT);
                if (close) {
                    socket.sendFrame(nullptr, 0, Poco::Net::WebSocket::FRAME_FLAG_FIN | Poco::Net::WebSocket::FRAME_OP_CLOSE);
                    return;
                }
            }
        } catch (const Poco::Exception&) {
        }
    }

    std::shared_ptr<UpdaterSim::State> state;
};

class NotFoundHandler : public Poco::Net::HTTPRequestHandler {
public:
    explicit NotFoundHandler(std::shared_ptr<UpdaterSim::State> state) : state(std::move(state)) {}
    void handleRequest(HTTPServerRequest& request, HTTPServerResponse& response) override {
        state->record({request.getURI(), "", 0, "", 404});
        response.setStatusAndReason(HTTPResponse::HTTP_NOT_FOUND);
        response.setContentLength(0);
        response.send();
    }

private:
    std::shared_ptr<UpdaterSim::State> state;
};

// Matches method and URI exactly, so "/upload?x=1" or a GET of "/upload" ends in the 404 handler.
// The server deletes the handlers returned.
class HandlerFactory : public Poco::Net::HTTPRequestHandlerFactory {
public:
    explicit HandlerFactory(std::shared_ptr<UpdaterSim::State> state) : state(std::move(state)) {}
    Poco::Net::HTTPRequestHandler* createRequestHandler(const HTTPServerRequest& request) override {
        if (request.getMethod() == Poco::Net::HTTPRequest::HTTP_POST && request.getURI() == "/upload")
            return new UploadHandler(state);
        if (request.getMethod() == Poco::Net::HTTPRequest::HTTP_GET && request.getURI() == "/")
            return new ChannelHandler(state);
        return new NotFoundHandler(state);
    }

private:
    std::shared_ptr<UpdaterSim::State> state;
};

}  // namespace

UpdaterSim::UpdaterSim(UpdaterSimOptions options) : state(std::make_shared<State>()) {
    state->options = std::move(options);
}

UpdaterSim::~UpdaterSim() { stop(); }

// Binding happens in the socket's constructor, so an address in use throws a Poco exception here,
// before there is a server to stop.
void UpdaterSim::start() {
    Poco::Net::ServerSocket socket(Poco::Net::SocketAddress(state->options.host,
                                                            static_cast<Poco::UInt16>(state->options.port)));
    auto* params = new Poco::Net::HTTPServerParams;
    // Every open channel occupies one of these threads, which leaves correspondingly fewer for
    // uploads.
    params->setMaxThreads(8);
    params->setKeepAlive(true);
    params->setTimeout(Poco::Timespan(60, 0));
    // The server takes ownership of the factory and the parameters.
    state->server = std::make_unique<Poco::Net::HTTPServer>(new HandlerFactory(state), socket, params);
    state->server->start();
}

// Does nothing before start() or on a second call, so the destructor may follow an explicit stop.
// The flag is set first so that the channel loops and the reporter end by themselves; the reporter
// is joined because a std::thread must not be destroyed while joinable.
void UpdaterSim::stop() {
    if (!state->server) return;
    state->stopping = true;
    state->server->stopAll(true);
    {
        std::lock_guard<std::mutex> guard(state->reporterLock);
        if (state->reporter.joinable()) state->reporter.join();
    }
    state->server.reset();
}

// Gives the port really bound, also when 0 was asked for, and 0 while no server is running.
int UpdaterSim::port() const { return state->server ? state->server->port() : 0; }

std::vector<UpdaterRequestRecord> UpdaterSim::records() const {
    std::lock_guard<std::mutex> guard(state->lock);
    return state->records;
}

// Counts accepted uploads since construction, not since the call; refused ones do not count.
bool UpdaterSim::waitForUploads(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> guard(state->lock);
    return state->changed.wait_for(guard, timeout, [&] { return state->uploads >= count; });
}

namespace {
const char* const kUpdaterSimUsage =
    "Usage: korvane-updater-sim [--listen HOST:PORT] [--store DIR] [--record FILE] [--fail] [--refuse-websocket]\n"
    "  --listen HOST:PORT   where to serve (default 127.0.0.1:8080; port 0 picks a free one)\n"
    "  --store DIR          where uploaded images are kept (default: the current directory)\n"
    "  --record FILE        one JSON line per request\n"
    "  --fail               report every installation as FAILURE\n"
    "  --refuse-websocket   answer the progress channel's handshake with 403\n";
}  // namespace

// Returns 0 after a signal or --help, 1 when the server cannot start and 2 for a bad command line.
int runUpdaterSim(int argc, char** argv) {
    UpdaterSimOptions options;
    options.storeDirectory = ".";
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Takes the following argument and moves i past it, so the loop does not read the value as
        // an option.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(argument + " needs a value");
            return argv[++i];
        };
        if (argument == "--help" || argument == "-h") {
            std::cout << kUpdaterSimUsage;
            return 0;
        }
        try {
            if (argument == "--listen") {
                const std::string listen = value();
                // Splits at the last colon, so a host may contain colons itself: "::1:8080" gives
                // "::1" and 8080.
                const auto colon = listen.rfind(':');
                if (colon == std::string::npos) throw std::invalid_argument("--listen takes HOST:PORT");
                options.host = listen.substr(0, colon);
                options.port = std::stoi(listen.substr(colon + 1));
            } else if (argument == "--store") {
                options.storeDirectory = value();
            } else if (argument == "--record") {
                options.recordFile = value();
            } else if (argument == "--fail") {
                options.fail = true;
            } else if (argument == "--refuse-websocket") {
                options.refuseWebSocket = true;
            } else {
                throw std::invalid_argument("unknown option " + argument);
            }
        } catch (const std::exception& error) {
            std::cerr << "korvane-updater-sim: " << error.what() << "\n" << kUpdaterSimUsage;
            return 2;
        }
    }
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Blocked before the server starts, because new threads inherit the mask. Otherwise a signal
    // could end the process from a server thread instead of waiting for sigwait() below.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    UpdaterSim sim(options);
    try {
        sim.start();
    } catch (const Poco::Exception& error) {
        std::cerr << "korvane-updater-sim: " << error.displayText() << "\n";
        return 1;
    }
    // Prints the bound port and flushes, so a parent reading the output learns which port 0
    // became.
    std::cout << "korvane-updater-sim listening on " << options.host << ":" << sim.port() << std::endl;
    int received = 0;
    sigwait(&signals, &received);
    sim.stop();
    return 0;
}

}  // namespace korvane::sim
