#include "EndtestCmdHandlerFactory.h"

#include <stdexcept>

#include <QCoreApplication>

#include "AsyncCmdHandlers.h"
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

std::string EndtestCmdHandlerFactory::ImportedDirectory() { return Helper::RootedPath(IMPORTED_COMMAND_DIRECTORY); }

std::optional<std::string> EndtestCmdHandlerFactory::FindInstalled(const std::string& word) {
    return Helper::FindProgram(Helper::GetEndtestProgramName(word));
}

std::shared_ptr<BaseCmdHandler> EndtestCmdHandlerFactory::CreateCmdHandler(const std::string& word) {
    auto& log = logging::Logger::instance();
    const std::string directory = ImportedDirectory();
    if (const auto imported = Helper::FindImportedCommand(directory, word)) {
        log.information(word + ": imported command at: " + imported->program);
        // Downloaded code runs only when its manifest, digest and ownership check out.
        if (!Helper::IsImportedCommandTrusted(directory, *imported)) {
            throw std::runtime_error("Imported command failed verification");
        }
        auto handler = std::make_shared<ExternalCmdHandler>(word, word, imported->program, MakeGuiProcessEnvironment(),
                                                            kExternalCommandTimeoutMs);
        const ImportManifest& manifest = *imported->manifest;
        handler->SetOrigin(CommandOrigin{"imported", manifest.pack + " " + manifest.version, manifest.sha256.substr(0, 12)});
        return handler;
    }
    if (const auto path = FindInstalled(word)) {
        log.information(word + ": Command found at: " + *path);
        return std::make_shared<ExternalCmdHandler>(word, word, *path, MakeGuiProcessEnvironment(),
                                                    kExternalCommandTimeoutMs);
    }
    if (auto handler = CommandRegistry::Create(word)) return handler;
    const auto async = Helper::ParseAsyncCommandName(word);
    if (!async) throw std::runtime_error("Unsupported command");
    const auto& [prefix, command] = *async;
    const bool known = Helper::FindImportedCommand(directory, command) || FindInstalled(command) ||
                       CommandRegistry::HasCreator(command);
    if (!known) {
        log.information(word + ": Command not found at: " + command);
        throw std::runtime_error("Unsupported command");
    }
    log.information(word + ": Command found at: " + command);
    if (prefix == ASYNC_START_PREFIX) {
        return std::make_shared<AsyncStartCmdHandler>(word, command,
                                                      QCoreApplication::applicationFilePath().toStdString(),
                                                      MakeGuiProcessEnvironment(), kExternalCommandTimeoutMs);
    }
    if (prefix == ASYNC_STOP_PREFIX) {
        return std::make_shared<AsyncStopCmdHandler>(word, command, "", std::nullopt, kExternalCommandTimeoutMs);
    }
    return std::make_shared<AsyncStatusCmdHandler>(word, command, "", std::nullopt, kExternalCommandTimeoutMs);
}

std::vector<std::string> EndtestCmdHandlerFactory::GetImportedCommandLines() {
    std::vector<std::string> lines;
    for (const auto& entry : Helper::ListImportedCommands(ImportedDirectory())) {
        const char* relation = FindInstalled(entry.name)                 ? "replaces installed"
                               : CommandRegistry::HasCreator(entry.name) ? "replaces built-in"
                                                                         : "new";
        std::string line = entry.name + "  [imported, " + relation + "]";
        if (entry.manifest) {
            line += "  from " + entry.manifest->pack + " " + entry.manifest->version + ", sha256 " +
                    entry.manifest->sha256.substr(0, 12);
        }
        lines.push_back(line);
    }
    if (!lines.empty()) {
        lines.insert(lines.begin(), "Imported external commands (from a prodpack; run instead of an installed or "
                                    "built-in command of the same name):");
    }
    return lines;
}

std::vector<std::string_view> EndtestCmdHandlerFactory::GetHelpTexts() {
    std::vector<std::string_view> texts{asyncBlock(), kListHeader};
    for (const auto text : CommandRegistry::GetHelpTexts()) texts.push_back(text);
    return texts;
}

}  // namespace korvane::tools::prod
