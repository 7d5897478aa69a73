#include "EndtestReplies.h"

#include <rapidjson/document.h>

#include "restkit/JsonHelpers.h"

namespace korvane::tools::prod::rest {

void sendError(restkit::Response& response, int status, const std::string& code, const std::string& detail) {
    response.status = status;
    response.json(restkit::errorBody(code, detail));
}

std::string firstLineTrimmed(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    const auto end = line.find_last_not_of(" \t\r\n\v\f");
    return end == std::string::npos ? "" : line.substr(0, end + 1);
}

void replyFromProcessResult(const ProcessResult& result, restkit::Response& response) {
    if (result.timedOut) {
        return sendError(response, 504, "timeout", "the endtest CLI did not finish in time and was terminated");
    }
    if (result.startFailed) {
        return sendError(response, 502, "bad_gateway",
                         "the endtest CLI could not be started: " + firstLineTrimmed(result.err));
    }
    rapidjson::Document reply;
    if (restkit::parseJson(result.out, reply) && reply.IsObject()) {
        response.status = 200;
        response.json(result.out);
        return;
    }
    const std::string detail = firstLineTrimmed(result.err);
    sendError(response, 502, "bad_gateway", detail.empty() ? "no JSON reply from the endtest CLI" : detail);
}

}  // namespace korvane::tools::prod::rest
