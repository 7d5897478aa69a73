#pragma once

#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_datatransfer.pb.h"
#include "korvane_datastructures_devicereset.pb.h"
#include "korvane_datastructures_status.pb.h"
#include "korvane_datastructures_usermanagement_ng.pb.h"

#include <optional>
#include <string>

namespace korvane::datastructures {

// Numeric codes of Error.code.
namespace error_code {
constexpr int kDbError = 500;
constexpr int kDbConnection = 502;
constexpr int kSettingsNotFound = 404;
constexpr int kNotSupported = 405;
constexpr int kNetworkSettingsDiffer = 1001;
constexpr int kNetworkSettingsFromSystem = 1002;
constexpr int kNetworkSettingsFromDb = 1003;
}  // namespace error_code

// Value of Error.error_source for errors of the database layer.
inline const std::string DB_LAYER_ERROR_SOURCE = "dblayer";

// Kinds of database failure the database layer tells apart.
enum class DbFailure { Connection, Statement, Transaction, Other };

struct DbFailureClass {
    int code;
    const char* text;
    proto::korvane::ds::status::ErrorCode enumCode;
};

// Code, text prefix and classification of each failure kind.
DbFailureClass classifyDbFailure(DbFailure failure);

// Database layer: successfull false; code, text (prefix + context), enum_code, error_source
// "dblayer" and debugInfo (the driver's text, present even when empty).
void setDbFailure(proto::korvane::ds::status::RequestStatus& status, DbFailure failure,
                  const std::string& context, const std::string& driverText);

// Application-settings layer: the same code and text, without source, enum code and detail.
void setSettingsDbFailure(proto::korvane::ds::status::RequestStatus& status, DbFailure failure,
                          const std::string& context);

// A failure told by text and, where its table names one, a code.
void setFailure(proto::korvane::ds::status::RequestStatus& status, const std::string& text, int code = 0);

// Success: successfull true and no error.
void setSuccess(proto::korvane::ds::status::RequestStatus& status);

// Replies with an outcome enumeration: successfull exactly for its "no error" value, no error.
void setOutcome(proto::korvane::ds::status::RequestStatus& status, bool noError);

// User-management failure: successfull false and an ExtendedStatus with the code packed into
// extended_status; an error set by the database layer stays. kPasswordIsNotValid comes with
// successfull true.
void setUserManagementStatus(proto::korvane::ds::status::RequestStatus& status,
                             proto::korvane::ds::usermanagement::StatusCode code);

// The user-management code packed into extended_status, if any.
std::optional<proto::korvane::ds::usermanagement::StatusCode> userManagementStatus(
    const proto::korvane::ds::status::RequestStatus& status);

// Outcome of a data-transfer reply: the status type, and successfull exactly for kNoError.
void setDataTransferOutcome(proto::korvane::ds::datatransfer::DataTransferResponse& response,
                            proto::korvane::ds::common::DataTransferStatusType type);

// Outcome of a device-reset reply, by the same rule.
void setDeviceResetOutcome(proto::korvane::ds::devicereset::DeviceResetResponse& response,
                           proto::korvane::ds::devicereset::DeviceResetStatusType type);

// The message that the touch interface shows for a data-transfer outcome.
std::string dataTransferStatusText(proto::korvane::ds::common::DataTransferStatusType type);

}  // namespace korvane::datastructures
