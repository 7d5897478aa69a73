// A real gRPC server built on the logging base, called by a real client over loopback.
#include "LoggingTestServer.h"
#include "ReflectionClient.h"

#include "datastructures/ProtoAny.h"
#include "logging/Logger.h"
#include "utils/grpc/BaseGrpcService.h"

#include "korvane_datastructures_usermanagement_ng.pb.h"

#include <gtest/gtest.h>

#include <Poco/File.h>
#include <Poco/Message.h>

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using korvane::datastructures::packAny;
using korvane::logging::Logger;
namespace common = proto::korvane::ds::common;

namespace {

// Logs into a private directory; the debug log is read after the logger has drained.
class GrpcLoggingTest : public ::testing::Test {
protected:
    // The logger is one instance for the whole process, so each test starts it anew on a directory
    // of its own and TearDown shuts it down again.
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/korvane-grpclog-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        // Trace priority is needed for payload lines to appear at all; the false keeps the console
        // out of it.
        Logger::instance().initialize("grpclogtest", directory, false, Poco::Message::PRIO_TRACE,
                                      Poco::Message::PRIO_WARNING, "10 M", "2", directory, "");
    }
    void TearDown() override {
        // The logger has to let go of its files before the directory is removed, also in tests
        // that never read the log.
        Logger::instance().shutdown();
        Poco::File(directory).remove(true);
    }

