/*
 * Covers how a set of measurement results is stored as a JSON payload and read back, and how the
 * same set is written for export. Most tests send a set through
 * ConvertMeasurementResultsToPayloadJson and then ConvertPayloadJsonToMeasurementResults, and
 * check which fields survive. The payload carries a version that the reader insists on. A document
 * that is refused as a whole gives false and no set, while a single bad member only affects its
 * own field.
 */
#include "helpers/MeasurementResultsPayload.h"

#include <gtest/gtest.h>

#include <google/protobuf/util/message_differencer.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

using namespace korvane::vex;
namespace pb = proto::korvane::ds::measurement;

namespace {

// Serves both as the input and as the expected value after reading. Air pressure and the
// ridUridResult stay unset because the writer leaves their keys out in that case, so the golden
// text has neither.
pb::Result fullResult()
{
    pb::Result result;
    result.set_measuredvalue("7.01");
    result.set_measuredunit("pH");
    result.set_measuredmode("pH");
    result.set_measuredtemperature("25.00");
    result.set_measuredtemperatureunit("\u00B0C");
    result.set_sensoruuid("{a}");
    result.set_sensorname("pH 1");
    result.set_sensortype("pH");
    result.set_sensorslot("Slot A");
    result.set_serialnumber("S1");
    result.set_autoreadstarttime("2024-07-01T14:05:09");
    result.set_autoreadendtime("2024-07-01T14:06:00");
    result.set_devicename("Bench");
    result.set_autoreadenddatetime("2024-07-01T14:06:00");
    // The calibration text is itself JSON with line breaks and quotes, which shows that it is
    // stored as one escaped string under calibResults and not as a nested object.
    result.mutable_calibrationresult()->set_jsoncalibresult("{\n \"x\": 1\n}");
    result.set_deviceserial("D1");
    result.set_ismanualtemperaturecomp(true);
    return result;
}

} // namespace

TEST(MeasurementResultsPayload, GoldenDocumentOfAPlainSet)
{
    MeasurementResults set;
    *set.add_result() = fullResult();
    set.set_comment("c \"q\"");
    // The sample id and the CSV settings are filled only to show that they are dropped: the golden
    // text has no key for them and they read back empty or unset.
    set.set_sample_id("not stored");
    set.mutable_csv_export()->set_separator(";");
    const std::string expected =
        "{\"result\":[{\"measuredValue\":\"7.01\",\"measuredUnit\":\"pH\",\"measuredMode\":\"pH\","
        "\"measuredTemperature\":\"25.00\",\"measuredTemperatureUnit\":\"\u00B0C\",\"isManualTemperatureComp\":true,"
        "\"sensorUuid\":\"{a}\",\"sensorName\":\"pH 1\",\"sensorType\":\"pH\",\"sensorSlot\":\"Slot A\","
        "\"serialNumber\":\"S1\",\"deviceName\":\"Bench\",\"deviceSerial\":\"D1\","
        "\"autoReadStartTime\":\"2024-07-01T14:05:09\",\"autoReadEndTime\":\"2024-07-01T14:06:00\","
        "\"autoReadEndDateTime\":\"2024-07-01T14:06:00\",\"calibResults\":\"{\\n \\\"x\\\": 1\\n}\"}],"
        "\"comment\":\"c \\\"q\\\"\",\"payload_version\":\"1\"}";
    EXPECT_EQ(ConvertMeasurementResultsToPayloadJson(set), expected);

    MeasurementResultsResponse response;
    ASSERT_TRUE(ConvertPayloadJsonToMeasurementResults(expected, response));
    const auto& back = response.measurementresults();
    // Stops the test when the count is wrong, because result(0) needs an element to exist.
    ASSERT_EQ(back.result_size(), 1);
    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(back.result(0), fullResult()));
    EXPECT_EQ(back.comment(), "c \"q\"");
    // The session uuid was never set, so its key is absent from the text and the field must come
    // back as not set, which differs from set but empty.
    EXPECT_FALSE(back.has_measurementlogsessionuuid());
    EXPECT_TRUE(back.sample_id().empty());
    EXPECT_FALSE(back.has_csv_export());
}

