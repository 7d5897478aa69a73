/*
 * Drives UpdaterSim over real loopback connections with Poco's HTTP and WebSocket clients. Each
 * test starts a simulator on a free port with a temporary store directory, posts hand-built
 * multipart bodies and checks the answers, the stored file, the channel's frames and the records.
 * Building the bodies by hand lets a test send a wrong length or trailing bytes, which a form
 * library would not produce.
 */
#include <gtest/gtest.h>

#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/NetException.h>
#include <Poco/Net/WebSocket.h>
#include <Poco/StreamCopier.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "UpdaterSim.h"

using namespace korvane::sim;
namespace fs = std::filesystem;

namespace {

const std::string kBoundary = "-------------------------87142694621188";

// Builds a body with a single part. Each delimiter is the boundary with two more dashes in front,
// and the closing one has two behind it as well.
std::string multipart(const std::string& name, const std::string& data, const std::string& part = "data") {
    return "--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"" + part + "\"; filename=\"" + name +
           "\";\r\nContent-Type: application/octet-stream\r\n\r\n" + data + "\r\n--" + kBoundary + "--\r\n";
}

class UpdaterStandIn : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp() replaces the X characters in place; the result is
        // copied into store before the array goes.
        char pattern[] = "/tmp/updater-sim-XXXXXX";
        store = mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(store); }
    std::unique_ptr<UpdaterSim> startSim(bool fail = false, bool refuse = false) {
        UpdaterSimOptions options;
        options.port = 0;
        options.storeDirectory = store;
        options.fail = fail;
        options.refuseWebSocket = refuse;
        options.recordFile = store + "/record.jsonl";
        auto sim = std::make_unique<UpdaterSim>(options);
        sim->start();
        return sim;
    }
    // The announced length is separate from the body so that the two can disagree. A status of -1
    // stands for no readable answer, which keeps a dropped connection distinct from a refusal.
    std::pair<int, std::string> post(int port, const std::string& body, std::int64_t contentLength) {
        Poco::Net::HTTPClientSession session("127.0.0.1", static_cast<Poco::UInt16>(port));
        session.setTimeout(Poco::Timespan(10, 0));
        Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_POST, "/upload", "HTTP/1.1");
        request.setContentType("multipart/form-data; boundary=" + kBoundary);
        request.setContentLength64(contentLength);
        session.sendRequest(request) << body;
        Poco::Net::HTTPResponse response;
        std::string answer;
        try {
            Poco::StreamCopier::copyToString(session.receiveResponse(response), answer);
        } catch (const Poco::Exception&) {
            return {-1, ""};
        }
        return {response.getStatus(), answer};
    }
    // Every text frame until the close frame.
    std::vector<std::string> frames(Poco::Net::WebSocket& socket) {
        std::vector<std::string> texts;
        char buffer[4096];
        while (true) {
            int flags = 0;
            const int n = socket.receiveFrame(buffer, sizeof buffer, flags);
            const int opcode = flags & Poco::Net::WebSocket::FRAME_OP_BITMASK;
            // Also ends when the connection is shut without a close frame. Frames other than text
            // are skipped.
            if (opcode == Poco::Net::WebSocket::FRAME_OP_CLOSE || (n == 0 && flags == 0)) return texts;
            if (opcode == Poco::Net::WebSocket::FRAME_OP_TEXT) texts.emplace_back(buffer, static_cast<std::size_t>(n));
        }
    }
    std::string store;
};

}  // namespace

