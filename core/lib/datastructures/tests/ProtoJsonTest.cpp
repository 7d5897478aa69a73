// The three JSON forms and the readers' rules, and the Any helpers.
#include "datastructures/ProtoAny.h"
#include "datastructures/ProtoJson.h"

#include "korvane_datastructures_apiaccess.pb.h"
#include "korvane_datastructures_audittrail.pb.h"
#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_status.pb.h"
#include "korvane_datastructures_usermanagement_ng.pb.h"

#include <google/protobuf/struct.pb.h>
#include <gtest/gtest.h>

#include <chrono>

using namespace korvane::datastructures;
namespace status = proto::korvane::ds::status;
namespace common = proto::korvane::ds::common;

namespace {

// A failed status with a nested error, an enumeration, a snake-case key and a default value.
status::RequestStatus dbFailure() {
    // The success flag stays at its default false: the readable and compact forms print it, the
    // default form leaves it out.
    status::RequestStatus s;
    auto* error = s.mutable_error();
    error->set_code(502);
    error->set_text("Db: Connection Error. ");
    error->set_error_source("dblayer");
    error->set_enum_code(status::kDbConnectionError);
    // Setting the empty text still marks the optional field as present, so all three forms print
    // it as an empty string.
    error->set_debuginfo("");
    return s;
}

}  // namespace

TEST(ProtoJson, PrintsTheThreeForms) {
    // The readable form indents by one blank per level and ends in a line break; the whole text is
    // compared, so a change in field order or spacing fails here.
    EXPECT_EQ(*messageToJson(dbFailure(), JsonForm::Readable),
              "{\n"
              " \"successfull\": false,\n"
              " \"error\": {\n"
              "  \"code\": 502,\n"
              "  \"text\": \"Db: Connection Error. \",\n"
              "  \"error_source\": \"dblayer\",\n"
              "  \"enum_code\": \"kDbConnectionError\",\n"
              "  \"debugInfo\": \"\"\n"
              " }\n"
              "}\n");
    EXPECT_EQ(*messageToJson(dbFailure(), JsonForm::Compact),
              R"({"successfull":false,"error":{"code":502,"text":"Db: Connection Error. ","error_source":"dblayer",)"
              R"("enum_code":"kDbConnectionError","debugInfo":""}})");
    // This form uses camel-case keys, errorSource for error_source, whereas debugInfo is the same
    // in all forms.
    EXPECT_EQ(*messageToJson(dbFailure(), JsonForm::Default),
              R"({"error":{"code":502,"text":"Db: Connection Error. ","errorSource":"dblayer",)"
              R"("enumCode":"kDbConnectionError","debugInfo":""}})");
}

TEST(ProtoJson, UnsetOptionalFieldsAreLeftOutOfEveryForm) {
    status::Error error;
    for (auto form : {JsonForm::Readable, JsonForm::Compact}) {
        const std::string json = *messageToJson(error, form);
        // A field without presence is printed even at its default, so code appears with nothing
        // set, while the unset optional text and debugInfo do not.
        EXPECT_NE(json.find("\"code\""), std::string::npos);
        EXPECT_EQ(json.find("text"), std::string::npos);
        EXPECT_EQ(json.find("debugInfo"), std::string::npos);
    }
    EXPECT_EQ(*messageToJson(error, JsonForm::Default), "{}");
}

TEST(ProtoJson, EveryFormReadsBackToTheSameMessage) {
    for (auto form : {JsonForm::Readable, JsonForm::Compact, JsonForm::Default}) {
        status::RequestStatus read;
        ASSERT_TRUE(jsonToMessage(*messageToJson(dbFailure(), form), &read));
        // Comparing serialized bytes also catches a field that is set in one message and unset in
        // the other, which a comparison of values would miss.
        EXPECT_EQ(read.SerializeAsString(), dbFailure().SerializeAsString());
        // The empty debug text comes back as set, not as absent.
        EXPECT_TRUE(read.error().has_debuginfo());
    }
}

