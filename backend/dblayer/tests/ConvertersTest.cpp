/*
 * Pins down how the converters translate between messages, entities and JSON or enum texts,
 * working on objects built in memory with no database connection. Several cases convert in one
 * direction and then back, since values outside a table, absent ids and incomplete documents do
 * not come back as they went in. Others feed hand-written JSON to one reader and check which keys
 * were accepted. Target messages are often filled beforehand or reused, which shows whether a
 * converter appends, replaces or leaves its target alone.
 */
#include <gtest/gtest.h>

#include "dblayer/BufferConverters.h"
#include "dblayer/CalibrationResultConverters.h"
#include "dblayer/CalibrationSettingConverters.h"
#include "dblayer/PayloadReaders.h"

namespace utils = korvane::dblayer::DbPhCalibrationManagementUtils;
namespace phcal = proto::korvane::ds::phcal;
namespace ss = proto::korvane::ds::sensorsetting;

namespace {

// Text of the null QUuid, which the header mapping writes wherever a message carried no id.
const std::string kNil = "{00000000-0000-0000-0000-000000000000}";

TEST(SettingTexts, ValuesAndTextsFollowTheTables) {
    // The converters are held as plain int functions, so a row can pass numbers outside the enum,
    // such as 9 or -1.
    struct Case {
        std::string (*toText)(int);
        int (*toValue)(const std::string&);
        int value;
        std::string text;
        // Kept apart from value because a number without a text of its own does not survive the
        // round trip: 9 becomes an empty text, which reads back as 0.
        int readBack;
    };
    const Case cases[] = {
        {utils::convert_o2CalibrationProcedure_enum_to_string, utils::convert_o2CalibrationProcedure_string_to_enum, 1,
         "O2CALIB_PROCEDURE_DOSAT", 1},
        {utils::convert_o2CalibrationProcedure_enum_to_string, utils::convert_o2CalibrationProcedure_string_to_enum, 2,
         "O2CALIB_PROCEDURE_ADJUST", 2},
        {utils::convert_o2CalibrationProcedure_enum_to_string, utils::convert_o2CalibrationProcedure_string_to_enum, 0, "", 0},
        {utils::convert_o2CalibrationProcedure_enum_to_string, utils::convert_o2CalibrationProcedure_string_to_enum, 9, "", 0},
        {utils::convert_condCalibrationType_enum_to_string, utils::convert_condCalibrationType_string_to_enum, 3,
         "COND_CALIB_CELL_CONSTANT", 3},
        {utils::convert_condCalibrationType_enum_to_string, utils::convert_condCalibrationType_string_to_enum, 4,
         "COND_CALIB_UNKNOWN", 0},
        {utils::convert_condCalibrationStandard_enum_to_string, utils::convert_condCalibrationStandard_string_to_enum, 4,
         "COND_CALIB_STANDARD_1_3", 4},
        {utils::convert_condCalibrationStandard_enum_to_string, utils::convert_condCalibrationStandard_string_to_enum, -1,
         "COND_CALIB_STANDARD_UNKNOWN", 0},
        {utils::convert_condReferenceTemperature_enum_to_string, utils::convert_condReferenceTemperature_string_to_enum, 3,
         "COND_CALIB_TEMP_25", 3},
        {utils::convert_condReferenceTemperature_enum_to_string, utils::convert_condReferenceTemperature_string_to_enum, 0,
         "COND_CALIB_TEMP_UNKNOWN", 0},
        {utils::convert_condTemperatureComp_enum_to_string, utils::convert_condTemperatureComp_string_to_enum, 0,
         "COND_CALIB_TEMP_COMP_UNKNOWN_", 0},
        {utils::convert_condTemperatureComp_enum_to_string, utils::convert_condTemperatureComp_string_to_enum, 2,
         "COND_CALIB_TEMP_COMP_NLF", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.toText(c.value), c.text) << c.value;
        EXPECT_EQ(c.toValue(c.text), c.readBack) << c.text;
    }
    // Reading matches the whole text exactly: a lower-case spelling, a missing final underscore or
    // a trailing blank falls to 0 without an error.
    EXPECT_EQ(utils::convert_o2CalibrationProcedure_string_to_enum("o2calib_procedure_dosat"), 0);
    EXPECT_EQ(utils::convert_condTemperatureComp_string_to_enum("COND_CALIB_TEMP_COMP_UNKNOWN"), 0);
    EXPECT_EQ(utils::convert_condTemperatureComp_string_to_enum("COND_CALIB_TEMP_COMP_LIN "), 0);
    EXPECT_EQ(korvane::dblayer::ConvertCalibrationTypeToString(4), "Turb");
    EXPECT_EQ(korvane::dblayer::ConvertCalibrationTypeToString(6), "Unknown");
    EXPECT_EQ(korvane::dblayer::ConvertStringToCalibrationType("Bod"), 5);
    // Zero is also the result for the text "Unknown", so a caller cannot tell a misspelt type from
    // a stored unknown one.
    for (const char* text : {"Unknown", "ph", "PH", "Ph "}) EXPECT_EQ(korvane::dblayer::ConvertStringToCalibrationType(text), 0);
}

TEST(HeaderMapping, AMessageWithoutHeaderRoundTripsToNullIds) {
    phcal::PhBuffer none;
    PhBuffer_version version;
    // The item is linked before converting because the header is split over two objects: its item
    // id goes to the linked buffer, its version id to the version itself.
    version.setPhBuffer_id(std::make_shared<PhBuffer>());
    utils::convert_phBuffer_proto_to_orm(none, version);
    EXPECT_TRUE(version.getPhBuffer_version_id().isNull());
    EXPECT_TRUE(version.getPhBuffer_id()->getPhBuffer_id().isNull());
    // An empty point list is still stored as a complete document, not as an empty text.
    EXPECT_EQ(version.getbufferpoints_json(), R"({"bufferPoints":[]})");
    phcal::PhBuffer back;
    utils::convert_phBuffer_orm_to_proto(version, &back);
    const auto& h = back.header();
    for (const std::string& id : {h.itemuuid(), h.itemversionuuid(), h.createdbyuseruuid(), h.editedbyuseruuid()}) {
        EXPECT_EQ(id, kNil);
    }
    // Presence and content are separate here: version and times are set explicitly although their
    // texts are empty, so has_version() is true while version() is empty.
    EXPECT_TRUE(h.has_version() && h.has_createdatts() && h.has_editedatts());
    EXPECT_TRUE(h.version().empty() && h.createdatts().empty() && h.name().empty());
    EXPECT_EQ(back.bufferpoints_size(), 0);

    // Bare ids come back braced; the O2 flag is always present.
    proto::korvane::ds::o2cal::O2CalibrationSetting o2;
    o2.mutable_header()->set_itemuuid("bbbbbbbb-0000-1000-b000-000000000000");
    O2CalibrationSetting_version o2Version;
    o2Version.setO2CalibrationSetting_id(std::make_shared<O2CalibrationSetting>());
    utils::convert_o2CalibrationSetting_proto_to_orm(o2, o2Version);
    proto::korvane::ds::o2cal::O2CalibrationSetting o2Back;
    utils::convert_o2CalibrationSetting_orm_to_proto(o2Version, &o2Back);
    EXPECT_EQ(o2Back.header().itemuuid(), "{bbbbbbbb-0000-1000-b000-000000000000}");
    EXPECT_TRUE(o2Back.has_zero_cal());
    EXPECT_FALSE(o2Back.zero_cal());

    // Neither a setting item nor a buffer set is linked to this version; the conversion still has
    // to succeed and fill both ids of the buffer set pair with the null id.
    PhCalibrationSetting_version phVersion;
    phcal::PhCalibrationSetting phBack;
    utils::convert_phCalibrationSetting_orm_to_proto(phVersion, &phBack);
    EXPECT_TRUE(phBack.buffersetuuid().has_versionuuid());
    EXPECT_EQ(phBack.buffersetuuid().versionuuid(), kNil);
    EXPECT_EQ(phBack.buffersetuuid().itemuuid(), kNil);
}

TEST(BufferPoints, TextIsExactAndReadingAppendsCompletePoints) {
    phcal::PhBuffer buffer;
    for (auto [ph, t] : {std::pair{4.01, 25.0}, std::pair{4.0, 10.0}}) {
        auto* p = buffer.add_bufferpoints();
        p->set_phvalue(ph);
        p->set_tempincelsius(t);
    }
    // Starting with some text shows that the writer appends to the string it is given; a caller
    // wanting only the document must pass an empty one.
    std::string text = "kept:";
    utils::convert_phBufferPoints_proto_to_json(buffer, text);
    // Whole numbers keep a decimal, so 4.0 is not shortened to 4, and phValue comes before
    // tempInCelsius.
    EXPECT_EQ(text, R"(kept:{"bufferPoints":[{"phValue":4.01,"tempInCelsius":25.0},{"phValue":4.0,"tempInCelsius":10.0}]})");

    // Expected pairs are (pH, temperature). Key order is free and integers are accepted, but a
    // point lacking either key is dropped: the second document lists two points and yields only
    // {7, 20}. Empty, malformed or unrelated documents yield none.
    const std::pair<const char*, std::vector<std::pair<double, double>>> reads[] = {
        {R"({"bufferPoints":[{"tempInCelsius":25,"phValue":7}]})", {{7, 25}}},
        {R"({"bufferPoints":[{"phValue":4.01},{"phValue":7.0,"tempInCelsius":20.0}]})", {{7, 20}}},
        {"", {}},
        {"not json", {}},
        {R"({"other":[]})", {}},
    };
    for (const auto& [json, expected] : reads) {
        phcal::PhBuffer read;
        read.add_bufferpoints()->set_phvalue(1.5);  // stays in front
        utils::convert_phBufferPoints_json_to_proto(json, &read);
        // One more than expected because of the point added beforehand. The check is an ASSERT
        // since the loop below indexes up to that size.
        ASSERT_EQ(read.bufferpoints_size(), 1 + static_cast<int>(expected.size())) << json;
        EXPECT_EQ(read.bufferpoints(0).phvalue(), 1.5);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(read.bufferpoints(i + 1).phvalue(), expected[i].first);
            EXPECT_EQ(read.bufferpoints(i + 1).tempincelsius(), expected[i].second);
        }
    }

