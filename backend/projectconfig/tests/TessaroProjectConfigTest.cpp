#include <gtest/gtest.h>

#include <google/protobuf/util/json_util.h>

#include "korvane_datastructures_genericmethod.pb.h"
#include "projectconfig/TessaroProjectConfig.h"

using korvane::tessaro::projectconfig::TessaroProjectConfig;

namespace {

std::string json(const google::protobuf::Message& m) {
    std::string text;
    EXPECT_TRUE(google::protobuf::util::MessageToJsonString(m, &text).ok());
    return text;
}

const std::string kHeader =
    R"("version":"1","createdByUserUuid":"92b29708-4434-4bf8-93cf-384e53858ab2","createdAtTs":"2023-12-15T12:09:37+0000",)"
    R"("editedByUserUuid":"92b29708-4434-4bf8-93cf-384e53858ab2","editedAtTs":"2023-12-15T12:09:37+0000")";

std::string header(const std::string& item, const std::string& version) {
    return R"({"itemUuid":")" + item + "\"" + (version.empty() ? "" : R"(,"itemVersionUuid":")" + version + "\"") +
           "," + kHeader + "}";
}

TEST(TessaroProjectConfig, PayloadsAsGoldenJson) {
    TessaroProjectConfig config;
    const std::pair<std::string, std::string> cases[] = {
        {json(*config.getO2CalibrationSetting()),
         R"({"header":)" + header("bbbbbbbb-0000-1000-b000-000000000000", "b001e79c-466c-47e3-85e9-1abe83b78b01") +
             R"(,"calibProcedure":"O2CALIB_PROCEDURE_DOSAT","referenceValue":9.2})"},
        {json(*config.getCondCalibrationSetting()),
         R"({"header":)" + header("bbbbbbbb-0000-1000-c000-000000000000", "18ff3007-419e-4d89-b9c8-be1317d743d5") +
             R"(,"calibType":"COND_CALIB_AUTO","calibStandard":"COND_CALIB_STANDARD_5","calibRefTemp":"COND_CALIB_TEMP_25",)"
             R"("calibTempComp":"COND_CALIB_TEMP_COMP_LIN","tempCompInPercent":2,"tempCompFactor":1})"},
        {json(*config.getTurbCalibrationSetting()),
         R"({"header":)" + header("bbbbbbbb-0000-1000-d000-000000000000", "3f7c8b6a-9e4d-4b2a-8c91-5f6a3d2e1c47") +
             R"(,"calibType":"THREE_POINT"})"},
        {json(*config.getAuditTrailSettings()),
         R"({"header":)" + header("cccccccc-0000-1000-e000-000000000000", "") + "}"},
        {json(*config.getDataTransferSetting()),
         R"({"header":)" + header("f8c8c8c8-b1a2-4d3e-9a5f-6c7d8e9f0a1b", "") +
             R"(,"exportSetting":{"dataScheduleType":"kNone"}})"},
        {json(*config.getCalibrationResult()),
         R"({"header":)" + header("aaaaaaaa-0000-4000-b000-000000000000", "aaaaaaaa-0000-4000-c000-000000000000") +
             R"(,"deviceId":"aaaaaaaa-0000-4000-a000-000000000000","calibSettingVersionId":"481eb69d-a238-4ad2-9b29-a4663d284580",)"
             R"("methodName":"Default_Cal","calibData":{"@type":"type.googleapis.com/proto.korvane.ds.phcal.PhCalibrationResultInfo"}})"},
        {json(*config.getSensorSettings()),
         R"({"header":{"version":"1"},"sensorSetting":{"@type":"type.googleapis.com/proto.korvane.ds.sensorsetting.SensorSettingsPh",)"
         R"("sensorSettingInfo":{"uniqueId":"aaaaaaaa-0000-4000-a000-000000000000","model":"Default_Model","serialNo":"Default_Serial"}},)"
         R"("resultJsonStd":"{}"})"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.first, c.second);
    EXPECT_FALSE(config.getO2CalibrationSetting()->has_zero_cal());
}

TEST(TessaroProjectConfig, SharedOnceBuiltOrAnewPerCall) {
    TessaroProjectConfig config;
    EXPECT_EQ(config.getO2CalibrationSetting(), config.getO2CalibrationSetting());
    config.getO2CalibrationSetting()->set_referencevalue(1.0);
    EXPECT_EQ(config.getO2CalibrationSetting()->referencevalue(), 1.0);
    const auto first = config.getCalibrationResult();
    const auto second = config.getCalibrationResult();
    EXPECT_NE(first, second);
    EXPECT_EQ(first->SerializeAsString(), second->SerializeAsString());
}

TEST(TessaroProjectConfig, PredefinedMethods) {
    TessaroProjectConfig config;
    const auto methods = config.getPredefinedMethodSettings();
    ASSERT_EQ(methods.size(), 3u);
    EXPECT_EQ(methods[0].header().name(), "Free_Measurement");
    EXPECT_EQ(methods[1].header().name(), "LYR_Check");
    EXPECT_EQ(methods[2].header().name(), "OUR_SOUR");
    EXPECT_EQ(methods[2].header().itemuuid(), korvane::tessaro::projectconfig::ridUridMethodId());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(methods[i].methodsetting(), "");
        EXPECT_FALSE(methods[i].active());
        EXPECT_TRUE(methods[i].predefined());
    }
    EXPECT_EQ(methods[2].methodsetting(),
              R"({"methodType":"OUR","dilutionFactor":1,"minTime":1,"maxTime":15,"minBeginningDo":5,"minEndingDo":2,)"
              R"("solidWeight":1,"tempCorrection":"20"})");
    EXPECT_TRUE(methods[2].active());
    EXPECT_EQ(methods[2].header().itemversionuuid(), "300777a5-3c2f-4814-a6ab-96760d431dc6");

    const auto logger = korvane::tessaro::projectconfig::createDataLoggerMethodSetting();
    EXPECT_EQ(logger.header().itemuuid(), "dddddddd-0000-1000-d000-000000000000");
    EXPECT_EQ(logger.header().name(), "Data Logger");
    EXPECT_TRUE(logger.active());
    proto::korvane::ds::tessaro::methodsetting::GenericMethod parsed;
    ASSERT_TRUE(google::protobuf::util::JsonStringToMessage(logger.methodsetting(), &parsed).ok());
    EXPECT_EQ(parsed.methodmodules_size(), 2);
    EXPECT_EQ(parsed.method_kind(), proto::korvane::ds::method::METHOD_KIND_MEASUREMENT_LOGGER);
    EXPECT_EQ(parsed.methodmodules(1).tessaro().measurement().measuredvalues(0).channel(), "CHANNEL_1_VEX");
}

}  // namespace
