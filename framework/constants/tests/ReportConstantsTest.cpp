/*
 * Checks report folder paths, CSV column titles and the temperature unit provider. The provider is
 * shared state set through a free function, so the test that uses it clears it before and after.
 */
#include "constants/ReportFolders.h"
#include "constants/ReportLabels.h"
#include "constants/ReportTemperatureUnit.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace korvane::constants;

TEST(ReportConstants, FoldersPerDeviceOrShared)
{
    // An empty name with a serial number still gives a device folder, _SN1; the shared tessaro
    // folder appears when both are empty. A trailing slash on the base is not doubled, and PDF
    // reports get no subfolder of their own.
    EXPECT_EQ(reportFolder("/media/usb", ReportKind::Csv, "Bench", "SN1"), "/media/usb/Orvel/Bench_SN1/reports/csv");
    EXPECT_EQ(reportFolder("/media/usb/", ReportKind::Pdf, "Bench", "SN1"), "/media/usb/Orvel/Bench_SN1/reports");
    EXPECT_EQ(reportFolder("/media/usb", ReportKind::Json, "", "SN1"), "/media/usb/Orvel/_SN1/reports/json");
    EXPECT_EQ(reportFolder("/media/usb", ReportKind::Csv, "", ""), "/media/usb/Orvel/tessaro/reports/csv");
    EXPECT_EQ(reportFolder("/media/usb", ReportKind::Pdf, "", ""), "/media/usb/Orvel/tessaro/reports");
}

TEST(ReportConstants, CsvHeaders)
{
    EXPECT_EQ(CSV_HEADER_MEASUREMENT.size(), 16);
    EXPECT_EQ(CSV_HEADER_MEASUREMENT.first(), QStringLiteral("Serial number(device)"));
    // UoM occurs twice, so a column can't be found by its title alone.
    EXPECT_EQ(CSV_HEADER_MEASUREMENT.count(QStringLiteral("UoM")), 2);
    EXPECT_EQ(CSV_HEADER_PH_CALIBRATION.size(), 13);
    EXPECT_EQ(CSV_HEADER_O2_CALIBRATION.size(), 12);
    EXPECT_EQ(CSV_HEADER_COND_CALIBRATION.size(), 9);
    // Comparing the joined text checks titles, order and count at once.
    EXPECT_EQ(CSV_HEADER_TURB_CALIBRATION.join(QStringLiteral("|")),
              QStringLiteral("Serial number (device)|Sensor name|Sensor model|Sensor serial|Date/Time|User|"
                             "Quality|Comment|Calibration points|Standards"));
    EXPECT_EQ(CSV_HEADER_AUDIT_TRAIL.join(QStringLiteral("|")),
              QStringLiteral("Id|Date/Time|User|Item|Event|Description|Comment"));
    EXPECT_EQ(CSV_HEADER_MEASUREMENT_LOG.join(QStringLiteral("|")),
              QStringLiteral("Serial number|Method name|Version number|User|Sample ID|Comment|Start time|End time"));
    EXPECT_EQ(MANUAL_TEMPERATURE_MARK, QStringLiteral("(m)"));
    EXPECT_EQ(REPORT_FONT_BOLD_PATH, "/usr/share/fonts/ttf/DejaVuSans-Bold.ttf");
    EXPECT_EQ(REPORT_ICC_PROFILE_PATH, "/usr/share/color/icc/sRGB2014.icc");
}

TEST(ReportConstants, TemperatureUnitProvider)
{
    setReportTemperatureUnitProvider({});
    EXPECT_FALSE(ReportTemperatureUnit());
    setReportTemperatureUnitProvider([] { return true; });
    EXPECT_TRUE(ReportTemperatureUnit());
    // The explicit bool is needed because a body that only throws would deduce void. The previous
    // provider answered true, so false here shows that an exception isn't answered with the last
    // value.
    setReportTemperatureUnitProvider([]() -> bool { throw std::runtime_error("unreachable"); });
    EXPECT_FALSE(ReportTemperatureUnit());
    setReportTemperatureUnitProvider({});
}
