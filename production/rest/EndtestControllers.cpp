#include "EndtestControllers.h"

#include <Poco/String.h>
#include <Poco/URI.h>

#include <sys/stat.h>

#include "CliInvocation.h"
#include "CommandPolicy.h"
#include "EndtestReplies.h"
#include "EndtestRequests.h"
#include "StaticFiles.h"
#include "logging/Logger.h"

namespace korvane::tools::prod::rest {

namespace {

using logging::logError;
using logging::logWarning;

const std::string kCommandsPath = "/api/v1/endtest/commands";

bool isRegularFile(const std::string& path) {
    struct stat entry {};
    return ::lstat(path.c_str(), &entry) == 0 && S_ISREG(entry.st_mode);
}

template <class Controller>
restkit::RouteDef route(restkit::HttpMethod method, std::string path, std::string name,
                        const std::shared_ptr<ServiceContext>& context) {
    restkit::RouteDef definition;
    definition.method = method;
    definition.path = std::move(path);
    definition.factory = [context] { return std::make_unique<Controller>(context); };
    definition.meta.summary = std::move(name);
    definition.meta.authRequired = false;
    return definition;
}

}  // namespace

void CommandListController::get(const restkit::Request& request, restkit::Response& response) {
    const ProcessResult result = runEndtestCli(*context, request, listingCliArgs());
    if (result.timedOut || result.startFailed || result.exitCode != 0) return replyFromProcessResult(result, response);
    response.status = 200;
    response.json(parseCommandListing(
        result.out, [this](const std::string& name) { return isCommandAllowed(context->allowedCommands, name); }));
}

std::string CommandController::commandNameFromPath(const restkit::Request& request, restkit::Response& response) const {
    const auto found = request.params.find("cmd");
    if (found == request.params.end() || !isValidCommandName(found->second)) {
        sendError(response, 400, "bad_request", "invalid command name");
        return "";
    }
    return found->second;
}

void CommandController::get(const restkit::Request& request, restkit::Response& response) {
    const std::string name = commandNameFromPath(request, response);
    if (name.empty() || checkPolicy(*context, request, name, response)) return;
    if (isReadOnlyCommand(name)) return runCommand(request, name, {}, response);
    response.headers["Allow"] = "POST";
    sendError(response, 405, "method_not_allowed", "use POST for " + name);
}

void CommandController::post(const restkit::Request& request, restkit::Response& response) {
    const std::string name = commandNameFromPath(request, response);
    if (name.empty() || checkPolicy(*context, request, name, response)) return;
    const ParsedArgs parsed = parseArgsBody(request.body);
    if (!parsed.error.empty()) return sendError(response, 400, "bad_request", parsed.error);
    runCommand(request, name, parsed.args, response);
}

void CommandController::put(const restkit::Request& r, restkit::Response& s) { replyMethodNotAllowed(r, s); }
void CommandController::patch(const restkit::Request& r, restkit::Response& s) { replyMethodNotAllowed(r, s); }
void CommandController::del(const restkit::Request& r, restkit::Response& s) { replyMethodNotAllowed(r, s); }
void CommandController::options(const restkit::Request& r, restkit::Response& s) { replyMethodNotAllowed(r, s); }

void CommandController::runCommand(const restkit::Request& request, const std::string& name,
                                   const std::vector<std::string>& args, restkit::Response& response) const {
    std::unique_lock<std::mutex> busy(context->busyMutex, std::defer_lock);
    if (needsBusyLock(name) && !busy.try_lock()) {
        logWarning() << "endtest-rest: " << name << " refused, another command is running";
        return sendError(response, 409, "busy", "another state-changing command is running");
    }
    const ProcessResult result = runEndtestCli(*context, request, buildCliArgs(name, args));
    if (result.timedOut) logError() << "endtest-rest: " << name << " timed out and was terminated";
    replyFromProcessResult(result, response);
}

void CommandController::replyMethodNotAllowed(const restkit::Request& request, restkit::Response& response) const {
    const auto found = request.params.find("cmd");
    const bool readOnly = found != request.params.end() && isReadOnlyCommand(found->second);
    response.headers["Allow"] = readOnly ? "GET, HEAD, POST" : "POST";
    sendError(response, 405, "method_not_allowed");
}

void StaticFileController::get(const restkit::Request& request, restkit::Response& response) {
    const auto found = request.params.find("file");
    const std::string name = found == request.params.end() ? "index.html" : found->second;
    const std::string type = mimeTypeFor(name);
    const std::string path = context->wwwDir + "/" + name;
    if (!isValidFileName(name) || type.empty() || !isRegularFile(path)) return sendError(response, 404, "not_found");
    response.status = 200;
    response.headers["Cache-Control"] = "no-cache";
    response.headers["X-Content-Type-Options"] = "nosniff";
    response.headers["Content-Security-Policy"] = "default-src 'self'; frame-ancestors 'none'";
    response.headers["Content-Type"] = type;
    response.streamFile = path;
    response.deleteAfterSend = false;
}

bool SameOriginCheck::before(restkit::Request& request, restkit::Response& response, restkit::RequestContext&) {
    const std::string origin = request.headers.get("Origin", "");
    if (origin.empty()) return true;
    const std::string host = request.headers.get("Host", "");
    try {
        const Poco::URI uri(origin);
        const std::string authority = uri.getAuthority();
        if (!host.empty() && Poco::icompare(authority, host) == 0) return true;
    } catch (const Poco::Exception&) {
    }
    sendError(response, 403, "not_allowed", "cross-origin request");
    return false;
}

std::vector<restkit::RouteDef> BuildRoutes(const std::shared_ptr<ServiceContext>& context) {
    using restkit::HttpMethod;
    return {
        route<CommandListController>(HttpMethod::Get, kCommandsPath, "endtest command list", context),
        route<CommandController>(HttpMethod::Any, kCommandsPath + "/{cmd}", "endtest command", context),
        route<StaticFileController>(HttpMethod::Get, "/", "web page", context),
        route<StaticFileController>(HttpMethod::Get, "/{file}", "web page", context),
    };
}

}  // namespace korvane::tools::prod::rest