TEST(MeasurementResultsPayload, OptionalMembers)
{
    MeasurementResults set;
    pb::Result& result = *set.add_result();
    // Zero is set on purpose. The field has explicit presence, so a stored 0 must not be confused
    // with a pressure that was never given; the empty session uuid further down makes the same
    // point for a text.
    result.set_airpressurembar(0);
    auto& ridUrid = *result.mutable_riduridresult();
    ridUrid.set_riduridvalue("12.5");
    auto& point = *ridUrid.add_measurementvalues();
    point.set_time("00:01");
    point.set_our_sour_value(1.5);
    point.set_do_value(7);
    set.set_measurementlogsessionuuid("");

    const std::string json = ConvertMeasurementResultsToPayloadJson(set);
    // The closing brace in the pattern shows that the air pressure is the last member of its
    // result, and 0 is written as 0.0.
    EXPECT_NE(json.find("\"airPressureMbar\":0.0}"), std::string::npos) << json;
    EXPECT_NE(json.find("\"calibResults\":\"\""), std::string::npos);
    // The escaped quotes show that the ridUridResult is stored as JSON text inside a string. That
    // inner text has a space after the colon and uses the declared field name our_sour_value.
    EXPECT_NE(json.find("\\\"our_sour_value\\\": 1.5"), std::string::npos) << json;
    EXPECT_NE(json.find("\"measurementLogSessionUuid\":\"\",\"payload_version\""), std::string::npos);

    MeasurementResultsResponse response;
    ASSERT_TRUE(ConvertPayloadJsonToMeasurementResults(json, response));
    const auto& back = response.measurementresults();
    EXPECT_TRUE(back.has_measurementlogsessionuuid());
    EXPECT_TRUE(back.measurementlogsessionuuid().empty());
    ASSERT_EQ(back.result_size(), 1);
    EXPECT_TRUE(back.result(0).has_airpressurembar());
    EXPECT_EQ(back.result(0).airpressurembar(), 0.0);
    // Compares the whole nested message, so the measurement points must survive being escaped and
    // parsed a second time.
    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(back.result(0).riduridresult(), ridUrid));
    // An unset calibration is stored as an empty text and reads back present.
    EXPECT_TRUE(back.result(0).has_calibrationresult());

    // The opposite case: with nothing set, neither optional key is written and neither field is
    // present after reading.
    pb::Result plain;
    MeasurementResults plainSet;
    *plainSet.add_result() = plain;
    const std::string plainJson = ConvertMeasurementResultsToPayloadJson(plainSet);
    EXPECT_EQ(plainJson.find("ridUridResult"), std::string::npos);
    EXPECT_EQ(plainJson.find("airPressureMbar"), std::string::npos);
    MeasurementResultsResponse plainBack;
    ASSERT_TRUE(ConvertPayloadJsonToMeasurementResults(plainJson, plainBack));
    EXPECT_FALSE(plainBack.measurementresults().result(0).has_riduridresult());
    EXPECT_FALSE(plainBack.measurementresults().result(0).has_airpressurembar());
}

TEST(MeasurementResultsPayload, CalibrationDataIsNotStored)
{
    MeasurementResults set;
    pb::Result& result = *set.add_result();
    result.mutable_calibrationresult()->set_jsoncalibresult("{}");
    // Of the calibration result only the jsoncalibresult text is stored. The data and status set
    // here must be gone after the round trip.
    result.mutable_calibrationresult()->mutable_calibrationdata()->set_device_id("dev");
    result.mutable_calibrationresult()->mutable_status()->set_successfull(true);
    MeasurementResultsResponse response;
    ASSERT_TRUE(ConvertPayloadJsonToMeasurementResults(ConvertMeasurementResultsToPayloadJson(set), response));
    const auto& calibration = response.measurementresults().result(0).calibrationresult();
    EXPECT_EQ(calibration.jsoncalibresult(), "{}");
    EXPECT_FALSE(calibration.has_calibrationdata());
    EXPECT_FALSE(calibration.has_status());
}

TEST(MeasurementResultsPayload, UnreadableDocumentsGiveAnEmptySet)
{
    // In order: empty text, text that is not JSON, an array at the top, no version, another
    // version, the version as a number instead of a string, and a byte that is not valid UTF-8.
    const char* documents[] = {
        "", "not json", "[]", "{\"result\":[{}],\"comment\":\"x\"}",
        "{\"result\":[{}],\"comment\":\"x\",\"payload_version\":\"2\"}",
        "{\"result\":[{}],\"comment\":\"x\",\"payload_version\":1}",
        "{\"comment\":\"\xff\",\"payload_version\":\"1\"}",
    };
    for (const char* document : documents) {
        MeasurementResultsResponse response;
        EXPECT_FALSE(ConvertPayloadJsonToMeasurementResults(document, response)) << document;
        // Several of these documents hold a well-formed result list, so this also shows that a
        // refusal leaves no partly filled set in the response.
        EXPECT_FALSE(response.has_measurementresults()) << document;
    }
}