    // A buffer version without its parent buffer is left out of the set's list.
    PhBufferset_version set;
    set.setPhBufferset_id(std::make_shared<PhBufferset>(QUuid::createUuid()));
    auto orphan = std::make_shared<PhBuffer_version>(QUuid::createUuid());
    auto linked = std::make_shared<PhBuffer_version>(QUuid::createUuid());
    linked->setPhBuffer_id(std::make_shared<PhBuffer>(QUuid::createUuid()));
    // The null entry checks that the converter skips empty pointers as well as versions without a
    // buffer, leaving one id out of three entries.
    set.setrelationship_with_buffers({orphan, nullptr, linked});
    phcal::PhBufferset setBack;
    utils::convert_phBufferset_orm_to_proto(set, &setBack);
    ASSERT_EQ(setBack.bufferuuids_size(), 1);
    EXPECT_EQ(setBack.bufferuuids(0).versionuuid(), linked->getPhBuffer_version_id().toString().toStdString());
}

TEST(PhCalibrationDocument, KeysAreOptionalAndOnlyTrueIsTrue) {
    struct Case {
        const char* json;
        bool hasPayload;
    };
    // A payload object with no keys counts as absent. In the last row the key makes the payload
    // present, yet the number 1 is not taken as true, so bvalid() stays false.
    for (const Case& c : {Case{R"({"payload":{}})", false}, Case{R"({"payloadType":"x"})", false}, Case{"", false},
                          Case{R"({"payload":{"bValid":1}})", true}}) {
        phcal::PhCalibrationResultInfo info;
        utils::convert_phCalibrationResult_json_to_proto(c.json, &info);
        EXPECT_EQ(info.has_payload(), c.hasPayload) << c.json;
        EXPECT_FALSE(info.payload().bvalid());
    }
    phcal::PhCalibrationResultInfo info;
    // This entry has to stay in front: reading appends the document's two measurements to it,
    // which makes three.
    info.mutable_payload()->add_measurements()->set_drawvalue(1);
    utils::convert_phCalibrationResult_json_to_proto(
        R"({"payload":{"dSlope":-58,"bValid":true,"nQuality":3,"userName":"a\u0000b","device":{"type":"pH"},)"
        R"("measurements":[{},{"dRefPhValue":null,"dRawValue":-12.5,"dTemperature":null}]}})",
        &info);
    const auto& p = info.payload();
    EXPECT_EQ(p.dslope(), -58.0);
    EXPECT_TRUE(p.bvalid());
    EXPECT_EQ(p.nquality(), 3);
    EXPECT_EQ(p.username(), "a");
    EXPECT_FALSE(p.has_device());
    ASSERT_EQ(p.measurements_size(), 3);
    EXPECT_EQ(p.measurements(0).drawvalue(), 1);
    // The empty object still adds a measurement, with its raw value left at 0, so positions in the
    // list match the document.
    EXPECT_EQ(p.measurements(1).drawvalue(), 0);
    EXPECT_EQ(p.measurements(2).drawvalue(), -12.5);
    EXPECT_FALSE(p.measurements(2).bmanualtemperature());
}

