#include "FinalizeCommands.h"

#include "CommandRegistry.h"
#include "logging/Logger.h"

namespace korvane::tools::prod {

FinalizeEndtestCmdHandler::FinalizeEndtestCmdHandler()
    : InternalCmdHandler("FINALIZE_ENDTEST", CommandRegistry::HelpText("FINALIZE_ENDTEST")) {}

CmdExeStatus FinalizeEndtestCmdHandler::Execute_Impl(const std::vector<std::string>&) {
    auto& log = logging::Logger::instance();
    if (Helper::SetEndtestPerformed()) {
        log.information(GetName() + ": Endtest finalized successfully set");
        return Helper::CreatePassedStatus(GetName());
    }
    log.error(GetName() + ": Failed to finalize endtest");
    return Helper::CreateErrorStatus(GetName(), "Failed to setfinalize endtest flag");
}

SensorManagerCmdHandler::SensorManagerCmdHandler(std::string_view name, std::string_view description)
    : BaseCmdHandler(name, description) {}

CmdExeStatus SensorManagerCmdHandler::Execute_Impl(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        return Helper::CreateErrorStatus(GetName(), "Expected exactly one action argument <START|STOP>.");
    }
    const std::string& action = args.front();
    bool done = false;
    if (action == "START") {
        done = Helper::StartSensorManagerService(false);
    } else if (action == "STOP") {
        done = Helper::StopSensorManagerService(false);
    } else {
        return Helper::CreateErrorStatus(GetName(), "Unrecognized action '" + action + "'. Expected START or STOP.");
    }
    if (!done) return Helper::CreateErrorStatus(GetName(), "Failed to " + action + " korvane-probelinkd");
    return Helper::CreatePassedStatus(GetName());
}

}  // namespace korvane::tools::prod
