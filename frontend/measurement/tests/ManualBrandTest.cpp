#include "frontend/measurement/ManualBrand.h"
#include "frontend/measurement/ServiceModeFiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using korvane::frontend::resolveManualBrand;

TEST(ManualBrand, KelAndRynKeepTheirFolderEveryOtherBrandGetsRyn)
{
    const std::vector<std::pair<QString, QString>> rows = {
        {"KEL", "KEL"}, {"RYN", "RYN"}, {"kel", "RYN"}, {"Ryn", "RYN"}, {"", "RYN"}, {"KEL ", "RYN"}, {"Orvel", "RYN"},
    };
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

}  // namespace
