#include "EndtestCmdHandlerFactory.h"

#include <stdexcept>

#include "CommandRegistry.h"
#include "ExternalCmdHandler.h"
#include "logging/Logger.h"

namespace korvane::tools::prod {

namespace {
// Left part padded so that every description starts after 61 characters.
std::string asyncLine(const std::string& left, const std::string& description) {
    return left + std::string(left.size() < 61 ? 61 - left.size() : 0, ' ') + description + "\n";
}

const std::string& asyncBlock() {
    static const std::string block =
        "\nAsynchronous Command Execution: \n\n" +
        asyncLine("  X_ASYNC_START_<command_name> <arg1> <arg2> ... <argN>", "Execute the command asynchronously.") +
        asyncLine("  X_ASYNC_STOP_<command_name>", "Stop the asynchronous command execution.") +
        asyncLine("  X_ASYNC_STATUS_<command_name>", "Get the status of the asynchronous command execution. ") +
        "  For example: \n" +
        asyncLine("            X_ASYNC_START_SET_POWER_HIGH", "Start set power high command asynchronously.") +
        asyncLine("            X_ASYNC_STOP_SET_POWER_HIGH", "Stop the set power high command execution.") +
        asyncLine("            X_ASYNC_STATUS_SET_POWER_HIGH", "Get the status of the set power high command execution.") +
        "\n";
    return block;
}
const char* const kListHeader = "List of supported commands:\n";
}  // namespace

std::shared_ptr<BaseCmdHandler> EndtestCmdHandlerFactory::CreateCmdHandler(const std::string& word) {
    if (const auto path = Helper::FindProgram(Helper::GetEndtestProgramName(word))) {
        logging::Logger::instance().information(word + ": Command found at: " + *path);
        return std::make_shared<ExternalCmdHandler>(word, word, *path, std::nullopt, kExternalCommandTimeoutMs);
    }
    if (auto handler = CommandRegistry::Create(word)) return handler;
    throw std::runtime_error("Unsupported command");
}

std::vector<std::string_view> EndtestCmdHandlerFactory::GetHelpTexts() {
    std::vector<std::string_view> texts{asyncBlock(), kListHeader};
    for (const auto text : CommandRegistry::GetHelpTexts()) texts.push_back(text);
    return texts;
}

}  // namespace korvane::tools::prod
