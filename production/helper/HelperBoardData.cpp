/*
 * Reads and writes the production data of the Bulp and VEX boards by running one external program
 * per request. Bulp requests go through runWirecli and are answered in JSON, while VEX requests go
 * through sendVexCommand and are answered in plain text behind a fixed prefix. The read methods
 * turn a failed child or an unusable answer into an empty optional and log which of the two it
 * was. Both write methods take the board serial from MakeProductionSerial.
 */
#include <rapidjson/document.h>

#include <chrono>
#include <thread>

#include "Helper.h"
#include "HelperChild.h"
#include "logging/Logger.h"
#include "utils/BoundedJson.h"
#include "utils/ProgramTable.h"

namespace korvane::tools::prod {

namespace {

// The limit holds for each child, so WriteVexProductionData, which runs two, can wait for it
// twice.
constexpr int kBoardTimeoutMs = 10000;
const std::string kAdditionalInfo = "82362";
// The two boards get the date in different forms, without and with dots, so the constants cannot
// be merged.
const std::string kBulpProductionDate = "18082025";
const std::string kVexProductionDate = "18.08.2025";
const std::string kVexAnswerPrefix = "I.26#";
// Five prefix characters plus one: "I.26#0ABC" yields "ABC".
constexpr std::size_t kVexAnswerHeader = 6;  // the prefix and the character behind it

void pauseBeforeFirstChild() { std::this_thread::sleep_for(std::chrono::microseconds(500)); }

ChildOutcome runWirecli(QStringList arguments) {
    // Prepending in reverse order puts "-t" and the device before the caller's options: {"-c",
    // "3"} becomes -t, device, -c, 3.
    arguments.prepend(ToQText(Helper::RootedPath(BULP_DEVICE)));
    arguments.prepend("-t");
    return RunChild(ProgramPath(WIRECLI_PROGRAM), arguments, kBoardTimeoutMs);
}

// sudo runs the flash program as the user "instrument". No shell is involved, so the '#' in a
// request reaches the program unchanged.
ChildOutcome sendVexCommand(unsigned board, const std::string& request) {
    return RunChild(ProgramPath(utils::PROGRAM_SUDO),
                    {"-u", "instrument", ProgramPath(FLASHKIT_PROGRAM), "-p", ToQText(Helper::VexDevice(board)),
                     "--sendCmdVEX", ToQText(request)},
                    kBoardTimeoutMs);
}

// Expects {"result_any": {"pcb_sn": "..."}}; a missing member or another type at either level
// gives an empty optional. The types are tested before each access because RapidJSON asserts on a
// wrong one.
std::optional<std::string> bulpSerialOf(const std::string& output) {
    rapidjson::Document reply;
    if (utils::parseBoundedJson(output.c_str(), reply).IsError() || !reply.IsObject()) return std::nullopt;
    const auto data = reply.FindMember("result_any");
    if (data == reply.MemberEnd() || !data->value.IsObject()) return std::nullopt;
    const auto serial = data->value.FindMember("pcb_sn");
    if (serial == data->value.MemberEnd() || !serial->value.IsString()) return std::nullopt;
    return std::string(serial->value.GetString(), serial->value.GetStringLength());
}

// The document must already be known to be an object, as FindMember requires; the caller checks
// that first.
bool isMember(const rapidjson::Document& document, const char* name, const char* expected) {
    const auto member = document.FindMember(name);
    return member != document.MemberEnd() && member->value.IsString() && std::string(member->value.GetString()) == expected;
}

// Only boards 0 and 1 exist here. True means the caller must stop, and the error has then already
// been logged.
bool isInvalidVexBoard(unsigned board) {
    if (board < 2) return false;
    logging::Logger::instance().error("Invalid VEX board number: " + std::to_string(board));
    return true;
}

}  // namespace

std::string Helper::VexDevice(unsigned board) { return RootedPath(VEX_DEVICE_PREFIX + std::to_string(board)); }

std::optional<std::string> Helper::ReadBulpProductionData() {
    pauseBeforeFirstChild();
    const ChildOutcome outcome = runWirecli({"-c", "3"});
    auto& log = logging::Logger::instance();
    if (!outcome.succeeded) {
        log.error("Failed to read Bulp production data. Process exit code: " + std::to_string(outcome.exitCode));
        return std::nullopt;
    }
    auto serial = bulpSerialOf(outcome.output);
    if (!serial) log.error("Failed to parse Bulp production data. Output: " + outcome.output);
    return serial;
}

// This is a full read: it starts a child, can block for the time-out and logs an error when there
// is no data.
bool Helper::HasBulpProductionData() { return ReadBulpProductionData().has_value(); }

bool Helper::WriteBulpProductionData() {
    pauseBeforeFirstChild();
    const std::string serial = MakeProductionSerial();
    const ChildOutcome outcome = runWirecli({"-c", "11", "-1", ToQText(kAdditionalInfo), "-2",
                                             ToQText(kBulpProductionDate), "-3", ToQText(serial)});
    if (!outcome.succeeded) return false;
    rapidjson::Document reply;
    const std::string answer = Trim(outcome.output);
    // Exit code 0 is not enough: the reply must also report both that the command was executed and
    // that its result passed. The order matters, since isMember may only see a parsed object.
    return !utils::parseBoundedJson(answer.c_str(), reply).IsError() && reply.IsObject() &&
           isMember(reply, "cmd_execution_status", "SUCCESSFUL") && isMember(reply, "cmd_result", "PASSED");
}

std::optional<std::string> Helper::ReadVexProductionData(unsigned board) {
    pauseBeforeFirstChild();
    if (isInvalidVexBoard(board)) return std::nullopt;
    const ChildOutcome outcome = sendVexCommand(board, "A.2006");
    auto& log = logging::Logger::instance();
    if (!outcome.succeeded) {
        log.error("Failed to read VEX production data. Process exit code: " + std::to_string(outcome.exitCode));
        return std::nullopt;
    }
    const std::string answer = Trim(outcome.output);
    if (answer.compare(0, kVexAnswerPrefix.size(), kVexAnswerPrefix) != 0) {
        log.error("Failed to parse VEX production data. Output: " + answer);
        return std::nullopt;
    }
    // An answer of six characters or fewer, such as "I.26#0", has the right prefix but carries no
    // data.
    if (answer.size() <= kVexAnswerHeader) {
        log.error("No production data found in VEX output: " + answer);
        return std::nullopt;
    }
    return answer.substr(kVexAnswerHeader);
}

bool Helper::HasVexProductionData(unsigned board) { return ReadVexProductionData(board).has_value(); }

bool Helper::WriteVexProductionData(unsigned board) {
    if (isInvalidVexBoard(board)) return false;
    pauseBeforeFirstChild();
    auto& log = logging::Logger::instance();
    const std::string number = std::to_string(board);
    // The board has to be in test mode before it is sent the data, so a failure here ends the
    // write with nothing written.
    if (!sendVexCommand(board, "A.1000").succeeded) {
        log.error("Failed to set VEX board " + number + " to Test-Mode");
        return false;
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    // With serial 12345678 and board 1 the text is "82362_18.08.2025_12345678_1".
    const std::string text = kAdditionalInfo + "_" + kVexProductionDate + "_" + MakeProductionSerial() + "_" + number;
    if (!sendVexCommand(board, "A.2007#" + text).succeeded) {
        log.error("Failed to write production data to VEX board " + number);
        return false;
    }
    return true;
}

}  // namespace korvane::tools::prod
