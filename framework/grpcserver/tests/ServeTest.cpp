// serve over a real channel: every kind of exception becomes the status with its text, and
// both log lines mask the password.
#include "HostTestServices.h"
#include "grpcserver/GrpcHost.h"
#include "logging/Logger.h"

#include <Poco/File.h>
#include <Poco/Message.h>

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using korvane::logging::Logger;
namespace hosttest = grpc::korvane::hosttest;

namespace {

const std::string PASSWORD = "Secr3t-Passw0rd";

class ServeTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/korvane-serve-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        Logger::instance().initialize("servetest", directory, false, Poco::Message::PRIO_TRACE,
                                      Poco::Message::PRIO_WARNING, "10 M", "2", directory, "");
        korvane::grpcserver::GrpcHostSettings settings;
        settings.title = "Serve test gRPC service";
        host = std::make_shared<korvane::grpcserver::GrpcHost>(settings);
        host->addService(std::make_shared<FirstTestServiceImpl>());
        ASSERT_TRUE(host->initialize());
        stub = hosttest::FirstTestService::NewStub(
            ::grpc::CreateChannel(host->address(), ::grpc::InsecureChannelCredentials()));
    }
    void TearDown() override {
        host->uninitialize();
        Logger::instance().shutdown();
        Poco::File(directory).remove(true);
    }
    std::string debugLog() {
        Logger::instance().shutdown();
        std::ifstream file(directory + "/korvane-servetest-debug.log");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    static hosttest::Login login(const std::string& fail) {
        hosttest::Login request;
        request.set_user("anna");
        request.set_password(PASSWORD);
        request.set_fail(fail);
        return request;
    }

    std::string directory;
    std::shared_ptr<korvane::grpcserver::GrpcHost> host;
    std::unique_ptr<hosttest::FirstTestService::Stub> stub;
};

struct Case {
    const char* fail;
    const char* text;  // empty: success
};
const Case CASES[] = {
    {"", ""},
    {"database", "Database Error: connection to the store lost"},
    {"standard", "version is not a decimal number: x"},
    {"other", "Unexpected error in RPC handling"},
};

TEST_F(ServeTest, EveryKindOfExceptionBecomesTheStatusWithItsText) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.fail);
        const bool fails = *c.text != '\0';
        {  // a response with a status field
            hosttest::LoginReply reply;
            ::grpc::ClientContext context;
            ASSERT_TRUE(stub->LogIn(&context, login(c.fail), &reply).ok());
            EXPECT_EQ(reply.status().successfull(), !fails);
            EXPECT_EQ(reply.status().error().text(), c.text);
            EXPECT_EQ(reply.user(), "anna");  // what the body wrote before it threw stays
        }
        {  // a RequestStatus as the response
            proto::korvane::ds::status::RequestStatus reply;
            ::grpc::ClientContext context;
            ASSERT_TRUE(stub->Check(&context, login(c.fail), &reply).ok());
            EXPECT_EQ(reply.successfull(), !fails);
            EXPECT_EQ(reply.error().text(), c.text);
        }
        {  // a response without a status: the call fails with the text
            hosttest::Bare reply;
            ::grpc::ClientContext context;
            const ::grpc::Status status = stub->Echo(&context, login(c.fail), &reply);
            EXPECT_EQ(status.ok(), !fails);
            if (fails) {
                EXPECT_EQ(status.error_code(), ::grpc::StatusCode::INTERNAL);
                EXPECT_EQ(status.error_message(), c.text);
            }
        }
    }
    const std::string log = debugLog();
    for (const Case& c : CASES)
        if (*c.text) { EXPECT_NE(log.find(c.text), std::string::npos) << c.text; }
}