TEST_F(UpdaterStandIn, StoresOneUploadAndReportsItsInstallationOnTheChannel) {
    for (const bool fail : {false, true}) {
        auto sim = startSim(fail);
        Poco::Net::HTTPClientSession channelSession("127.0.0.1", static_cast<Poco::UInt16>(sim->port()));
        Poco::Net::HTTPRequest handshake(Poco::Net::HTTPRequest::HTTP_GET, "/", "HTTP/1.1");
        Poco::Net::HTTPResponse answer;
        Poco::Net::WebSocket socket(channelSession, handshake, answer);
        socket.setReceiveTimeout(Poco::Timespan(20, 0));
        EXPECT_EQ(answer.getStatus(), Poco::Net::HTTPResponse::HTTP_SWITCHING_PROTOCOLS);
        // The pong comes from the loop that runs after the channel was registered, so once it has
        // arrived the upload's messages cannot miss this channel.
        socket.sendFrame("hi", 2, Poco::Net::WebSocket::FRAME_FLAG_FIN | Poco::Net::WebSocket::FRAME_OP_PING);
        char pong[16];
        int flags = 0;
        const int n = socket.receiveFrame(pong, sizeof pong, flags);
        EXPECT_EQ(flags & Poco::Net::WebSocket::FRAME_OP_BITMASK, Poco::Net::WebSocket::FRAME_OP_PONG);
        EXPECT_EQ(std::string(pong, static_cast<std::size_t>(n)), "hi");

        const std::string image(1000, 'i');
        const std::string body = multipart("rootfs1", image);
        EXPECT_EQ(post(sim->port(), body, static_cast<std::int64_t>(body.size())).first, 200);
        // The simulator closes the file before it answers, so after the 200 the content can be
        // compared at once.
        std::ifstream stored(store + "/rootfs1", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stored), {}), image);

        const auto texts = frames(socket);
        // One info, five steps from 0 to 100 by 25, and one status: index 5 is the last step and
        // index 6 the status.
        ASSERT_EQ(texts.size(), 7u);
        EXPECT_EQ(texts[0], "{\"type\":\"info\",\"source\":\"Installing rootfs1\"}");
        EXPECT_EQ(texts[1], "{\"type\":\"step\",\"percent\":\"0\"}");
        EXPECT_EQ(texts[5], "{\"type\":\"step\",\"percent\":\"100\"}");
        EXPECT_EQ(texts[6], std::string("{\"type\":\"status\",\"status\":\"") + (fail ? "FAILURE" : "SUCCESS") + "\"}");

        const auto records = sim->records();
        // The handshake made the first record, so the upload is at index 1.
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[1].path, "/upload");
        EXPECT_EQ(records[1].name, "rootfs1");
        EXPECT_EQ(records[1].size, 1000u);
        EXPECT_EQ(records[1].sha256.size(), 64u);
        // Stopped before the files are removed, so the second pass, with the other outcome, begins
        // with an empty store and a fresh record file.
        sim->stop();
        fs::remove(store + "/rootfs1");
        fs::remove(store + "/record.jsonl");
    }
}

TEST_F(UpdaterStandIn, RefusesBadUploadsAndAWebSocketWhenTold) {
    auto sim = startSim(false, true);
    // The slash in the file name makes the part invalid although the form itself is well formed.
    const std::string body = multipart("a/b", "x");
    EXPECT_EQ(post(sim->port(), body, static_cast<std::int64_t>(body.size())).first, 400);
    const std::string good = multipart("image", "xyz");
    // The ten bytes cut off are the final CR LF, the two closing dashes and six digits of the
    // boundary, so the closing boundary does not arrive whole.
    EXPECT_EQ(post(sim->port(), good, static_cast<std::int64_t>(good.size()) - 10).first, 400) << "length too short";
    // Here the length is right for what is sent and the part itself is accepted; only the four
    // bytes after the closing boundary cause the refusal.
    EXPECT_EQ(post(sim->port(), good + "junk", static_cast<std::int64_t>(good.size() + 4)).first, 400);
    const std::string otherPart = multipart("image", "xyz", "file");
    EXPECT_EQ(post(sim->port(), otherPart, static_cast<std::int64_t>(otherPart.size())).first, 400);
    EXPECT_FALSE(fs::exists(store + "/a"));

    Poco::Net::HTTPClientSession channelSession("127.0.0.1", static_cast<Poco::UInt16>(sim->port()));
    Poco::Net::HTTPRequest handshake(Poco::Net::HTTPRequest::HTTP_GET, "/", "HTTP/1.1");
    Poco::Net::HTTPResponse answer;
    // The client's constructor performs the handshake and throws on any answer that does not
    // switch protocols; the response object still holds the 403.
    EXPECT_THROW(Poco::Net::WebSocket(channelSession, handshake, answer), Poco::Net::WebSocketException);
    EXPECT_EQ(answer.getStatus(), Poco::Net::HTTPResponse::HTTP_FORBIDDEN);
    std::ifstream record(store + "/record.jsonl");
    std::string first;
    std::getline(record, first);
    // rfind() with position 0 tests for a prefix. The uploads came before the handshake, so the
    // first line belongs to "a/b", which shows that refused uploads are recorded too.
    EXPECT_EQ(first.rfind("{\"path\":\"/upload\"", 0), 0u) << first;
}
