#pragma once

#include <grpcpp/channel.h>

#include <memory>
#include <string>
#include <vector>

// Asks a server's reflection service for the names of the services it serves, speaking the
// reflection protocol's wire form directly.
std::vector<std::string> listServicesByReflection(const std::shared_ptr<grpc::Channel>& channel);
