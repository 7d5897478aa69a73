/*
 * Serves an analog board's measurement configuration and factory calibration as JSON and applies a
 * new configuration sent by a client. Each handler first picks the board by sensor identifier and
 * answers 404 itself if there is none, then works inside a try block that turns Poco exceptions
 * into a 500 as long as no response has gone out. The small readers check a JSON value's type and
 * throw before RapidJSON is asked for it, so a wrongly typed value takes that same path. Nothing
 * is cached here: each request goes to the board.
 */
#include "VEX_HttpServer/AnalogEndpoints.h"

#include "VEX_HttpServer/HttpAnswers.h"
#include "VEX_HttpServer/TpnLogger.h"
#include "analogboard/IAnalogBoard.h"
#include "store/JsonParser.h"

#include <Poco/JSON/JSONException.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/StreamCopier.h>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>


namespace {

using Status = Poco::Net::HTTPResponse::HTTPStatus;
constexpr const char* kMalformed = "the content of payload is mal-formatted";
constexpr const char* kAnalogContentType = "application/json";
// The presence test in setConfig runs over this list, and configFromPayload reads the same names.
// A name read there but absent here would turn a missing member from a 400 into a 500.
const char* const kConfigMembers[] = {"modePrimaryMeas", "modeTemp",  "meanValCount", "manualTemp",
                                      "attenuation",     "outMicroA", "outMV"};

// Folds three cases into null: no board, a board that is not connected, and a board with another
// identifier. The null test has to come first because the others call through the pointer. The
// pointer is borrowed, and callers do not delete it.
IAnalogBoard* selectBoard(const std::string& sensorId) {
    IAnalogBoard* board = GetAnalogBoard();
    if (!board || !board->IsConnected() || board->GetSensorId() != sensorId) return nullptr;
    return board;
}

// The text goes into the exception only. The handlers catch it as Poco::Exception and answer with
// their own fixed message, so clients do not see it.
void check(bool condition, const char* text) {
    if (!condition) throw Poco::JSON::JSONException(text);
}

// The returned reference points into the parsed document and is valid only while that document
// lives and is not changed.
const rapidjson::Value& member(const rapidjson::Value& object, const char* name) {
    check(object.IsObject(), "IsObject()");
    const auto it = object.FindMember(name);
    check(it != object.MemberEnd(), "false");
    return it->value;
}

// Takes the length from the value, so a string with an embedded NUL is not cut short.
std::string text(const rapidjson::Value& value) {
    check(value.IsString(), "IsString()");
    return std::string(value.GetString(), value.GetStringLength());
}

// Integers pass as well as fractions: 25 and 25.0 both give 25.0f. Digits beyond float precision
// are lost.
float number(const rapidjson::Value& value) {
    check(value.IsNumber(), "IsNumber()");
    return static_cast<float>(value.GetDouble());
}

// Accepts only whole numbers that fit 32 bits without a sign: 10 passes, while -1, 10.5 and
// 4294967296 throw.
uint32_t unsignedNumber(const rapidjson::Value& value) {
    check(value.IsUint(), "data_.f.flags & kUintFlag");
    return value.GetUint();
}

std::string compact(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

std::string configDocument(const AnalogMeasConfig& config) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 2);
    writer.StartObject();
    writer.Key("payloadType");
    writer.String("analogMeasConfig");
    writer.Key("payloadVersion");
    writer.String("0.1.0");
    writer.Key("payload");
    writer.StartObject();
    writer.Key("modePrimaryMeas");
    writer.String(AnalogMeasModeName(config.mode_primary_meas).c_str());
    writer.Key("modeTemp");
    writer.String(AnalogMeasModeName(config.mode_temp).c_str());
    writer.Key("meanValCount");
    writer.Uint(config.mean_val_count);
    writer.Key("manualTemp");
    writer.Double(static_cast<double>(config.manual_temp));
    writer.Key("attenuation");
    writer.String(AttenuationName(config.attenuation).c_str());
    writer.Key("outMicroA");
    writer.Double(static_cast<double>(config.out_microa));
    writer.Key("outMV");
    writer.Double(static_cast<double>(config.out_mv));
    writer.EndObject();
    writer.EndObject();
    return buffer.GetString();
}

// Every member is converted before the result is returned, so a wrong type in the last one throws
// before the board has been given anything.
AnalogMeasConfig configFromPayload(const rapidjson::Value& payload) {
    AnalogMeasConfig config;
    config.mode_primary_meas = AnalogModeFromName(text(member(payload, "modePrimaryMeas")));
    config.mode_temp = AnalogModeFromName(text(member(payload, "modeTemp")));
    config.mean_val_count = unsignedNumber(member(payload, "meanValCount"));
    config.manual_temp = number(member(payload, "manualTemp"));
    config.attenuation = AttenuationFromName(text(member(payload, "attenuation")));
    config.out_microa = number(member(payload, "outMicroA"));
    config.out_mv = number(member(payload, "outMV"));
    return config;
}

