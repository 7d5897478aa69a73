/*
 * Checks that a brand is turned into a manual folder by exact match, and that the manual
 * controller's path template follows the same rule. The first test fixes the rule itself; the last
 * drives it through the controller, which gets the brand from a function passed in. The test
 * between them pins the secret folder's path and the reference code prefix as literal text.
 */
#include "frontend/measurement/ManualBrand.h"
#include "frontend/measurement/ServiceModeFiles.h"
#include "frontend/measurement/TessaroProductManualController.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using korvane::frontend::resolveManualBrand;

TEST(ManualBrand, KelAndRynKeepTheirFolderEveryOtherBrandGetsRyn)
{
    const std::vector<std::pair<QString, QString>> rows = {
        {"KEL", "KEL"}, {"RYN", "RYN"}, {"kel", "RYN"}, {"Ryn", "RYN"}, {"", "RYN"}, {"KEL ", "RYN"}, {"Orvel", "RYN"},
    };
    // The match is exact, so another case or one trailing space is enough to miss it: "kel" and
    // "KEL " both end in RYN, as the empty brand does.
    for (const auto& [brand, folder] : rows) {
        EXPECT_EQ(resolveManualBrand(brand), folder) << brand.toStdString();
    }
}

TEST(ServiceModeFiles, ChallengeAndKeyLieTogetherInTheDevicesSecretFolder)
{
    using namespace korvane::frontend;
    EXPECT_EQ(SERVICE_MODE_CHALLENGE_FILE.section('/', 0, -2), "/etc/kvn_hotp_secret");
    EXPECT_EQ(SERVICE_MODE_OTP_KEY_FILE.section('/', 0, -2), "/etc/kvn_hotp_secret");
    EXPECT_EQ(SERVICE_MODE_REFERENCE_CODE_PREFIX + "1234", "SM-1234");
}

TEST(TessaroProductManual, OnTheInstrumentTheDeviceBrandNamesTheFolder)
{
    const QString pattern = TessaroProductManualController::kManualPathPattern;
    const auto folder = [&](const QString& brand) { return QString(pattern).replace("<brand>", brand); };
    const std::vector<std::pair<QString, QString>> rows = {{"KEL", "KEL"}, {"", "RYN"}, {"kel", "RYN"}, {"RYN", "RYN"}};
    for (const auto& [brand, expected] : rows) {
        // C++17 does not let a lambda capture a structured binding by name, hence the copy into b.
        TessaroProductManualController manual(nullptr, [b = brand] { return b; }, true);
        EXPECT_EQ(manual.manualPathTemplate(), folder(expected)) << brand.toStdString();
    }
    EXPECT_EQ(folder("KEL"), "/usr/share/korvane/brand/KEL/manual/tessaro/<languageCode>/pdf2svg");

    // Without a service controller, and off the instrument, "<brand>" stays.
    TessaroProductManualController noService(nullptr, nullptr, true);
    EXPECT_EQ(noService.manualPathTemplate(), pattern);
    TessaroProductManualController development(nullptr, [] { return QString("KEL"); }, false);
    EXPECT_EQ(development.manualPathTemplate(), pattern);
    EXPECT_STREQ(development.metaObject()->className(), "TessaroProductManualController");
}

}  // namespace