TEST(ProtoJson, ReadersAcceptCamelKeysAndEnumNumbers) {
    status::Error byName, byCamel;
    ASSERT_TRUE(jsonToMessage(R"({"error_source":"dblayer","enum_code":"kDbError"})", &byName));
    // Differs from the line above in two ways at once: camel-case keys, and the number 2 in place
    // of the name kDbError.
    ASSERT_TRUE(jsonToMessage(R"({"errorSource":"dblayer","enumCode":2})", &byCamel));
    EXPECT_EQ(byName.SerializeAsString(), byCamel.SerializeAsString());
    EXPECT_EQ(byCamel.enum_code(), status::kDbError);
}

// Protobuf's parser takes seconds for a few thousand levels of google.protobuf.Value: deeper
// texts are refused before it sees them, at once.
TEST(ProtoJson, DeepNestingIsRefusedAtOnce) {
    std::string objects;
    // Each round opens one object of five characters, so this text is 1,800,001 characters long:
    // 1,500,000 of openings, the 1, and 300,000 closing braces.
    for (int i = 0; i < 300000; ++i) objects += "{\"a\":";
    objects += "1" + std::string(300000, '}');
    const auto start = std::chrono::steady_clock::now();
    // Covers arrays, objects and a text only just too deep: 65 levels in 130 characters, which
    // shows that depth and not length decides. The printed size tells which text failed.
    for (const std::string& text : {std::string(1000000, '[') + std::string(1000000, ']'), objects,
                                    std::string(65, '[') + std::string(65, ']')}) {
        google::protobuf::Value value;
        EXPECT_FALSE(jsonToMessage(text, &value)) << text.size();
        // Ignoring unknown fields must not lift the depth limit, so both modes are tried.
        EXPECT_FALSE(jsonToMessage(text, &value, UnknownFields::Ignore)) << text.size();
    }
    // One limit for all six calls together; a parser that really descended into these texts would
    // exceed it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    google::protobuf::Value value;
    // The counterpart: 20 levels are ordinary nesting and must still be read.
    EXPECT_TRUE(jsonToMessage(std::string(20, '[') + std::string(20, ']'), &value));
}

TEST(ProtoJson, UnknownKeysFailUnlessIgnored) {
    const std::string json = R"({"successfull":true,"futureField":1})";
    status::RequestStatus s;
    // The unknown key makes the whole read fail, although the known key before it is valid.
    EXPECT_FALSE(jsonToMessage(json, &s));
    EXPECT_FALSE(convertJsonStringToProtoMessage(json, &s));
    ASSERT_TRUE(jsonToMessage(json, &s, UnknownFields::Ignore));
    EXPECT_TRUE(s.successfull());
    // Ignoring covers unknown keys only; text that is not JSON still fails.
    EXPECT_FALSE(jsonToMessage("not json", &s, UnknownFields::Ignore));
}

TEST(ProtoJson, PassedCommandRecordPrintsOnlyItsSetFields) {
    common::CmdExeStatus passed;
    passed.set_id("GET_SERIAL_NUMBER");
    passed.set_cmd_execution_status("SUCCESSFUL");
    passed.set_cmd_result("PASSED");
    // The convert function returns the text itself, not an optional as messageToJson does, so
    // there is nothing to dereference.
    const std::string json = convertProtoMessageToJsonString(passed, JsonForm::Readable);
    EXPECT_NE(json.find("\"id\": \"GET_SERIAL_NUMBER\""), std::string::npos);
    EXPECT_NE(json.find("\"cmd_execution_status\": \"SUCCESSFUL\""), std::string::npos);
    // The payload and the debug text were never set, so even the readable form, which prints plain
    // defaults, leaves their keys out.
    EXPECT_EQ(json.find("result_any"), std::string::npos);
    EXPECT_EQ(json.find("debug_info"), std::string::npos);
}

