#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "BaseCmdHandler.h"
#include "LogbookRecord.h"

namespace korvane::tools::prod {

// Who called the command line, from the KVN_PROD_LOGBOOK_* variables, or from the
// KVN_FACTORYLOG_* ones that the end-test REST server sets, which win when set.
struct LogbookCaller {
    std::string client;
    std::string local;
    std::string webUser;
};

std::string FormatRunDetail(const std::string& command, const std::vector<std::string>& args,
                            const CommandOrigin& origin, const ExternalRunRecord& run);
LogbookRecord BuildLogbookRecord(const std::string& command, const std::vector<std::string>& args,
                                 const CmdExeStatus& status, std::int64_t durationMs, bool confidentialArgs,
                                 const std::optional<std::string>& via, bool confidentialReply,
                                 const LogbookCaller& caller);
std::string MaskConfidentialReply(const std::string& reply);
LogbookCaller ReadLogbookCaller();
// The "via" of the caller's family, absent when its variable is not set.
std::optional<std::string> ReadLogbookVia();
std::string GetEnvironmentValue(const char* name);
std::string TruncateWithEllipsis(const std::string& text, std::size_t maxBytes);

}  // namespace korvane::tools::prod
