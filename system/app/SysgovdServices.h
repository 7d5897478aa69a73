#pragma once

#include "grpcserver/GrpcHost.h"
#include "power/PowerControllerBase.h"

#include <memory>

namespace korvane::sysgovd {

// The object graph of korvane-sysgovd: the engines and their services, registered with the
// host in the fixed order. Returns the power controller, which the monitor thread watches.
std::shared_ptr<system::PowerControllerBase> addSysgovServices(grpcserver::GrpcHost& host);

}  // namespace korvane::sysgovd