// A request that cannot be read into its message (a name that is not UTF-8) never reaches its
// handler: the call is refused with the reason instead of the library's wordless INTERNAL.
TEST_F(ServeTest, AnUnreadableRequestIsRefusedWithItsReason) {
    hosttest::Login request = login("");
    request.set_user(std::string("an\xff\xfe", 4));
    proto::korvane::ds::status::RequestStatus reply;
    ::grpc::ClientContext context;
    const ::grpc::Status status = stub->Check(&context, request, &reply);
    EXPECT_EQ(status.error_code(), ::grpc::StatusCode::INVALID_ARGUMENT);
    EXPECT_NE(status.error_message().find("not valid UTF-8"), std::string::npos) << status.error_message();
    // The next call on the channel is served as ever.
    ::grpc::ClientContext next;
    EXPECT_TRUE(stub->Check(&next, login(""), &reply).ok());
    EXPECT_TRUE(reply.successfull());
}

// The handlers that catch nothing: outcomes travel in the reply's status, an exception ends the
// call with the library's UNKNOWN and leaves no response line.
TEST_F(ServeTest, ForwardLeavesExceptionsToTheLibrary) {
    struct ForwardCase {
        const char* fail;
        ::grpc::StatusCode code;
        bool successfull;
        int errorCode;
        const char* text;
    };
    const ForwardCase cases[] = {
        {"", ::grpc::StatusCode::OK, true, 0, ""},
        {"refused", ::grpc::StatusCode::OK, false, 0, "Not allowed for this user"},
        {"database status", ::grpc::StatusCode::OK, false, 502, "Database Error: connection lost"},
        {"database", ::grpc::StatusCode::UNKNOWN, false, 0, "Unexpected error in RPC handling"},
        {"standard", ::grpc::StatusCode::UNKNOWN, false, 0, "Unexpected error in RPC handling"},
        {"other", ::grpc::StatusCode::UNKNOWN, false, 0, "Unexpected error in RPC handling"},
    };
    for (const ForwardCase& c : cases) {
        SCOPED_TRACE(c.fail);
        hosttest::LoginReply reply;
        ::grpc::ClientContext context;
        const ::grpc::Status status = stub->Forward(&context, login(c.fail), &reply);
        EXPECT_EQ(status.error_code(), c.code);
        if (c.code != ::grpc::StatusCode::OK) {
            EXPECT_EQ(status.error_message(), c.text);
            EXPECT_EQ(reply.user(), "");  // no reply message reaches the client
            continue;
        }
        EXPECT_EQ(reply.user(), "anna");
        EXPECT_EQ(reply.status().successfull(), c.successfull);
        EXPECT_EQ(reply.status().error().code(), c.errorCode);
        EXPECT_EQ(reply.status().error().text(), c.text);
    }
    // One request line per call, a response line only for the calls that answered.
    const std::string log = debugLog();
    auto count = [&](const std::string& text) {
        std::size_t n = 0;
        for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("FirstTestServiceImpl::Forward("), 9u);
    EXPECT_EQ(count(") Response: "), 3u);
}

TEST_F(ServeTest, BothLogLinesMaskThePassword) {
    hosttest::LoginReply reply;
    ::grpc::ClientContext context;
    ASSERT_TRUE(stub->LogIn(&context, login("standard"), &reply).ok());
    EXPECT_EQ(reply.password(), PASSWORD);  // the caller gets it; only the log masks it

    const std::string log = debugLog();
    EXPECT_EQ(log.find(PASSWORD), std::string::npos);
    const auto request = log.find("FirstTestServiceImpl::LogIn(");
    const auto requestLine = log.find(" Request: ", request);
    const auto responseLine = log.find(" Response: ", requestLine);
    ASSERT_NE(requestLine, std::string::npos);
    ASSERT_NE(responseLine, std::string::npos);
    const std::string requestText = log.substr(requestLine, responseLine - requestLine);
    const std::string responseText = log.substr(responseLine);
    EXPECT_NE(requestText.find("\"password\": \"***\""), std::string::npos) << requestText;
    EXPECT_NE(responseText.find("\"password\": \"***\""), std::string::npos) << responseText;
    EXPECT_NE(responseText.find("version is not a decimal number: x"), std::string::npos);
}

}  // namespace
