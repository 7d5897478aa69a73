/*
 * Pins the stored text of generic methods and the rules for recognising and normalising it,
 * together with the predefined method list that uses it. Golden strings are compared byte for
 * byte, so a change in print options, field order or default values shows up here. The OUR/SOUR
 * payload serves as the counterexample, a valid JSON text that must not be taken for a generic
 * method.
 */
#include "helpers/GenericMethods.h"
#include "helpers/PredefinedMethods.h"

#include <gtest/gtest.h>

#include <google/protobuf/util/json_util.h>
#include <google/protobuf/util/message_differencer.h>

using namespace korvane::tessaro;
namespace kind = proto::korvane::ds::method;

namespace {

// Zero and false values are left out of this form: the first module shows no executionOrder
// because its order is 0, while the second shows 1. The identifiers and the active flag are
// missing as well, since they are set on the enclosing record.
const char* const DATA_LOGGER_COMPACT =
    "{\"header\":{\"name\":\"Data Logger\"},\"productType\":\"tessaro\",\"predefined\":true,"
    "\"methodModules\":[{\"name\":\"General Settings\",\"methodModuleType\":\"general-settings\","
    "\"tessaro\":{\"general\":{\"methodName\":\"Data Logger\",\"sampleIdValue\":\"Sample\"}}},"
    "{\"name\":\"Measurement\",\"executionOrder\":1,\"methodModuleType\":\"measurement\","
    "\"tessaro\":{\"measurement\":{\"mode\":\"kContinuous\",\"measuredValues\":[{\"channel\":\"CHANNEL_1_VEX\","
    "\"measuredValueType\":\"kPh\",\"fixedWaitingTimeSec\":5,\"individualMinWaitingTimeSec\":10,"
    "\"individualMaxWaitingTimeSec\":2,\"individualMeasuringTimeSec\":2,\"individualDriftMvPerMin\":30,"
    "\"totalTime\":10,\"measuringInterval\":2,\"measuringPoints\":5,\"measurementModeId\":\"pH\"}]}}}],"
    "\"methodKind\":\"METHOD_KIND_MEASUREMENT_LOGGER\"}";

} // namespace

TEST(GenericMethods, DataLoggerIsStoredCompact)
{
    const MethodSetting setting = dataLoggerMethodSetting();
    EXPECT_EQ(setting.methodsetting(), DATA_LOGGER_COMPACT);
    EXPECT_EQ(setting.header().itemuuid(), "dddddddd-0000-1000-d000-000000000000");
    EXPECT_EQ(setting.header().itemversionuuid(), "6a0e2c5d-91b4-4f37-a8d2-3c71e9f0b54a");
    EXPECT_TRUE(setting.predefined() && setting.active());

    // Comparing messages as well as text shows that the stored form loses nothing of the method it
    // was printed from.
    const auto parsed = parseGenericMethod(DATA_LOGGER_COMPACT);
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*parsed, dataLoggerGenericMethod()));
    // A kind already set keeps the text byte for byte.
    EXPECT_EQ(normalizeMethodSettingPayload(DATA_LOGGER_COMPACT), DATA_LOGGER_COMPACT);
}

TEST(GenericMethods, Recognition)
{
    // Being readable JSON is not enough: an empty object is refused because nothing in it marks a
    // generic method.
    EXPECT_FALSE(parseGenericMethod(""));
    EXPECT_FALSE(parseGenericMethod("not json"));
    EXPECT_FALSE(parseGenericMethod("{}"));
    // One sign suffices, either a module, even an empty one, or a product type; unknown keys
    // beside it do no harm.
    EXPECT_TRUE(parseGenericMethod("{\"methodModules\":[{}]}"));
    EXPECT_TRUE(parseGenericMethod("{\"productType\":\"tessaro\",\"unknownKey\":1}"));
    std::string ridUrid;
    google::protobuf::util::MessageToJsonString(defaultRidUridMethodSetting(), &ridUrid);
    // The text parses as JSON but has none of the generic method's keys. Normalisation must then
    // return it untouched, or the OUR/SOUR settings would be lost.
    EXPECT_FALSE(parseGenericMethod(ridUrid));
    EXPECT_EQ(normalizeMethodSettingPayload(ridUrid), ridUrid);
    EXPECT_EQ(normalizeMethodSettingPayload(""), "");
}

TEST(GenericMethods, KindRule)
{
    GenericMethod method;
    // With neither kind nor name set, the measurement logger is the fallback.
    EXPECT_EQ(resolveMethodKind(method), kind::METHOD_KIND_MEASUREMENT_LOGGER);
    method.mutable_header()->set_name("OUR_SOUR");
    EXPECT_EQ(resolveMethodKind(method), kind::METHOD_KIND_OUR_SOUR);
    // The name is matched with its case, so the lower-case spelling drops back to the fallback.
    method.mutable_header()->set_name("our_sour");
    EXPECT_EQ(resolveMethodKind(method), kind::METHOD_KIND_MEASUREMENT_LOGGER);
    // An explicit kind wins over whatever the name would give, here the logger.
    method.set_method_kind(kind::METHOD_KIND_TITRATION);
    EXPECT_EQ(resolveMethodKind(method), kind::METHOD_KIND_TITRATION);
}

