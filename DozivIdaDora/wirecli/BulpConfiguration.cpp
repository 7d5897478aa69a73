/*
 * Turns a JSON file into up to two settings on the power board, the always-on state and the timer
 * values. applyBulpConfiguration reads and parses the file, then each part goes out through
 * exchange, and executed judges the reply. Timer values are also read back from the board and
 * compared. The first step that fails ends the run with a message and false, and settings already
 * accepted stay in place.
 */
#include "BulpConfiguration.h"

#include "MessageBytes.h"
#include "korvane_inter_lab_comm.pb.h"

#include "utils/ProtoJsonReader.h"

#include <google/protobuf/util/message_differencer.h>

#include <fstream>
#include <iostream>
#include <sstream>

namespace korvane::wirecli {

namespace {

using dozividadora::Bytes;

// Sends the request and hands back the answer's payload; false (after the message) when none came.
bool exchange(CliOptions& options, uint16_t command, const Bytes& request, Bytes& answer) {
    options.transport->sendMessage(command, request);
    uint16_t answerCode = 0;
    answer = options.transport->receiveMessage(answerCode);
    // An empty payload also counts as no answer, so callers get at least one byte when this
    // returns true. A serialised message cannot begin with 0x00, because protobuf has no field
    // number 0.
    if (dozividadora::isNoAnswer(answer)) {
        std::cerr << "No reply received!" << std::endl;
        return false;
    }
    return true;
}

// Parsing comes first, as the fields mean nothing without it. reply is an out parameter so that
// the caller can print what came back on failure.
bool executed(const Bytes& answer, TrmCommand command, TrmMessageReply& reply) {
    return intermodule::FromBytes(answer, reply) &&
           reply.reply_code() == REPLY_EXECUTED && reply.command() == command && reply.error() == NO_ERROR;
}

bool applyAlwaysOn(CliOptions& options, const TrmBULPSetAlwaysOn& alwaysOn) {
    Bytes answer;
    if (!exchange(options, BULP_ALWAYS_POWERED, intermodule::ToBytes(alwaysOn), answer)) return false;
    TrmMessageReply reply;
    if (!executed(answer, BULP_ALWAYS_POWERED, reply)) {
        std::cerr << "Error executing command: " << TrmCommand_Name(BULP_ALWAYS_POWERED) << std::endl;
        return false;
    }
    if (options.debug) std::cout << "[DEBUG] Setting always_on config successfully." << std::endl;
    return true;
}

bool applyTimers(CliOptions& options, const TrmBULPSetTimerValues& timers) {
    Bytes answer;
    if (!exchange(options, BULP_SET_TIMER_VALUES, intermodule::ToBytes(timers), answer)) return false;
    TrmMessageReply reply;
    if (!executed(answer, BULP_SET_TIMER_VALUES, reply)) {
        // std::hex stays set on the stream until std::dec, so the numbers in between come out in
        // hex.
        std::cerr << "Error executing command: " << TrmCommand_Name(BULP_SET_TIMER_VALUES) << " (received : " << std::hex
                  << reply.command() << ")" << ", " << reply.error() << ", " << reply.reply_code() << ")" << std::dec
                  << std::endl;
        return false;
    }
    if (!exchange(options, BULP_READ_TIMER_VALUES, dozividadora::noAnswerPayload(), answer)) return false;
    TrmBULPSetTimerValues readBack;
    // An accepted reply is not enough: one differing field in the values read back fails the
    // command as well.
    if (!intermodule::FromBytes(answer, readBack) ||
        !google::protobuf::util::MessageDifferencer::Equals(readBack, timers)) {
        std::cerr << "Error executing command: " << TrmCommand_Name(BULP_READ_TIMER_VALUES) << std::endl;
        return false;
    }
    if (options.debug) std::cout << "[DEBUG] Setting timer values successfully." << std::endl;
    return true;
}

}  // namespace

bool parseBulpConfiguration(const std::string& json, BulpConfig& config, std::string& error) {
    if (json.empty()) {
        error = "Empty JSON content!";
        return false;
    }
    if (const auto read = utils::readProtoJson(json, config, utils::UnknownFields::Ignore); !read) {
        error = "Failed to parse JSON: " + read.why;
        return false;
    }
    return true;
}

bool applyBulpConfiguration(CliOptions& options) {
    // A file that cannot be opened gives empty text, and parseBulpConfiguration then reports it as
    // empty content.
    std::ifstream file(options.bulpConfigPath);
    std::stringstream text;
    text << file.rdbuf();
    const std::string json = text.str();
    if (options.debug && !json.empty()) std::cout << "[DEBUG] JSON content:\n" << json << std::endl;
    BulpConfig config;
    std::string error;
    if (!parseBulpConfiguration(json, config, error)) {
        std::cerr << error << std::endl;
        return false;
    }
    if (config.has_always_on() && !applyAlwaysOn(options, config.always_on())) return false;
    if (config.has_timer_intervals() && !applyTimers(options, config.timer_intervals())) return false;
    // A file such as {} parses, yet it holds neither part, so it ends here.
    if (!config.has_always_on() && !config.has_timer_intervals()) {
        std::cerr << "No valid configuration found in file: " << options.bulpConfigPath << std::endl;
        return false;
    }
    return true;
}

}  // namespace korvane::wirecli