TEST(ProtoAny, PacksWithTheStandardTypeUrl) {
    common::UniqueID id;
    id.set_uuid("x");
    const auto any = packAny(id);
    // The URL prefix is part of the stored bytes, so other protobuf readers can resolve the type;
    // packedTypeName gives only what follows the slash.
    EXPECT_EQ(any.type_url(), "type.googleapis.com/proto.korvane.ds.common.UniqueID");
    EXPECT_EQ(packedTypeName(any), "proto.korvane.ds.common.UniqueID");
    EXPECT_EQ(unpackAny<common::UniqueID>(any)->uuid(), "x");
}

TEST(ProtoAny, AnotherTypeOrNoValueIsAnAbsentPayload) {
    common::UniqueID id;
    id.set_uuid("x");
    // A type mismatch gives an empty optional, so callers must test the result before they use it.
    EXPECT_FALSE(unpackAny<common::ItemVersionUuidPair>(packAny(id)));
    // An Any that was never filled behaves like one of the wrong type.
    EXPECT_FALSE(unpackAny<common::UniqueID>(google::protobuf::Any()));

    // An envelope whose payload is of the wrong type still parses as a whole.
    common::GenericRequest request;
    *request.mutable_data() = packAny(id);
    common::GenericRequest parsed;
    // The payload is opaque bytes to the envelope's parser, so a wrong type shows up only when it
    // is unpacked.
    ASSERT_TRUE(parsed.ParseFromString(request.SerializeAsString()));
    EXPECT_FALSE(unpackAny<proto::korvane::ds::usermanagement::UserCredentials>(parsed.data()));
}

TEST(ProtoAny, LooksPackedTypesUpByTheirFullName) {
    // A type this test never names in code: it must still be registered by the linked library.
    auto policy = newMessageByFullName("proto.korvane.ds.usermanagement.LoginFailedAttempts");
    ASSERT_TRUE(policy);
    EXPECT_EQ(policy->GetDescriptor()->full_name(), "proto.korvane.ds.usermanagement.LoginFailedAttempts");
    // An unregistered name gives an empty result that can be tested.
    EXPECT_FALSE(newMessageByFullName("proto.korvane.ds.nothing.Here"));

    proto::korvane::ds::audittrail::AuditTrailStatusMessage message;
    message.set_status("5");
    // The concrete type is found through the type URL at run time, and the result is used through
    // the base message, which is enough for printing.
    const auto unpacked = unpackAnyByTypeName(packAny(message));
    ASSERT_TRUE(unpacked);
    EXPECT_EQ(*messageToJson(*unpacked, JsonForm::Compact), R"({"status":"5"})");

    google::protobuf::Any unknownType;
    unknownType.set_type_url("type.googleapis.com/proto.korvane.ds.nothing.Here");
    // The URL is well formed but names no linked type, so nothing can be built from it.
    EXPECT_FALSE(unpackAnyByTypeName(unknownType));
}

TEST(ProtoAny, AnyPrintsAsItsTypeUrlAndFields) {
    common::CmdExeStatus record;
    common::UniqueID id;
    id.set_uuid("u");
    *record.mutable_result_any() = packAny(id);
    // The packed message's fields stand beside @type in the same object. The two status texts
    // appear empty because they have no presence, while the unset id is missing.
    EXPECT_EQ(*messageToJson(record, JsonForm::Compact),
              R"({"cmd_execution_status":"","cmd_result":"","result_any":{"@type":)"
              R"("type.googleapis.com/proto.korvane.ds.common.UniqueID","uuid":"u"}})");
}

TEST(ProtoJson, BrokenUtf8NeverReachesTheJsonText) {
    common::FilePath path;
    // 0xC3 opens a two-byte UTF-8 character, but 0x28 is a plain bracket and cannot continue it.
    // The length 14 is the 12 path characters plus these two bytes.
    path.set_path(std::string("/media/usb0/\xc3\x28", 14));
    const std::string json = convertProtoMessageToJsonString(path, JsonForm::Compact);
    // Asks only that the stray byte is gone; what stands in its place is left open.
    EXPECT_EQ(json.find('\xc3'), std::string::npos) << json;
}
