#include "store/CapCode.h"
#include "store/TurbidityMenuWord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

using namespace sensorstore;

namespace {

// A valid cap code carrying the identity word v at characters 33 to 40.
std::string capCodeWithIdentity(uint32_t v) {
    std::string code = std::string(kDefaultRalvixCapCode).substr(0, 32);
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", v);
    code += hex;
    uint8_t sum = 0;
    for (int i = 0; i < 20; ++i) sum = static_cast<uint8_t>(sum - std::stoi(code.substr(2 * i, 2), nullptr, 16));
    std::snprintf(hex, sizeof hex, "%02X", sum);
    return code + hex;
}

}  // namespace

TEST(CapCodeTest, CheckByteLengthAndDigits) {
    const std::string good = kDefaultRalvixCapCode;
    EXPECT_TRUE(isValidCapCode(good));
    std::string lower = good;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_TRUE(isValidCapCode(lower));
    std::string offByOne = good;
    offByOne.back() = '1';
    EXPECT_FALSE(isValidCapCode(offByOne));
    EXPECT_FALSE(isValidCapCode(good.substr(0, 41)));
    EXPECT_FALSE(isValidCapCode(good + "0"));
    std::string blank = good;
    blank[5] = ' ';
    EXPECT_FALSE(isValidCapCode(blank));
    EXPECT_EQ(capSerialFromCapCode(offByOne), "INVALID");
}

TEST(CapCodeTest, SerialNumbersFromTheIdentityWord) {
    struct Case {
        uint32_t v;
        const char* serial;
    } cases[] = {
        {0x81818768, "24H100200"},  // the default cap
        {(0u << 28) | (5u << 20) | 42, "050000042"},
        {(9u << 28) | (24u << 20) | 1, "24J000001"},
        {(13u << 28) | (24u << 20) | 1, "INVALID"},
        {(1u << 28) | (100u << 20) | 1, "INVALID"},
        {(12u << 28) | (99u << 20) | 0xFFFFF, "99M1048575"},
    };
    EXPECT_EQ(capSerialFromCapCode(kDefaultRalvixCapCode), "24H100200");
    for (const Case& c : cases) EXPECT_EQ(capSerialFromCapCode(capCodeWithIdentity(c.v)), c.serial) << std::hex << c.v;
}

TEST(CapCodeTest, CapNamesAndProductCodes) {
    EXPECT_TRUE(isRalvikCapName("RalVIK Black"));
    EXPECT_TRUE(isRalvikCapName("RalVIK Yellow"));
    EXPECT_FALSE(isRalvikCapName("ralvik black"));
    EXPECT_FALSE(isRalvikCapName("RalVIK  Black"));
    EXPECT_TRUE(isRalvikBlackCap("RalVIK Black"));
    EXPECT_FALSE(isRalvikBlackCap("RalVIK Yellow"));
    EXPECT_TRUE(isBodProbeProductCode(30593));
    EXPECT_TRUE(isBodProbeProductCode(10225));
    EXPECT_FALSE(isRalvikProductCode(30595));
    EXPECT_FALSE(isBodProbeProductCode(std::nullopt));
    EXPECT_FALSE(isBodProbeProductCode(0x7001));
}

TEST(CapCodeTest, BlackCapFromStoredRuntimeSettings) {
    const std::pair<const char*, bool> cases[] = {
        {R"({"capCoeffs":"RalVIK Black","salinityProvidingSensor":"c1"})", true},
        {R"({"capCoeffs":"RalVIK Yellow"})", false},
        {R"({"capCoeffs":7})", false},
        {R"({"capName":"RalVIK"})", false},
        {R"(["RalVIK Black"])", false},
        {"not json", false},
        {"", false},
    };
    for (const auto& [text, black] : cases) EXPECT_EQ(runtimeSettingsNameBlackCap(text), black) << text;
}

TEST(TurbidityMenuWordTest, DecodeEncodeAndMarks) {
    const TurbidityMenuWord def = defaultTurbidityMenuWord();
    const TurbiditySettings s = decodeTurbidityMenuWord(def, true);
    EXPECT_TRUE(s.isOnDefault);
    EXPECT_EQ(s.measurementMode, 0);
    EXPECT_EQ(s.precision, 1);
    EXPECT_EQ(s.calIntervalInDays, 30);

    TurbidityMenuWord ntu = {0xE9, 0x01, 0x0A, 0x00, 0xA5, 1, 2, 3};  // NTU, bits 3, 5-7 and 8 set
    TurbiditySettings onDefault;
    onDefault.isOnDefault = true;
    const TurbidityMenuWord reset = encodeTurbidityMenuWord(ntu, true, onDefault);
    EXPECT_EQ(reset, (TurbidityMenuWord{0xFC, 0x01, 30, 0, 0xA5, 1, 2, 3}));

    TurbiditySettings keepPrecision;
    keepPrecision.isOnDefault = false;
    keepPrecision.measurementMode = 1;
    keepPrecision.precision = 0;
    keepPrecision.precisionGiven = false;
    keepPrecision.calIntervalInDays = 500;
    const TurbidityMenuWord kept = encodeTurbidityMenuWord({0x14, 0, 0, 0, 0xA5, 0, 0, 0}, true, keepPrecision);
    EXPECT_EQ(kept[0], 0x15);
    EXPECT_EQ(kept[2] | (kept[3] << 8), 500);

    const TurbidityMenuWord userCal = markCalibratedInMenu(def, true, true);
    EXPECT_EQ(userCal[0], 0x94);
    EXPECT_EQ(markCalibratedInMenu(userCal, true, false)[0], 0xD4);

    const TurbidityMenuWord invalid = {0x01, 0, 5, 0, 0x00, 9, 9, 9};
    EXPECT_TRUE(decodeTurbidityMenuWord(invalid, false).isOnDefault);
    const TurbidityMenuWord replaced = markCalibratedInMenu(invalid, false, true);
    EXPECT_EQ(replaced, (TurbidityMenuWord{0x94, 0, 0x1E, 0, 0xA5, 0xFF, 0xFF, 0xFF}));
}