TEST(MeasurementResultsPayload, MembersOfOtherTypesStayUnset)
{
    MeasurementResultsResponse response;
    // A number for a text and a text for a bool are passed over without refusing the document. The
    // whole number 1013 is still taken for the double field.
    ASSERT_TRUE(ConvertPayloadJsonToMeasurementResults(
        "{\"result\":[{\"measuredValue\":7,\"isManualTemperatureComp\":\"true\",\"airPressureMbar\":1013}],"
        "\"payload_version\":\"1\"}",
        response));
    const auto& result = response.measurementresults().result(0);
    EXPECT_TRUE(result.measuredvalue().empty());
    EXPECT_FALSE(result.ismanualtemperaturecomp());
    EXPECT_EQ(result.airpressurembar(), 1013.0);
}

TEST(MeasurementResultsPayload, NonFiniteAirPressureKeepsTheDocumentReadable)
{
    MeasurementResults set;
    // JSON has no number for NaN. The document must stay readable, so the comment survives and
    // only the pressure is lost.
    set.add_result()->set_airpressurembar(std::numeric_limits<double>::quiet_NaN());
    set.set_comment("kept");
    MeasurementResultsResponse response;
    ASSERT_TRUE(ConvertPayloadJsonToMeasurementResults(ConvertMeasurementResultsToPayloadJson(set), response));
    EXPECT_EQ(response.measurementresults().comment(), "kept");
    EXPECT_FALSE(response.measurementresults().result(0).has_airpressurembar());
}

TEST(MeasurementResultsPayload, ExportJsonLeavesOutCsvSettings)
{
    MeasurementResults set;
    set.set_comment("c");
    set.mutable_csv_export()->set_separator(";");
    set.add_result()->set_measuredvalue("1");
    // The export text is another form than the payload: it prints sample_id, username and
    // methodName even when they are empty, and stays on one line.
    const auto json = measurementResultsExportJson(set);
    ASSERT_TRUE(json);
    EXPECT_EQ(json->find("csv_export"), std::string::npos);
    EXPECT_EQ(json->find('\n'), std::string::npos);
    // rfind with position 0 can match only at the very start, so this is a prefix check. It fixes
    // the key order up to the result list and leaves the contents of the list open.
    EXPECT_EQ(json->rfind("{\"comment\":\"c\",\"sample_id\":\"\",\"username\":\"\",\"methodName\":\"\",\"result\":[", 0), 0u)
        << *json;
}

// A stored oxygen uptake result whose text does not read is marked in its value with the stored
// length, its other fields left empty, and the rest of the set is read.
TEST(MeasurementResultsPayload, AnUnreadableOxygenUptakeResultIsMarkedInItsValue)
{
    // The three texts are JSON with single quotes, plain words, and valid JSON that has a number
    // where a string is expected. None of them may be taken as a result.
    for (const std::string text : {"{'ridUridValue': '12.5'}", "not json", "{\"ridUridValue\": 12.5}"}) {
        // The inner text has to be escaped before it is placed in the outer document; its own
        // quotes would otherwise end the string early and make the whole document unreadable.
        rapidjson::StringBuffer escaped;
        rapidjson::Writer<rapidjson::StringBuffer> writer(escaped);
        writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
        const std::string document = std::string("{\"result\":[{\"serialNumber\":\"S1\",\"ridUridResult\":") +
                                     escaped.GetString() + "}],\"comment\":\"kept\",\"payload_version\":\"1\"}";
        MeasurementResultsResponse response;
        ASSERT_TRUE(ConvertPayloadJsonToMeasurementResults(document, response)) << document;
        const auto& result = response.measurementresults().result(0);
        EXPECT_EQ(result.serialnumber(), "S1");
        // The length is that of the text before escaping. "not json" gives "[unreadable: 8 bytes
        // stored]", and the last text counts 22 bytes although its escaped form has 24.
        EXPECT_EQ(result.riduridresult().riduridvalue(), "[unreadable: " + std::to_string(text.size()) + " bytes stored]")
            << text;
        EXPECT_TRUE(result.riduridresult().startdovalue().empty()) << text;
        EXPECT_EQ(response.measurementresults().comment(), "kept");
    }
}
