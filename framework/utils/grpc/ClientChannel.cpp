#include "ClientChannel.h"

#include "MessageLimits.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>
#include <grpcpp/support/channel_arguments.h>

#include <charconv>
#include <cstdlib>

namespace korvane::utils::grpc {

namespace {

// A process without a server of its own polls a channel's reconnection only every 5 s; with
// this, a restarted server is noticed as soon as the capped back-off allows. Set before gRPC
// starts, unless the environment chose another value.
const bool kClientPollingConfigured = [] {
    ::setenv("GRPC_CLIENT_CHANNEL_BACKUP_POLL_INTERVAL_MS", "100", 0);
    return true;
}();

// "localhost:" and the port the variable names when it is a fixed port (1 to 65535), else the default.
std::string localTarget(const char* portVariable, const char* defaultPort) {
    const char* text = std::getenv(portVariable);
    const std::string port = text != nullptr ? text : "";
    int value = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    const bool fixed = !port.empty() && error == std::errc() && end == port.data() + port.size() && value >= 1 &&
                       value <= 65535;
    return "localhost:" + (fixed ? port : std::string(defaultPort));
}

}  // namespace

std::shared_ptr<::grpc::Channel> makeClientChannel(const std::string& target) {
    ::grpc::ChannelArguments arguments;
    // The first retry after half a second; a connection attempt itself keeps gRPC's own time-out
    // (20 s), so a call to a server that is held, not gone, waits within its deadline instead of
    // failing as soon as the handshake is late.
    arguments.SetInt(GRPC_ARG_INITIAL_RECONNECT_BACKOFF_MS, 500);
    arguments.SetInt(GRPC_ARG_MAX_RECONNECT_BACKOFF_MS, MAX_RECONNECT_BACKOFF_MS);
    // A connection of its own: a new channel to an unreachable server fails its first call at once
    // instead of waiting out the back-off of another channel's failed connection.
    arguments.SetInt(GRPC_ARG_USE_LOCAL_SUBCHANNEL_POOL, 1);
    applyMessageLimits(arguments);
    return ::grpc::CreateCustomChannel(target, ::grpc::InsecureChannelCredentials(), arguments);
}

std::string backendTarget() { return localTarget("KORVANE_LEDGERD_GRPC_PORT", "50051"); }
std::string systemServiceTarget() { return localTarget("KORVANE_SYSGOVD_GRPC_PORT", "50061"); }
std::string masterServiceTarget() { return localTarget("KORVANE_KEYSTONED_GRPC_PORT", "50060"); }

}  // namespace korvane::utils::grpc