TEST(SensorSettingsDocuments, TypeTestedKeysAndTheTwoSensorKinds) {
    ss::SensorSettingResponse reply;
    // Wrongly typed values are ignored, not converted: the text "yes" leaves the flag false and
    // 2.5 leaves the integer decimal_point at 0, while 7 is taken.
    utils::convert_phSensorSettings_json_to_proto(
        R"({"is_on_default":"yes","decimal_point":2.5,"calibration_interval":7,"sensor_setting_info":)"
        R"({"sensor_type":"TYPE_PH","serial_no":"","model":"","unique_id":"u","type":""}})",
        &reply);
    ss::SensorSettingsPh ph;
    // The setting is packed in an Any, so UnpackTo succeeds only if the converter packed this very
    // message type.
    ASSERT_TRUE(reply.sensor_setting_payload().sensor_setting().UnpackTo(&ph));
    EXPECT_FALSE(ph.is_on_default());
    EXPECT_EQ(ph.decimal_point(), 0);
    EXPECT_EQ(ph.calibration_interval(), 7);
    EXPECT_EQ(ph.sensor_setting_info().sensor_type(), 1);
    // The reply is reused on purpose: the second conversion must replace the packed setting, so
    // the earlier sensor type 1 gives way to 0 for the unmatched lower-case text.
    utils::convert_phSensorSettings_json_to_proto(R"({"sensor_setting_info":{"sensor_type":"type_ph"}})", &reply);
    ASSERT_TRUE(reply.sensor_setting_payload().sensor_setting().UnpackTo(&ph));
    EXPECT_EQ(ph.sensor_setting_info().sensor_type(), 0);

    ss::SensorSettingResponse untouched;
    // An unsupported sensor type and a truncated document both leave the reply without a payload;
    // one message serves for both, as neither call may touch it.
    utils::convert_sensorSettings_json_to_proto(R"({"payload":{"sensor":{"type":"Conductivity"}}})", &untouched);
    utils::convert_sensorSettings_json_to_proto("{", &untouched);
    EXPECT_FALSE(untouched.has_sensor_setting_payload());

    // The fragment is spliced in after the sensor object's closing brace, which makes salinity a
    // key of payload, beside sensor and not inside it. Without the key the value is 0.
    const std::pair<const char*, double> oxygen[] = {{"", 0.0}, {R"(,"salinity":7)", 7.0}};
    for (const auto& [salinity, expected] : oxygen) {
        ss::SensorSettingResponse lyrReply;
        utils::convert_sensorSettings_json_to_proto(
            std::string(R"({"payload":{"isOnDefault":"true","sensorName":"O2","sensor":{"type":"LYR_Oxygen",)"
                        R"("uniqueId":"u2","swVersion":"1.2"})") +
                salinity + "}}",
            &lyrReply);
        ss::SensorSettingsLyr lyr;
        ASSERT_TRUE(lyrReply.sensor_setting_payload().sensor_setting().UnpackTo(&lyr)) << salinity;
        // The document holds the text "true", not the JSON boolean, so the flag stays false.
        EXPECT_FALSE(lyr.is_on_default());
        EXPECT_EQ(lyr.salinity_man_value(), expected);
        EXPECT_EQ(lyr.sensor_setting_info().sensor_type(), 2);
        EXPECT_EQ(lyr.sensor_setting_info().sw_version(), "1.2");
        EXPECT_EQ(lyr.sensor_name(), "O2");
    }
}

