/*
 * Turns a finished command into its detail JSON and its logbook record, masks confidential
 * replies, and reads from the environment who called the tool. ReadLogbookCaller and
 * ReadLogbookVia choose the variable family through the same function, so the two agree as long as
 * the environment stays unchanged between them. Their results are passed into BuildLogbookRecord,
 * which reads no environment itself.
 */
#include "RunRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "utils/ProtoJsonReader.h"

#include <cstdlib>

namespace korvane::tools::prod {

namespace {
const std::string kMasked = "***";

QString utf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

void addField(LogbookRecord& record, const char* key, const std::string& value) {
    record.fields.emplace_back(key, value);
}
}  // namespace

std::string FormatRunDetail(const std::string& command, const std::vector<std::string>& args,
                            const CommandOrigin& origin, const ExternalRunRecord& run) {
    QJsonArray arguments;
    for (const auto& arg : args) arguments.append(utf8(arg));
    QJsonObject detail{{"command", utf8(command)},
                       {"args", arguments},
                       {"origin", utf8(origin.origin)},
                       {"stdout", utf8(run.stdout)},
                       {"stderr", utf8(run.stderr)},
                       {"exit_code", run.exit_code},
                       {"crashed", run.crashed},
                       {"duration_ms", static_cast<qint64>(run.duration_ms)}};
    // The pack and its hash are added for imported commands; for other origins the two keys are
    // absent, not empty.
    if (origin.origin == "imported") {
        detail.insert("pack", utf8(origin.pack));
        detail.insert("sha12", utf8(origin.sha12));
    }
    return QJsonDocument(QJsonObject{{"detail", detail}}).toJson(QJsonDocument::Compact).toStdString();
}

LogbookRecord BuildLogbookRecord(const std::string& command, const std::vector<std::string>& args,
                                 const CmdExeStatus& status, std::int64_t durationMs, bool confidentialArgs,
                                 const std::optional<std::string>& via, bool confidentialReply,
                                 const LogbookCaller& caller) {
    LogbookRecord record;
    record.source = "endtest-cli";
    record.action = command;
    // The execution status is looked at first, so ERROR together with FAILED is logged as Error.
    // What is neither of the two counts as Passed, an empty result included.
    record.result = status.cmd_execution_status() == "ERROR" ? LogbookResult::Error
                    : status.cmd_result() == "FAILED"       ? LogbookResult::Failed
                                                            : LogbookResult::Passed;
    if (!args.empty()) {
        std::string joined;
        // Argument boundaries are not kept: "a b" and "c" become "a b c".
        for (const auto& arg : args) joined += (joined.empty() ? "" : " ") + arg;
        addField(record, "args", confidentialArgs ? kMasked : joined);
    }
    const std::string& result = status.cmd_result();
    // PASSED and FAILED are already told by record.result, so just other text gets an "out" field.
    if (!result.empty() && result != "PASSED" && result != "FAILED") {
        addField(record, "out", confidentialReply ? kMasked : TruncateWithEllipsis(result, 64));
    }
    if (!status.debug_info().empty()) addField(record, "info", TruncateWithEllipsis(status.debug_info(), 128));
    addField(record, "ms", std::to_string(durationMs));
    if (via && !via->empty()) addField(record, "via", *via);
    if (!caller.client.empty()) addField(record, "client", caller.client);
    if (!caller.local.empty()) addField(record, "local", caller.local);
    if (!caller.webUser.empty()) addField(record, "web_user", caller.webUser);
    return record;
}

std::string MaskConfidentialReply(const std::string& reply) {
    CmdExeStatus status;
    // In a reply that does not parse, the confidential part cannot be told from the rest, so the
    // whole text is withheld.
    if (!korvane::utils::readProtoJson(reply, status)) return "(reply withheld)";
    if (!status.cmd_result().empty()) status.set_cmd_result(kMasked);
    CmdAsyncStatus async;
    // An asynchronous status carries a second copy of the reply inside result_any, both parsed and
    // raw, and both are masked. Empty results stay empty, so a reader still sees that there was
    // none.
    if (status.has_result_any() && status.result_any().UnpackTo(&async)) {
        if (!async.cmd_status().cmd_result().empty()) async.mutable_cmd_status()->set_cmd_result(kMasked);
        if (async.has_cmd_status_raw()) async.set_cmd_status_raw(kMasked);
        // UnpackTo filled a separate message, so the masked one must be packed back to take
        // effect.
        status.mutable_result_any()->PackFrom(async);
    }
    return Helper::ToJson(status);
}

// An unset variable and an empty one both give an empty string; ReadLogbookVia keeps the two
// apart.
std::string GetEnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

namespace {
// The variables of one family that names the caller of the command line.
struct CallerVariables {
    // These members hold names of environment variables, not their values.
    const char* via;
    const char* client;
    const char* local;
    const char* webUser;
};
// Set by any caller, and by the unit of an asynchronous command.
const CallerVariables PROD_LOGBOOK{"KVN_PROD_LOGBOOK_VIA", "KVN_PROD_LOGBOOK_CLIENT", "KVN_PROD_LOGBOOK_LOCAL",
                                   "KVN_PROD_LOGBOOK_WEB_USER"};
// Set by the end-test REST server for the one run it starts.
const CallerVariables REST_SERVER{"KVN_FACTORYLOG_VIA", "KVN_FACTORYLOG_CLIENT", "KVN_FACTORYLOG_LOCAL",
                                  "KVN_FACTORYLOG_WEB_USER"};

// One family names the caller, never a mix: the REST server's when any of its variables is
// set (it sets them for this run alone, over whatever its own environment holds), else the other.
const CallerVariables& callerVariables() {
    // A variable that is set but empty also selects the REST server's family.
    for (const char* name : {REST_SERVER.via, REST_SERVER.client, REST_SERVER.local, REST_SERVER.webUser})
        if (std::getenv(name) != nullptr) return REST_SERVER;
    return PROD_LOGBOOK;
}
}  // namespace

LogbookCaller ReadLogbookCaller() {
    const CallerVariables& names = callerVariables();
    return LogbookCaller{GetEnvironmentValue(names.client), GetEnvironmentValue(names.local),
                         GetEnvironmentValue(names.webUser)};
}

std::optional<std::string> ReadLogbookVia() {
    const char* value = std::getenv(callerVariables().via);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

std::string TruncateWithEllipsis(const std::string& text, std::size_t maxBytes) {
    // The limit counts bytes, and the ellipsis adds three more in UTF-8: with a limit of 64, a
    // text of 65 bytes becomes 67.
    if (text.size() <= maxBytes) return text;
    return text.substr(0, maxBytes) + "\xE2\x80\xA6";
}

}  // namespace korvane::tools::prod