TEST(GenericMethods, NormalisationWritesTheNormalForm)
{
    // No kind is given, so this payload is rewritten, unlike the data logger text that already has
    // one. The name "Mine" resolves to the measurement logger.
    const std::string stored = normalizeMethodSettingPayload(
        "{\"header\":{\"name\":\"Mine\"},\"methodModules\":[{\"methodModuleType\":\"measurement\"}]}");
    // The normal form indents by one space, prints primitive defaults, uses declared field names
    // such as method_kind and ends with a newline. Unset submessages, such as the module's tessaro
    // settings, still do not appear.
    EXPECT_EQ(stored,
              "{\n \"header\": {\n  \"itemUuid\": \"\",\n  \"name\": \"Mine\"\n },\n \"productType\": \"\",\n"
              " \"description\": \"\",\n \"predefined\": false,\n \"active\": false,\n \"methodModules\": [\n  {\n"
              "   \"name\": \"\",\n   \"executionOrder\": 0,\n   \"methodModuleType\": \"measurement\"\n  }\n ],\n"
              " \"method_kind\": \"METHOD_KIND_MEASUREMENT_LOGGER\"\n}\n");
    // The reader accepts method_kind here as it accepts methodKind in the compact text, so both
    // stored forms remain readable.
    const auto back = parseGenericMethod(stored);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->method_kind(), kind::METHOD_KIND_MEASUREMENT_LOGGER);
}

TEST(GenericMethods, PredefinedMethodList)
{
    const auto methods = predefinedMethodSettings();
    // Asserted rather than expected, because the fixed indexes and the table below rely on four
    // entries.
    ASSERT_EQ(methods.size(), 4u);
    // Columns are name, item identifier, version identifier and active flag, in list order; the
    // flag is text so that the rows can share one array type.
    const char* expected[][4] = {
        {"Free_Measurement", "dddddddd-0000-1000-b000-000000000000", "b3a4bfb3-4f9f-46b3-9cf8-b1d52e9e9a76", "0"},
        {"LYR_Check", "dddddddd-0000-1000-c000-000000000000", "9c7f5a13-2f84-4f9a-bb2a-3b8e5b7f4b21", "0"},
        {"OUR_SOUR", "dddddddd-0000-1000-a000-000000000000", "300777a5-3c2f-4814-a6ab-96760d431dc6", "1"},
        {"Data Logger", "dddddddd-0000-1000-d000-000000000000", "6a0e2c5d-91b4-4f37-a8d2-3c71e9f0b54a", "1"},
    };
    for (std::size_t i = 0; i < methods.size(); ++i) {
        const auto& header = methods[i].header();
        EXPECT_EQ(header.name(), expected[i][0]);
        EXPECT_EQ(header.itemuuid(), expected[i][1]);
        EXPECT_EQ(header.itemversionuuid(), expected[i][2]);
        EXPECT_EQ(methods[i].active(), expected[i][3][0] == '1');
        EXPECT_TRUE(methods[i].predefined());
        EXPECT_EQ(header.version(), "1");
        EXPECT_EQ(header.createdbyuseruuid(), "92b29708-4434-4bf8-93cf-384e53858ab2");
        EXPECT_EQ(header.createdatts(), "2023-12-15T12:09:37+0000");
    }
    EXPECT_TRUE(methods[0].methodsetting().empty());
    EXPECT_TRUE(methods[1].methodsetting().empty());
    // Whole doubles print without a fraction, so 5.0 becomes 5, while the temperature correction
    // keeps its quotes because it is a string field.
    EXPECT_EQ(methods[2].methodsetting(),
              "{\"methodType\":\"OUR\",\"dilutionFactor\":1,\"minTime\":1,\"maxTime\":15,\"minBeginningDo\":5,"
              "\"minEndingDo\":2,\"solidWeight\":1,\"tempCorrection\":\"20\"}");
}

TEST(GenericMethods, RidUridTextsOfBothWritersParseEqual)
{
    // These options give declared names and indentation, whereas the predefined payload is compact
    // with lowerCamelCase names.
    google::protobuf::util::JsonPrintOptions editor;
    editor.add_whitespace = true;
    editor.always_print_primitive_fields = true;
    editor.preserve_proto_field_names = true;
    std::string editorText;
    ASSERT_TRUE(google::protobuf::util::MessageToJsonString(defaultRidUridMethodSetting(), &editorText, editor).ok());
    // Proves that the two texts really differ in their key spelling; otherwise the comparison at
    // the end would show nothing.
    EXPECT_NE(editorText.find("\"method_type\": \"OUR\""), std::string::npos);
    proto::korvane::ds::methodsetting::RidUridMethodSetting fromEditor;
    proto::korvane::ds::methodsetting::RidUridMethodSetting fromBackend;
    ASSERT_TRUE(google::protobuf::util::JsonStringToMessage(editorText, &fromEditor).ok());
    ASSERT_TRUE(google::protobuf::util::JsonStringToMessage(predefinedMethodSettings()[2].methodsetting(), &fromBackend).ok());
    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(fromEditor, fromBackend));
}
