#pragma once

#include "korvane_datastructures_status.pb.h"

#include <QString>

namespace korvane::frontend {

// Why the backend did not do what a reply refuses, in the interface's language: that it did not
// answer, a name over the name cap, the user-management code the reply carries, a database
// failure; otherwise the backend's own text, or that it did not store the change.
QString refusalReason(const proto::korvane::ds::status::RequestStatus& status, bool answered = true);

// The same for a read the backend did not give: its last words say that it gave no data.
QString readRefusalReason(const proto::korvane::ds::status::RequestStatus& status, bool answered = true);

}  // namespace korvane::frontend
