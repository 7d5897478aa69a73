#pragma once

#include <QSqlDatabase>
#include <QUuid>
#include <string>

#include "korvane_datastructures_status.pb.h"

// Look-ups of pH buffers and buffer sets on the caller's connection, under the caller's lock.
// Identifiers are read with or without braces; anything else is the null id. A given status
// is filled when the answer is a failure; a null status reports nothing.
namespace korvane::dblayer::DbPhCalibrationManagementUtils {

using RequestStatus = proto::korvane::ds::status::RequestStatus;

bool phBuffer_exists(const std::string& bufferId, QSqlDatabase& db, RequestStatus* status);
bool phBufferset_exists(const std::string& buffersetId, QSqlDatabase& db, RequestStatus* status);

// The item's current_version_id; the null id after a failure.
QUuid get_phBuffer_current_version_id(const QUuid& bufferId, QSqlDatabase& db, RequestStatus* status);
std::string get_phBuffer_current_version_id(const std::string& bufferId, QSqlDatabase& db, RequestStatus* status);
QUuid get_phBufferset_current_version_id(const QUuid& buffersetId, QSqlDatabase& db, RequestStatus* status);
std::string get_phBufferset_current_version_id(const std::string& buffersetId, QSqlDatabase& db,
                                               RequestStatus* status);

// Whether the stored version's parent is the given item; a mismatch leaves the status alone.
bool phBuffer_version_belongs_to(const std::string& bufferId, const std::string& versionId, QSqlDatabase& db,
                                 RequestStatus* status);
bool phBufferset_version_belongs_to(const std::string& buffersetId, const std::string& versionId, QSqlDatabase& db,
                                    RequestStatus* status);

}  // namespace korvane::dblayer::DbPhCalibrationManagementUtils
