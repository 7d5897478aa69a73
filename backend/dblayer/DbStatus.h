#pragma once

#include <QSqlError>
#include <mutex>
#include <string>
#include <utility>

#include "dblayer/BaseDbManagementLayer.h"

#include "korvane_datastructures_status.pb.h"

// How the database layers report failures to gRPC clients, and the time stamp they write.
namespace korvane::dblayer {

using proto::korvane::ds::status::RequestStatus;

// Failed status from an SQL error: code 502 for a connection error, else 500; the text is
// the error kind's prefix followed by context; debugInfo holds the error's full text.
void setStatusFromSqlError(const QSqlError& sqlError, RequestStatus* status, const std::string& context);
// Failed status with the caller's own text, code and debug text.
void setStatusError(RequestStatus* status, const std::string& text, int code, const std::string& debugInfo);
// Failed status from the exception being handled: the mapper's SQL error as above, any other
// exception from the connection's last error, both without context.
void setStatusFromCurrentException(RequestStatus* status, const QSqlDatabase& connection);

// Runs one operation of a layer as the thread rule of BaseDbManagementLayer asks: under the
// layer's lock, with its connection. An exception the operation throws becomes the failed
// status (setStatusFromCurrentException); nothing leaves the layer.
//
// Called from the layer's callers' threads; it takes only the layer's recursive lock.
template <class Work>
void runOperation(BaseDbManagementLayer& layer, RequestStatus* status, Work&& work) {
    std::lock_guard<std::recursive_mutex> lock(layer.getMutex());
    QSqlDatabase* connection = layer.getDatabase();
    if (!connection) {
        setStatusFromSqlError(QSqlError("", "no database connection", QSqlError::ConnectionError), status, "");
        return;
    }
    try {
        std::forward<Work>(work)(*connection);
    } catch (...) {
        setStatusFromCurrentException(status, *connection);
    }
}

// Local time now, whole seconds, as "%Y-%m-%dT%H:%M:%S%z".
std::string currentTimestamp();

}  // namespace korvane::dblayer