TEST(MeasurementPayload, WrittenCompactlyAndReadBack) {
    proto::korvane::ds::measurement::MeasurementResults empty;
    std::string text;
    utils::convert_measurementResults_proto_to_json(empty, text);
    // Empty fields are written out too, and payload_version is a text, not a number.
    EXPECT_EQ(text, R"({"result":[],"comment":"","payload_version":"1"})");

    proto::korvane::ds::measurement::MeasurementResultsResponse response;
    utils::convert_measurementResults_json_to_proto(
        R"({"result":[{"isManualTemperatureComp":"true","airPressureMbar":1013,"ridUridResult":"not json"},{}],)"
        R"("comment":"c","payload_version":"1"})",
        &response);
    const auto& results = response.measurementresults();
    ASSERT_EQ(results.result_size(), 2);
    EXPECT_FALSE(results.result(0).ismanualtemperaturecomp());
    EXPECT_TRUE(results.result(0).has_airpressurembar());
    EXPECT_EQ(results.result(0).airpressurembar(), 1013.0);
    // Text that is not JSON still marks the nested result as present; only the second entry, which
    // lacks the key, leaves it unset. That empty entry is nevertheless counted as a result.
    EXPECT_TRUE(results.result(0).has_riduridresult());
    EXPECT_FALSE(results.result(1).has_riduridresult());
    EXPECT_EQ(results.comment(), "c");
    // Neither a document of version "2" nor one with an empty result list creates the results
    // message, so callers have to check has_measurementresults() before using it.
    for (const char* nothing : {R"({"result":[{}],"payload_version":"2"})", R"({"result":[],"payload_version":"1"})"}) {
        proto::korvane::ds::measurement::MeasurementResultsResponse other;
        utils::convert_measurementResults_json_to_proto(nothing, &other);
        EXPECT_FALSE(other.has_measurementresults()) << nothing;
    }
}

}  // namespace