// Two kinds of bad input are answered differently. Text that does not parse, a missing member or
// another payloadType gives 400 here; a value of the wrong type throws and becomes a 500 in the
// caller. For example, leaving out "meanValCount" gives 400, but "meanValCount": -1 gives 500.
void setConfig(IAnalogBoard& board, Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response) {
    auto& log = TpnLogger::getInstance();
    std::string body;
    Poco::StreamCopier::copyToString(request.stream(), body);
    rapidjson::Document document;
    const rapidjson::ParseResult parseResult = sensorstore::parseJsonText(body.data(), body.size(), document);
    const bool parsed = !parseResult.IsError();
    log.debug("handle Set Analog Settings Json payload: " + compact(document));
    // HasMember requires an object, so a body such as [1] has to be stopped before the two lookups
    // below.
    if (parsed) check(document.IsObject(), "IsObject()");
    const bool hasType = parsed && document.HasMember("payloadType");
    const bool hasPayload = parsed && document.HasMember("payload");
    if (!parsed || !hasType || !hasPayload) {
        log.error("Failed to parse JSON payload or missing required members: " +
                  std::to_string(static_cast<int>(parseResult.Code())) + ", Has payloadType: " +
                  std::to_string(hasType ? 1 : 0) + ", Has payload: " + std::to_string(hasPayload ? 1 : 0));
        SendPlainText(response, Status::HTTP_BAD_REQUEST, kMalformed);
        return;
    }
    const rapidjson::Value& payload = document["payload"];
    bool complete = text(document["payloadType"]) == "analogMeasConfig";
    if (complete) check(payload.IsObject(), "IsObject()");
    // Once complete is false the && skips HasMember. That matters for a foreign payloadType, whose
    // payload has not been checked to be an object.
    for (const char* name : kConfigMembers) complete = complete && payload.HasMember(name);
    if (!complete) {
        SendPlainText(response, Status::HTTP_BAD_REQUEST, kMalformed);
        return;
    }
    if (board.SetAnalogMeasConfig(configFromPayload(payload)) != 0) {
        SendPlainText(response, Status::HTTP_INTERNAL_SERVER_ERROR, "Failed to apply analog measurement config");
        return;
    }
    SendEmpty(response, Status::HTTP_OK);
}

}  // namespace

void HandleGetAnalogMeasConfig(const std::string& sensorId, Poco::Net::HTTPServerRequest&,
                               Poco::Net::HTTPServerResponse& response) {
    IAnalogBoard* board = selectBoard(sensorId);
    if (!board) return SendEmpty(response, Status::HTTP_NOT_FOUND);
    try {
        // The document is built before any header is sent, so a failure while reading the board
        // can still be answered with a clean 500.
        const std::string document = configDocument(board->GetAnalogMeasConfig());
        response.setStatusAndReason(Status::HTTP_OK);
        response.setContentType(kAnalogContentType);
        response.setChunkedTransferEncoding(true);
        response.send() << document;
    } catch (const Poco::Exception&) {
        // After the headers are out a second response would corrupt the stream, so a late failure
        // is left without an answer of its own.
        if (!response.sent()) SendPlainText(response, Status::HTTP_INTERNAL_SERVER_ERROR, "Failed to get analog settings");
    }
}

void HandleSetAnalogMeasConfig(const std::string& sensorId, Poco::Net::HTTPServerRequest& request,
                               Poco::Net::HTTPServerResponse& response) {
    IAnalogBoard* board = selectBoard(sensorId);
    if (!board) return SendEmpty(response, Status::HTTP_NOT_FOUND);
    try {
        setConfig(*board, request, response);
    } catch (const Poco::Exception&) {
        if (!response.sent()) SendPlainText(response, Status::HTTP_INTERNAL_SERVER_ERROR, "Failed to set analog settings");
    }
}

void HandleGetFactoryCalibration(const std::string& sensorId, Poco::Net::HTTPServerRequest&,
                                 Poco::Net::HTTPServerResponse& response) {
    IAnalogBoard* board = selectBoard(sensorId);
    if (!board) return SendEmpty(response, Status::HTTP_NOT_FOUND);
    try {
        const std::string document = board->GetFactoryCalibrationJson();
        // An empty text is treated as a failed read, not as an empty calibration.
        if (document.empty())
            return SendPlainText(response, Status::HTTP_INTERNAL_SERVER_ERROR, "Failed to read factory calibration data");
        response.setStatusAndReason(Status::HTTP_OK);
        response.setContentType(kAnalogContentType);
        // The board's text is passed on unchanged, so its byte count can be declared and no
        // chunking is needed.
        response.setContentLength(static_cast<std::streamsize>(document.size()));
        response.send() << document;
    } catch (const Poco::Exception&) {
        if (!response.sent())
            SendPlainText(response, Status::HTTP_INTERNAL_SERVER_ERROR, "Failed to get factory calibration");
    }
}
