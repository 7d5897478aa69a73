#pragma once

#include "korvane_datastructures_common.pb.h"

#include <string>

namespace korvane::frontend::user_management {

// The id a request names a record by.
inline proto::korvane::ds::common::UniqueID idOf(const std::string& uuid) {
    proto::korvane::ds::common::UniqueID id;
    id.set_uuid(uuid);
    return id;
}

// The message a reply carries; an empty one where it carries none.
template <typename Message>
Message unpacked(const proto::korvane::ds::common::GenericResponse& reply) {
    Message message;
    if (reply.has_data()) reply.data().UnpackTo(&message);
    return message;
}

}  // namespace korvane::frontend::user_management
