#pragma once

#include <chrono>
#include <string_view>

namespace korvane::utils::grpc {

// The deadline of a touch-interface call, from one table: the long transfers (the write of a
// buffer import included) and the factory reset get 15 min, the AutoRead, discovery and
// calibration-status polls 2 s (they run on the interface's thread: a stalled backend must not
// hold it), the other calls of the services that may wait for a sensor 30 s, every other call
// 5 s. service is the full gRPC service name, rpc the method name.
std::chrono::milliseconds callDeadline(std::string_view service, std::string_view rpc);

inline constexpr std::chrono::milliseconds LONG_TRANSFER_DEADLINE = std::chrono::minutes(15);
inline constexpr std::chrono::milliseconds SENSOR_CALL_DEADLINE = std::chrono::seconds(30);
inline constexpr std::chrono::milliseconds POLL_CALL_DEADLINE = std::chrono::seconds(2);
inline constexpr std::chrono::milliseconds DEFAULT_CALL_DEADLINE = std::chrono::seconds(5);

}  // namespace korvane::utils::grpc