    // Shutting down ends logging for the test, so call this once, after the last call whose lines
    // are wanted.
    std::string debugLog() {
        Logger::instance().shutdown();
        std::ifstream file(directory + "/korvane-grpclogtest-debug.log");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Keeps the channel in the fixture as well, so that a test can make other calls over the same
    // connection.
    std::unique_ptr<grpc::korvane::loggingtest::LoggingTestService::Stub> stubFor(const LoggingTestServer& server) {
        channel = ::grpc::CreateChannel(server.address(), ::grpc::InsecureChannelCredentials());
        return grpc::korvane::loggingtest::LoggingTestService::NewStub(channel);
    }

    std::string directory;
    std::shared_ptr<::grpc::Channel> channel;
};

// One call of every method, each carrying its kind of secret.
void callEveryMethod(grpc::korvane::loggingtest::LoggingTestService::Stub& stub) {
    {
        // Here the secret travels inside an Any, so it can be masked only if the payload is
        // unpacked by its type name.
        proto::korvane::ds::usermanagement::UserCredentials credentials;
        credentials.set_username("anna");
        credentials.set_password_plantext(secrets::NEW_PASSWORD);
        common::GenericRequest request;
        request.set_user_uuid("{5d0f1c3e-2b4a-4c6d-8e9f-0a1b2c3d4e5f}");
        *request.mutable_data() = packAny(credentials);
        proto::korvane::ds::status::RequestStatus reply;
        ::grpc::ClientContext context;
        // A failing ASSERT leaves only this helper; the calling test carries on with its own
        // checks.
        ASSERT_TRUE(stub.ChangePassword(&context, request, &reply).ok());
        EXPECT_TRUE(reply.successfull());
    }
    {
        common::UniqueID request;
        request.set_uuid("{5d0f1c3e-2b4a-4c6d-8e9f-0a1b2c3d4e5f}");
        // In this call the secret is in the reply, again packed in an Any, while the request holds
        // nothing but an identifier.
        common::GenericResponse reply;
        ::grpc::ClientContext context;
        ASSERT_TRUE(stub.GetASpecificUser(&context, request, &reply).ok());
        // The client gets the message unmasked: only the log line is changed.
        auto user = korvane::datastructures::unpackAny<proto::korvane::ds::usermanagement::User>(reply.data());
        // Must hold before the dereference below, as unpacking can come back empty.
        ASSERT_TRUE(user);
        EXPECT_EQ(user->password_hash(), secrets::PASSWORD_HASH);
    }
    {
        // The secret sits in an ordinary nested message, two levels down. The account name next to
        // it is expected to stay readable in the log.
        proto::korvane::system::ns::AddRequest request;
        auto* config = request.mutable_netowkstorageconfig();
        config->set_connectionname("Lab archive");
        config->set_ipaddress("192.168.10.4");
        config->set_path("/exports");
        config->mutable_credential()->set_username("LAB/anna");
        config->mutable_credential()->set_password(secrets::SHARE_PASSWORD);
        proto::korvane::system::ns::Response reply;
        ::grpc::ClientContext context;
        ASSERT_TRUE(stub.AddNetworkStorage(&context, request, &reply).ok());
        EXPECT_TRUE(reply.has_uuid());
    }
    {
        // The field is merely called data, so its name alone does not give the secret away. Both
        // directions matter: the plain text goes in, the enciphered text comes back, and neither
        // may be logged.
        common::GenericStrDataRequest request;
        request.set_data(secrets::PLAIN_SECRET_BASE64);
        common::GenericStrDataResponse reply;
        ::grpc::ClientContext context;
        ASSERT_TRUE(stub.EncryptSecret(&context, request, &reply).ok());
        EXPECT_EQ(reply.data(), secrets::ENCIPHERED_SECRET);
    }
    {
        // Only the reply has a secret here; the client must still receive it unchanged.
        proto::korvane::ds::apiaccess::ApiAccessActionRequest request;
        request.set_access_id("3c1b7a52-7d1e-4f0a-9b8c-2d3e4f5a6b7c");
        request.set_acting_user_uuid("{5d0f1c3e-2b4a-4c6d-8e9f-0a1b2c3d4e5f}");
        proto::korvane::ds::apiaccess::ApiAccessInfoResponse reply;
        ::grpc::ClientContext context;
        ASSERT_TRUE(stub.GetApiAccessInfo(&context, request, &reply).ok());
        EXPECT_EQ(reply.raw_secret(), secrets::API_SECRET);
    }
}

// Searching on from at + 1 counts overlapping hits too: \"aa\" occurs twice in \"aaa\".
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

// Calls five methods with logging on, then checks three things in the one log: how many lines were
// written and how they are labelled, that no raw secret occurs anywhere, and that the masked JSON
// keeps its other values.
TEST_F(GrpcLoggingTest, DebugLogShowsRequestAndReplyWithEverySecretMasked) {
    LoggingTestServer server(true);
    auto stub = stubFor(server);
    callEveryMethod(*stub);
    const std::string log = debugLog();

    for (const char* method : {"ChangePassword", "GetASpecificUser", "AddNetworkStorage", "EncryptSecret", "GetApiAccessInfo"}) {
        const std::string name = std::string("LoggingTestServiceImpl::") + method + "(grpc::ServerContext*";
        // Two per method: the signature labels one request line and one response line.
        EXPECT_EQ(count(log, name), 2u) << method;
    }
    // The closing parenthesis belongs to the signature in the label, so this matches only lines
    // labelled by signature, one for each of the five calls.
    EXPECT_EQ(count(log, ") Request: {"), 5u);
    EXPECT_EQ(count(log, ") Response: {"), 5u);
    EXPECT_NE(log.find("][T]: virtual grpc::Status LoggingTestServiceImpl::ChangePassword"), std::string::npos) << log;

    // Searches the whole log and not just particular fields, so a secret that slipped out through
    // another line or field would be found as well.
    for (const std::string& secret : {secrets::NEW_PASSWORD, secrets::PASSWORD_HASH, secrets::PASSWORD_SALT,
                                      secrets::SHARE_PASSWORD, secrets::PLAIN_SECRET_BASE64, secrets::ENCIPHERED_SECRET,
                                      secrets::API_SECRET})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;

    // Readable form with declared names; the values around the secrets stay visible.
    EXPECT_NE(log.find("\"password_plantext\": \"***\""), std::string::npos);
    EXPECT_NE(log.find("\"password_hash\": \"***\""), std::string::npos);
    EXPECT_NE(log.find("\"password\": \"***\""), std::string::npos);
    EXPECT_NE(log.find("\"raw_secret\": \"***\""), std::string::npos);
    // This and the next check concern fields with the same short name: the one beside the typed
    // password is masked, the one of a network share is not. The short name alone therefore cannot
    // decide.
    EXPECT_NE(log.find("\"username\": \"***\""), std::string::npos) << "the name typed with the password";
    EXPECT_NE(log.find("\"username\": \"LAB/anna\""), std::string::npos) << "a share's account";
    EXPECT_NE(log.find("\"fullname\": \"Anna Berg\""), std::string::npos);
    // The declared spelling has a capital N, although the generated C++ setter is all lower case.
    EXPECT_NE(log.find("\"connectionName\": \"Lab archive\""), std::string::npos);
    // The Any is printed expanded, with its type next to the inner fields, and not as an opaque
    // block of bytes.
    EXPECT_NE(log.find("\"@type\": \"type.googleapis.com/proto.korvane.ds.usermanagement.UserCredentials\""),
              std::string::npos);
    EXPECT_NE(log.find("\"successfull\": true"), std::string::npos);
}

// Makes the same calls with the server's logging off. The helper still checks the replies, so the
// switch may change the log but not the answers.
TEST_F(GrpcLoggingTest, NoPayloadLinesWhenLoggingIsOff) {
    LoggingTestServer server(false);
    auto stub = stubFor(server);
    callEveryMethod(*stub);
    const std::string log = debugLog();
    EXPECT_EQ(log.find("Request: "), std::string::npos);
    EXPECT_EQ(log.find("Response: "), std::string::npos);
}

TEST_F(GrpcLoggingTest, NoPayloadLinesAboveTraceLevel) {
    // SetUp has already started the logger at trace level, so it is shut down and started again at
    // debug level in the same directory.
    Logger::instance().shutdown();
    Logger::instance().initialize("grpclogtest", directory, false, Poco::Message::PRIO_DEBUG,
                                  Poco::Message::PRIO_WARNING, "10 M", "2", directory, "");
    // Logging is switched on here, so that only the logger's level can be what keeps the line out.
    korvane::utils::grpc::BaseGrpcService base(true);
    common::UniqueID id;
    id.set_uuid("x");
    base.logRequest("Handler", id);
    EXPECT_EQ(debugLog().find("Handler Request: "), std::string::npos);
}

TEST_F(GrpcLoggingTest, ANamedHandlerLogsItsNameWithLowerCaseRequestAndResponse) {
    korvane::utils::grpc::BaseGrpcService base(true);
    common::UniqueID id;
    id.set_uuid("x");
    proto::korvane::ds::status::RequestStatus status;
    const auto answer =
        base.serveAs("ThingServiceImpl::GetThing", &id, &status, [&] { status.set_successfull(true); });
    EXPECT_TRUE(answer.ok());
    const std::string log = debugLog();
    // The leading \"]: \" ties the name to the start of the message text, so no function signature
    // may come before it.
    EXPECT_EQ(count(log, "]: ThingServiceImpl::GetThing request: {"), 1u) << log;
    EXPECT_EQ(count(log, "]: ThingServiceImpl::GetThing response: {"), 1u) << log;
    // The capitalised label belongs to the signature style and must not appear alongside the named
    // one.
    EXPECT_EQ(log.find("Request: "), std::string::npos);
}

TEST_F(GrpcLoggingTest, DefaultValuedFieldsAreLoggedWithDeclaredNames) {
    korvane::utils::grpc::BaseGrpcService base(true);
    proto::korvane::ds::status::Error error;
    error.set_error_source("dblayer");
    base.logResponse("Handler", error);
    const std::string log = debugLog();
    // An exact match of the whole object: code was never set yet is printed as 0, names keep their
    // underscores, and the indent is one space. The error's text field, also left unset, does not
    // appear.
    EXPECT_NE(log.find("Handler Response: {\n \"code\": 0,\n \"error_source\": \"dblayer\"\n}"), std::string::npos) << log;
}

// Uses both styles on one object, to show that the label follows the method called and not a
// setting of the service: serve writes Request and Response, serveAs writes request and response.
TEST_F(GrpcLoggingTest, ServeLabelsItsLinesByTheNamingStyle) {
    korvane::utils::grpc::BaseGrpcService base(true);
    common::UniqueID id;
    id.set_uuid("x");
    proto::korvane::ds::status::RequestStatus status;
    EXPECT_TRUE(base.serve("Sig(grpc::ServerContext*)", &id, &status, [&] { status.set_successfull(true); }).ok());
    EXPECT_TRUE(base.serveAs("NamedServiceImpl::Get", &id, &status, [] {}).ok());
    const std::string log = debugLog();
    for (const char* line : {"Sig(grpc::ServerContext*) Request: {", "Sig(grpc::ServerContext*) Response: {",
                             "NamedServiceImpl::Get request: {", "NamedServiceImpl::Get response: {"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

// A payload of a megabyte keeps its first 4 KiB and its length in the debug log; the console
// takes the debug log's lines, cut alike.
TEST_F(GrpcLoggingTest, LongPayloadsAreCutAndTheConsoleTakesTheDebugLogsLines) {
    // The fixture's logger runs without the console, so it is restarted with the console on, after
    // the capture of stderr has begun.
    Logger::instance().shutdown();
    ::testing::internal::CaptureStderr();
    Logger::instance().initialize("grpclogtest", directory, true, Poco::Message::PRIO_TRACE,
                                  Poco::Message::PRIO_WARNING, "10 M", "2", directory, "");
    korvane::utils::grpc::BaseGrpcService base(true);
    common::UniqueID big;
    // The marker stands behind a million characters, so finding it in the log would mean that the
    // payload was not cut.
    big.set_uuid(std::string(1000000, 'x') + "TAIL");
    base.logRequest("Handler", big);
    common::UniqueID small;
    small.set_uuid("short-id");
    base.logResponse("Handler", small);
    korvane::logging::logInformation() << "started line";
    korvane::logging::logDebug() << "debug line";
    korvane::logging::logWarning() << "warning line";
    const std::string log = debugLog();  // the shut-down also writes what the console still has queued
    const std::string console = ::testing::internal::GetCapturedStderr();

    const auto line = log.find("Handler Request: ");
    ASSERT_NE(line, std::string::npos);
    const auto next = log.find("Handler Response: ", line);
    ASSERT_NE(next, std::string::npos);
    // Everything from this label up to the next one, which takes in the cut note and also the
    // beginning of the following log line.
    const std::string request = log.substr(line, next - line);
    // 4096 bytes of payload, plus 100 for the label, the cut note and the prefix of the next line.
    EXPECT_LT(request.size(), 4096u + 100u);
    EXPECT_NE(request.find("... (cut, "), std::string::npos) << request.substr(request.size() - 80);
    EXPECT_EQ(request.find("TAIL"), std::string::npos);
    // The length in the note is that of the masked JSON text, braces and field name included, so
    // it is more than the 1,000,004 characters of the value.
    EXPECT_NE(request.find(std::to_string(korvane::utils::grpc::BaseGrpcService::maskedJson(big).size()) +
                           " bytes in all)"),
              std::string::npos);
    EXPECT_NE(log.find("\"uuid\": \"short-id\""), std::string::npos);
    EXPECT_NE(log.find("debug line"), std::string::npos);

    EXPECT_NE(console.find("Handler Request: "), std::string::npos) << console.substr(0, 300);
    EXPECT_EQ(console.find("TAIL"), std::string::npos);
    EXPECT_NE(console.find("debug line"), std::string::npos);
    EXPECT_NE(console.find("started line"), std::string::npos);
    EXPECT_NE(console.find("warning line"), std::string::npos);

    // Characters are not split: a cut in a multi-byte character drops all of it.
    const std::string cut = korvane::utils::grpc::BaseGrpcService::cutPayload(std::string(4095, 'a') + "\xC2\xB5" + "b");
    // The two-byte character occupies bytes 4096 and 4097, so a cut at 4096 would halve it. All of
    // it goes, leaving 4095 letters and three dots: 4098 characters to compare.
    EXPECT_EQ(cut.substr(0, 4098), std::string(4095, 'a') + "...");
    // Exactly 4096 bytes is still within the limit: the text comes back whole and without a note.
    EXPECT_EQ(korvane::utils::grpc::BaseGrpcService::cutPayload(std::string(4096, 'a')), std::string(4096, 'a'));
}

TEST_F(GrpcLoggingTest, ReflectionListsTheService) {
    LoggingTestServer server(false);
    // The stub is not called; making it fills the fixture's channel, which the next line needs.
    auto stub = stubFor(server);
    const auto services = listServicesByReflection(channel);
    EXPECT_NE(std::find(services.begin(), services.end(), "grpc.korvane.loggingtest.LoggingTestService"), services.end());
    // The reflection service lists itself among the services.
    EXPECT_NE(std::find(services.begin(), services.end(), "grpc.reflection.v1alpha.ServerReflection"), services.end());
}

TEST(StatusErrorText, SetsTheTextAndKeepsTheRestOfTheError) {
    proto::korvane::ds::status::RequestStatus status;
    // Starts out as a success so that the check below proves the helper turns it into a failure.
    status.set_successfull(true);
    status.mutable_error()->set_code(1002);
    status.mutable_error()->set_text("old");
    *status.mutable_extended_status() = packAny(common::UniqueID());
    korvane::utils::grpc::setStatusErrorText(&status, "Failed to get network settings from system: operation failed.");
    EXPECT_FALSE(status.successfull());
    EXPECT_EQ(status.error().code(), 1002);
    EXPECT_EQ(status.error().text(), "Failed to get network settings from system: operation failed.");
    // The packed message is empty, so what counts is that the field is still present, not what it
    // contains.
    EXPECT_TRUE(status.has_extended_status());

    // A status without any error: the helper has to create one, leaving the code at 0 and the
    // source unset.
    proto::korvane::ds::status::RequestStatus fresh;
    korvane::utils::grpc::setStatusErrorTextAndLog(&fresh, "Error: Failed to run command.");
    EXPECT_TRUE(fresh.has_error());
    EXPECT_EQ(fresh.error().code(), 0);
    EXPECT_FALSE(fresh.error().has_error_source());
}

TEST(TextFieldCheck, FindsANulInAnyTextFieldItCanReach) {
    namespace um = proto::korvane::ds::usermanagement;
    using korvane::utils::grpc::textFieldHoldingNul;
    // The explicit length is needed, since a string built from the literal alone would end at the
    // NUL.
    const std::string nul("a\0b", 3);
    um::User clean;
    clean.mutable_header()->set_name("Ann\tLee");  // other control characters are left to the fields' own rules
    clean.set_email("ann@example.org");
    EXPECT_EQ(textFieldHoldingNul(clean), std::nullopt);

    // Starting from a copy of the message just found free of NULs, each case differs from it in a
    // single field, so the reported path can only come from that field.
    um::User nested = clean;
    nested.mutable_header()->set_name(nul);
    EXPECT_EQ(textFieldHoldingNul(nested), "header.name");
    um::User email = clean;
    email.set_email(nul);
    EXPECT_EQ(textFieldHoldingNul(email), "email");
    um::Role listed;
    listed.add_permissions()->set_name("Cal settings");
    listed.add_permissions()->set_name(nul);
    // The second entry holds the NUL, so the search has to go past the first; the path does not
    // say which entry it was.
    EXPECT_EQ(textFieldHoldingNul(listed), "permissions.name");

    um::UserCredentials credentials;
    credentials.set_username(nul);
    common::GenericRequest packed;
    packed.mutable_data()->PackFrom(credentials);
    EXPECT_EQ(textFieldHoldingNul(packed), "data.username");
    // Only the type name changes and the packed bytes still contain the NUL, so the result turns
    // on whether the type can be found.
    packed.mutable_data()->set_type_url("type.googleapis.com/no.such.Type");
    EXPECT_EQ(textFieldHoldingNul(packed), std::nullopt);  // bytes of an unknown type are no text
}
