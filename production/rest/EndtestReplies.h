#pragma once

#include <string>

#include "EndtestProcessRunner.h"
#include "restkit/Exchange.h"

namespace korvane::tools::prod::rest {

// status with the kit's error body {"error":code[,"detail":detail]}.
void sendError(restkit::Response& response, int status, const std::string& code, const std::string& detail = {});

// The text before the first line feed, without trailing white space.
std::string firstLineTrimmed(const std::string& text);

// The command line's JSON record as it printed it, or the gateway error its run calls for.
void replyFromProcessResult(const ProcessResult& result, restkit::Response& response);

}  // namespace korvane::tools::prod::rest
