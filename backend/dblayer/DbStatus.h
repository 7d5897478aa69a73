#pragma once

#include <QSqlError>
#include <string>

#include "korvane_datastructures_status.pb.h"

// How the database layers report failures to gRPC clients, and the time stamp they write.
namespace korvane::dblayer {

using proto::korvane::ds::status::RequestStatus;

// Failed status from an SQL error: code 502 for a connection error, else 500; the text is
// the error kind's prefix followed by context; debugInfo holds the error's full text.
void setStatusFromSqlError(const QSqlError& sqlError, RequestStatus* status, const std::string& context);
// Failed status with the caller's own text, code and debug text.
void setStatusError(RequestStatus* status, const std::string& text, int code, const std::string& debugInfo);
// Local time now, whole seconds, as "%Y-%m-%dT%H:%M:%S%z".
std::string currentTimestamp();

}  // namespace korvane::dblayer
