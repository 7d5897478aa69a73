#include "datastructures/RequestStatusCodes.h"

#include "datastructures/ProtoAny.h"

namespace korvane::datastructures {

using proto::korvane::ds::status::ErrorCode;
using proto::korvane::ds::status::RequestStatus;
namespace um = proto::korvane::ds::usermanagement;
namespace common = proto::korvane::ds::common;

DbFailureClass classifyDbFailure(DbFailure failure) {
    switch (failure) {
        case DbFailure::Connection:
            return {error_code::kDbConnection, "Db: Connection Error. ", ErrorCode::kDbConnectionError};
        case DbFailure::Statement:
            return {error_code::kDbError, "Db: Statement Error. ", ErrorCode::kDbStatementError};
        case DbFailure::Transaction:
            return {error_code::kDbError, "Db: Transaction Error. ", ErrorCode::kDbTransactionError};
        case DbFailure::Other:
            break;
    }
    return {error_code::kDbError, "Db: Unknown Error. ", ErrorCode::kDbError};
}

void setDbFailure(RequestStatus& status, DbFailure failure, const std::string& context,
                  const std::string& driverText) {
    setSettingsDbFailure(status, failure, context);
    auto* error = status.mutable_error();
    error->set_enum_code(classifyDbFailure(failure).enumCode);
    error->set_error_source(DB_LAYER_ERROR_SOURCE);
    error->set_debuginfo(driverText);
}

void setSettingsDbFailure(RequestStatus& status, DbFailure failure, const std::string& context) {
    const DbFailureClass kind = classifyDbFailure(failure);
    status.set_successfull(false);
    auto* error = status.mutable_error();
    error->set_code(kind.code);
    error->set_text(std::string(kind.text) + context);
}

void setFailure(RequestStatus& status, const std::string& text, int code) {
    status.set_successfull(false);
    auto* error = status.mutable_error();
    error->set_code(code);
    error->set_text(text);
}

void setSuccess(RequestStatus& status) {
    status.set_successfull(true);
    status.clear_error();
}

void setOutcome(RequestStatus& status, bool noError) {
    status.set_successfull(noError);
    status.clear_error();
}

void setUserManagementStatus(RequestStatus& status, um::StatusCode code) {
    um::ExtendedStatus extended;
    extended.set_status(code);
    status.set_successfull(code == um::kPasswordIsNotValid);
    *status.mutable_extended_status() = packAny(extended);
}

std::optional<um::StatusCode> userManagementStatus(const RequestStatus& status) {
    if (!status.has_extended_status()) return std::nullopt;
    auto extended = unpackAny<um::ExtendedStatus>(status.extended_status());
    if (!extended) return std::nullopt;
    return extended->status();
}

void setDataTransferOutcome(proto::korvane::ds::datatransfer::DataTransferResponse& response,
                            common::DataTransferStatusType type) {
    response.set_statustype(type);
    setOutcome(*response.mutable_status(), type == common::kNoError);
}

void setDeviceResetOutcome(proto::korvane::ds::devicereset::DeviceResetResponse& response,
                           proto::korvane::ds::devicereset::DeviceResetStatusType type) {
    response.set_statustype(type);
    setOutcome(*response.mutable_status(), type == proto::korvane::ds::devicereset::kNoError);
}

std::string dataTransferStatusText(common::DataTransferStatusType type) {
    switch (type) {
        case common::kNoError: return "Successful";
        case common::kNoUserPermission: return "Permission denied.";
        case common::kNoFileLocaionAccess: return "Invalid location.";
        case common::kInvalidFile: return "Invalid file.";
        case common::kInvalidFileContent: return "Invalid file content.";
        case common::kFileTampered: return "File is tampered.";
        case common::kDuplicateRecord: return "Bufferset/Buffer exists with same name.";
        case common::kUnsupported: return "Unsupported";
        case common::kInvalidRequest: return "InvalidRequest";
        default: break;
    }
    return "Unknown error occurred.";
}

}  // namespace korvane::datastructures
