/*
 * Runs a gRPC server on one port for a set of registered services. Services are added first, then
 * initialize() settles the port, builds and starts the server, and proves that it answers by
 * connecting to it. A start that fails after the port is settled logs the reason and goes through
 * uninitialize(), which the destructor also calls. An interceptor attached to the calls replaces
 * the library's silent error for unreadable requests.
 */
#include "grpcserver/GrpcHost.h"

#include "logging/Logger.h"
#include "utils/grpc/MessageLimits.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/ext/proto_server_reflection_plugin.h>
#include <grpcpp/security/credentials.h>
#include <grpcpp/security/server_credentials.h>
#include <grpcpp/server_builder.h>
#include <grpcpp/support/server_interceptor.h>

#include <Poco/Exception.h>
#include <Poco/Net/ServerSocket.h>

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace korvane::grpcserver {

namespace {
constexpr int MAX_PORT = 65535;

// Why the loopback port cannot be bound, as a bind of it with gRPC's options (address reuse, no
// port sharing) answers; "" when it binds. gRPC keeps its own reason to itself.
std::string bindFailure(int port) {
    // Port 0 asks the system to choose, so there is no particular port to probe.
    if (port <= 0 || port > MAX_PORT) return {};
    try {
        Poco::Net::ServerSocket probe;
        probe.bind(Poco::Net::SocketAddress("127.0.0.1", static_cast<Poco::UInt16>(port)), true, false);
        return {};
    } catch (const Poco::Exception& e) {
        return e.code() > 0 ? std::strerror(e.code()) : e.message();
    }
}
// A request the library cannot read into its message (a text field that is not UTF-8, or bytes
// of no message) never reaches its handler, and the library answers INTERNAL without a word. The
// caller is told instead that the request was refused and why.
constexpr const char* UNREADABLE_REQUEST =
    "Request refused: it is not a valid message (a text field that is not valid UTF-8, or malformed data)";

class UnreadableRequestInterceptor final : public ::grpc::experimental::Interceptor {
public:
    void Intercept(::grpc::experimental::InterceptorBatchMethods* methods) override {
        using Hook = ::grpc::experimental::InterceptionHookPoints;
        // A null message after the receive step means that the request couldn't be read; the flag
        // carries this to the later status step of the same call.
        if (methods->QueryInterceptionHookPoint(Hook::POST_RECV_MESSAGE) && methods->GetRecvMessage() == nullptr)
            unreadable = true;
        if (methods->QueryInterceptionHookPoint(Hook::PRE_SEND_STATUS) && unreadable) {
            const ::grpc::Status sent = methods->GetSendStatus();
            // An INTERNAL status that has a message of its own is left as it is; only the empty
            // one is replaced.
            if (sent.error_code() == ::grpc::StatusCode::INTERNAL && sent.error_message().empty())
                methods->ModifySendStatus(::grpc::Status(::grpc::StatusCode::INVALID_ARGUMENT, UNREADABLE_REQUEST));
        }
        // Without Proceed() the call would not go on.
        methods->Proceed();
    }

private:
    bool unreadable = false;
};

class UnreadableRequestInterceptorFactory final : public ::grpc::experimental::ServerInterceptorFactoryInterface {
public:
    ::grpc::experimental::Interceptor* CreateServerInterceptor(::grpc::experimental::ServerRpcInfo*) override {
        // gRPC takes ownership of the returned pointer.
        return new UnreadableRequestInterceptor;
    }
};
}  // namespace

GrpcHost::GrpcHost(GrpcHostSettings s) : settings(std::move(s)), listeningPort(settings.port) {}

GrpcHost::~GrpcHost() { uninitialize(); }

GrpcHost& GrpcHost::addService(std::shared_ptr<::grpc::Service> service) {
    services.push_back(std::move(service));
    return *this;
}

// An unset or empty variable keeps the configured port. Otherwise the whole text must be a number
// from 0 to 65535: 8080 is taken, while 8080x fails because parsing stops before the end, and
// 70000 because it is too large.
bool GrpcHost::resolvePort() {
    const char* text = settings.portVariable.empty() ? nullptr : std::getenv(settings.portVariable.c_str());
    if (!text || !*text) return true;
    int value = -1;
    const char* end = text + std::strlen(text);
    const auto parsed = std::from_chars(text, end, value);
    if (parsed.ec != std::errc() || parsed.ptr != end || value < 0 || value > MAX_PORT) {
        logging::logCritical() << settings.title << ": " << settings.portVariable << " is not a port number: '"
                               << text << "'";
        return false;
    }
    listeningPort = value;
    return true;
}

bool GrpcHost::initialize() {
    if (!resolvePort()) return false;
    const std::string requested = address();
    // Kept because listeningPort may be overwritten with 0 when binding fails, and bindFailure(0)
    // gives no reason.
    const int requestedPort = listeningPort;

    ::grpc::reflection::InitProtoReflectionServerBuilderPlugin();
    ::grpc::ServerBuilder builder;
    // gRPC shares ports between its servers by default; a port in use must refuse the start.
    builder.AddChannelArgument(GRPC_ARG_ALLOW_REUSEPORT, 0);
    utils::grpc::applyMessageLimits(builder);
    int selected = 0;
    builder.AddListeningPort(requested, ::grpc::InsecureServerCredentials(), &selected);
    for (const auto& service : services) builder.RegisterService(service.get());
    std::vector<std::unique_ptr<::grpc::experimental::ServerInterceptorFactoryInterface>> interceptors;
    interceptors.push_back(std::make_unique<UnreadableRequestInterceptorFactory>());
    builder.experimental().SetInterceptorCreators(std::move(interceptors));
    server = builder.BuildAndStart();
    // With port 0 requested, selected holds the port the system chose; it has to be stored before
    // address() is used again.
    if (server) listeningPort = selected;
    if (!server || selected == 0 || !portAnswers()) {
        const bool bound = server && selected != 0;
        const std::string reason = bound ? "the port does not answer" : bindFailure(requestedPort);
        logging::logCritical() << settings.title << " cannot listen on: " << requested
                               << (reason.empty() ? "" : " (" + reason + ")");
        // This also empties services, so they have to be added again before another attempt.
        uninitialize();
        return false;
    }
    logging::logInformation() << settings.title << " is listening on: " << address();
    return true;
}

bool GrpcHost::portAnswers() const {
    auto channel = ::grpc::CreateChannel(address(), ::grpc::InsecureChannelCredentials());
    return channel->WaitForConnected(std::chrono::system_clock::now() + settings.answerTimeout);
}

void GrpcHost::uninitialize() {
    if (server) {
        // Streams are ended first, because a running stream would otherwise hold up the shutdown
        // until its deadline, when the remaining calls are cancelled.
        for (const auto& service : services) {
            if (auto* streaming = dynamic_cast<StreamingService*>(service.get())) streaming->endStreams();
        }
        server->Shutdown(std::chrono::system_clock::now() + settings.shutdownDeadline);
        server->Wait();
        server.reset();
    }
    // The server was given raw service pointers, so the services may be released only after it is
    // gone. A repeated call finds no server and an empty list.
    services.clear();
}

}  // namespace korvane::grpcserver
