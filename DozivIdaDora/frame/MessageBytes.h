#pragma once

#include "InterModuleFrame.h"

#include <google/protobuf/message_lite.h>

namespace korvane::intermodule {

// A message as the payload of a frame, and back.
inline Bytes ToBytes(const google::protobuf::MessageLite& message) {
    Bytes bytes(message.ByteSizeLong());
    message.SerializeToArray(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

inline bool FromBytes(const Bytes& payload, google::protobuf::MessageLite& message) {
    return message.ParseFromArray(payload.data(), static_cast<int>(payload.size()));
}

}  // namespace korvane::intermodule
