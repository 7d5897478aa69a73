#include "Helper.h"

namespace korvane::tools::prod {

namespace {
CmdExeStatus status(std::string_view name, const char* execution, std::string_view result) {
    CmdExeStatus record;
    record.set_id(std::string(name));
    record.set_cmd_execution_status(execution);
    record.set_cmd_result(std::string(result));
    return record;
}
}  // namespace

CmdExeStatus Helper::CreatePassedStatus(std::string_view name) { return status(name, "SUCCESSFUL", "PASSED"); }

CmdExeStatus Helper::CreateFailedStatus(std::string_view name) { return status(name, "SUCCESSFUL", "FAILED"); }

CmdExeStatus Helper::CreateSuccessStatus(std::string_view name, std::string_view result) {
    return status(name, "SUCCESSFUL", result);
}

CmdExeStatus Helper::CreateErrorStatus(std::string_view name, std::string_view error) {
    CmdExeStatus record = status(name, "ERROR", "");
    if (!error.empty()) record.set_debug_info(std::string(error));
    return record;
}

}  // namespace korvane::tools::prod
