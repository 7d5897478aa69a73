// Report folders and names, the stems held by running exports, payload sorting, descriptions.
#include "export/AuditDescription.h"
#include "export/ReportData.h"
#include "export/ReportFilePath.h"

#include "constants/ReportTemperatureUnit.h"
#include "datastructures/DataTransferFiles.h"
#include "utils/UsbMountBase.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace korvane::report;
using korvane::constants::ReportKind;

namespace {

// The folder "stick" below a temporary root is made the storage root. The root itself lies outside
// it, so a test can also create folders that the report code has to refuse.
class ReportPath : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("report-path-" + std::to_string(::getpid()));
        fs::create_directories(root / "stick");
        ::setenv("KORVANE_STORAGE_ROOT", (root / "stick").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("KORVANE_STORAGE_ROOT");
        fs::remove_all(root);
    }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // when the next line runs.
    static void touch(const fs::path& path) { std::ofstream(path) << "x"; }
    fs::path root;
};

TEST_F(ReportPath, Directories) {
    // On the target an empty base path leads to the instrument's folder below "/r"; off the
    // target, as with desk below, it leads to the home directory. A given path is used as it is.
    // Without name and serial number the device folder is "tessaro", with just the serial number
    // it is "_S". PDF reports have no subfolder of their own.
    korvane::utils::Platform target{true, "/r", "/home/dev"};
    EXPECT_EQ(reportDirectory("", "D", "S", ReportKind::Json, target), "/r/home/instrument/Orvel/D_S/reports/json");
    EXPECT_EQ(reportDirectory("/b", "", "", ReportKind::Csv, target), "/b/Orvel/tessaro/reports/csv");
    EXPECT_EQ(reportDirectory("/b", "", "S", ReportKind::Pdf, target), "/b/Orvel/_S/reports");
    EXPECT_EQ(reportDirectory("/media/usb/stick", "Model X", "123", ReportKind::Pdf, target),
              "/media/usb/stick/Orvel/Model X_123/reports");
    korvane::utils::Platform desk{false, "", "/home/dev"};
    EXPECT_EQ(reportDirectory("", "", "", ReportKind::Pdf, desk), "/home/dev/Orvel/tessaro/reports");
}

TEST_F(ReportPath, AStemIsTakenByAnyOfItsReportFiles) {
    const fs::path dir = root / "stick";
    // Holds the stems it was given for as long as it lives, so that two running exports can't
    // choose the same name before either has written a file.
    ReportStemReservation reservation;
    for (const char* existing : {"M.pdf", "M_1_MeasurementLog.json", "M_2_pH.csv", "M_3_MeasurementLog_2.csv",
                                 "M_4_AuditTrail.csv"})
        touch(dir / existing);
    // The five files take M and M_1 to M_4, whatever follows the stem: a log, a sensor type, or a
    // log with its own counter. M_5 is the first free stem.
    EXPECT_EQ(uniqueReportPath(dir.string(), "M", reservation), (dir / "M_5").string());
    // Held by this export until it ends.
    EXPECT_EQ(uniqueReportPath(dir.string(), "M", reservation), (dir / "M_6").string());
    {
        // While this reservation lives, another one asking for "N" gets N_1. Both end with the
        // block and no file was written, so "N" is free again for the later one.
        ReportStemReservation other;
        EXPECT_EQ(uniqueReportPath(dir.string(), "N", other), (dir / "N").string());
        ReportStemReservation third;
        EXPECT_EQ(uniqueReportPath(dir.string(), "N", third), (dir / "N_1").string());
    }
    ReportStemReservation later;
    EXPECT_EQ(uniqueReportPath(dir.string(), "N", later), (dir / "N").string());
    // A number after the stem makes it a different stem: P_10 does not take "P".
    touch(dir / "P_10.csv");
    EXPECT_EQ(uniqueReportPath(dir.string(), "P", later), (dir / "P").string());

    // An export that wrote and ended after this one listed the folder still keeps its file.
    ReportStemReservation slow;
    EXPECT_EQ(uniqueReportPath(dir.string(), "Q", slow), (dir / "Q").string());
    {
        // The reservation of "R" ends with this block, but its file remains. The slow export asks
        // afterwards and must see that file, although it looked at the folder earlier; it gets
        // R_1.
        ReportStemReservation quick;
        EXPECT_EQ(uniqueReportPath(dir.string(), "R", quick), (dir / "R").string());
        touch(dir / "R.csv");
    }
    EXPECT_EQ(uniqueReportPath(dir.string(), "R", slow), (dir / "R_1").string());
}

TEST_F(ReportPath, BuildNamesAndRefusesOutsideTheRoots) {
    ReportStemReservation reservation;
    const std::string path =
        buildReportFilePath((root / "stick").string(), "Measurement_", "", "", ReportKind::Csv, reservation);
    const fs::path dir = root / "stick" / "Orvel/tessaro/reports/csv";
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(fs::path(path).parent_path(), dir);
    // rfind with position 0 tests whether the name starts with the prefix.
    EXPECT_EQ(fs::path(path).filename().string().rfind("Measurement_", 0), 0u);
    // Equal length means that the name is the prefix and a time of 15 characters, with no counter
    // and no extension. The extension is added by the caller, as the touch below does.
    EXPECT_EQ(fs::path(path).filename().string().size(), std::string("Measurement_20240131T142530").size());
    // A whole name (a record's own time in it) takes no second time; a second file of it a counter.
    const std::string whole = "Cal_pH_2027-01-05T003519+0000";
    const fs::path named = buildReportFilePath((root / "stick").string(), whole, "", "", ReportKind::Pdf, reservation);
    // The plus sign is dropped from the name, so "+0000" ends up as "0000".
    EXPECT_EQ(named.filename().string(), "Cal_pH_2027-01-05T0035190000");
    touch(named.string() + ".pdf");
    EXPECT_EQ(fs::path(buildReportFilePath((root / "stick").string(), whole, "", "", ReportKind::Pdf, reservation))
                  .filename()
                  .string(),
              "Cal_pH_2027-01-05T0035190000_1");
    const std::string unnamed = buildReportFilePath((root / "stick").string(), "", "D", "S", ReportKind::Json,
                                                    reservation);
    EXPECT_NE(unnamed.find("/Orvel/D_S/reports/json/D_S_"), std::string::npos);
    // Without a requested name, device name and serial number form the start and "_report" the
    // end.
    EXPECT_EQ(unnamed.substr(unnamed.size() - 7), "_report");

    fs::create_directories(root / "outside");
    // The second path begins inside the storage root but leads out through "..", to a folder that
    // exists. So it is refused for where it leads and not because it is missing.
    for (const fs::path& hostile : {root / "outside", root / "stick" / ".." / "outside", fs::path("/etc")}) {
        SCOPED_TRACE(hostile);
        EXPECT_EQ(buildReportFilePath(hostile.string(), "x_", "", "", ReportKind::Csv, reservation), "");
    }
    // A refusal leaves no part of the report tree behind.
    EXPECT_FALSE(fs::exists(root / "outside" / "Orvel"));
    // A file where the folder should be.
    touch(root / "stick" / "blocked");
    // The location exists but is a file, so no folder can be made below it. The answer is an empty
    // path, as for a refusal, and no exception.
    EXPECT_EQ(buildReportFilePath((root / "stick" / "blocked").string(), "x_", "", "", ReportKind::Csv,
                                  reservation),
              "");
}

// A report's name carries the time on the clock start-up names (the instrument's zone setting).
TEST_F(ReportPath, NamesCarryTheTimeOfTheConfiguredClock) {
    // A fixed zone five hours behind UTC. The setting is global, so it is cleared below, before
    // the checks.
    korvane::datastructures::setFileNameTimeZone([] { return QTimeZone(-5 * 3600); });
    const auto hourThere = [] {
        return QDateTime::currentDateTimeUtc().toOffsetFromUtc(-5 * 3600).toString("yyyyMMdd'T'HH").toStdString();
    };
    // The hour may change while the path is built, so it is taken before and after, and either one
    // is accepted. One comparison alone would fail now and then at the full hour.
    const std::string before = hourThere();
    ReportStemReservation reservation;
    const std::string path =
        buildReportFilePath((root / "stick").string(), "Measurement_", "", "", ReportKind::Csv, reservation);
    const std::string after = hourThere();
    korvane::datastructures::setFileNameTimeZone({});
    // To the hour, taken before and after the name.
    const std::string stamp = fs::path(path).filename().string().substr(std::string("Measurement_").size(), 11);
    EXPECT_TRUE(stamp == before || stamp == after) << path;
}

// A stick pulled after it was listed: its folder is not made again, nor is the USB mount base
// given a folder (that would list as a stick of its own); below a location that is there the
// whole report tree is made.
TEST_F(ReportPath, ALocationThatIsNotThereIsRefusedAndNotMade) {
    ReportStemReservation reservation;
    ::setenv("KORVANE_ROOT", (root / "stick").c_str(), 1);
    // Read while KORVANE_ROOT points into the test folder, so that no real mount folder is
    // touched.
    const fs::path mountBase = korvane::utils::usbMountBase();
    fs::create_directories(mountBase);
    // One missing folder lies directly below the storage root, the other below the USB mount base;
    // both are tried with all three report kinds.
    for (const fs::path& gone : {root / "stick" / "PULLED", mountBase / "PULLED"}) {
        SCOPED_TRACE(gone);
        for (auto kind : {ReportKind::Pdf, ReportKind::Csv, ReportKind::Json})
            EXPECT_EQ(buildReportFilePath(gone.string(), "x_", "D", "S", kind, reservation), "");
        EXPECT_FALSE(fs::exists(gone));
    }
    // The mount base exists, unlike the folders above, but is refused as a target itself. The
    // check after it shows that nothing was made in it.
    EXPECT_EQ(buildReportFilePath(mountBase.string(), "x_", "D", "S", ReportKind::Csv, reservation), "");
    EXPECT_TRUE(fs::is_empty(mountBase));
    // With the stick's folder present, the same request succeeds and creates the levels below it.
    fs::create_directories(mountBase / "STICK");
    const std::string path =
        buildReportFilePath((mountBase / "STICK").string(), "x_", "D", "S", ReportKind::Csv, reservation);
    ::unsetenv("KORVANE_ROOT");
    EXPECT_EQ(fs::path(path).parent_path(), mountBase / "STICK" / "Orvel/D_S/reports/csv");
    EXPECT_TRUE(fs::is_directory(fs::path(path).parent_path()));
}

TEST(AuditDescription, ValuesFromLastToFirst) {
    // Empty values and "-" are skipped, and the rest is joined from the back. When nothing is
    // left, the text is "-". An identifier is dropped with or without braces: "Admin", "2",
    // identifier, "-" gives "2, Admin". A text that merely resembles one stays.
    const std::pair<std::vector<std::string>, QString> cases[] = {
        {{}, "-"}, {{"A", "B", "C"}, "C, B, A"}, {{"X", "-", "Z"}, "Z, X"}, {{"A", "B"}, "B, A"},
        {{"-", "-"}, "-"}, {{"", "Y", ""}, "Y"}, {{"-", "B"}, "B"},
        // A role's entry: its name, not its identifier, in either form.
        {{"Admin", "{92b29708-4434-4bf8-93cf-384e53858ab2}"}, "Admin"},
        {{"Admin", "2", "92b29708-4434-4bf8-93cf-384e53858ab2", "-"}, "2, Admin"},
        {{"not-a-uuid"}, "not-a-uuid"},
    };
    for (const auto& [values, expected] : cases) {
        proto::korvane::ds::audittrail::AuditTrailDetailsList details;
        for (const auto& value : values) details.add_detailskeyvaluelist()->set_value(value);
        EXPECT_EQ(auditDescriptionText(details), expected);
    }
}

TEST(ReportTemperature, UnitAndConversion) {
    using namespace korvane::constants;
    EXPECT_DOUBLE_EQ(toReportTemperature(true, 25), 77);
    // Both scales meet at -40, so this would catch a wrong offset or factor that the value 25
    // alone might miss.
    EXPECT_DOUBLE_EQ(toReportTemperature(true, -40), -40);
    EXPECT_DOUBLE_EQ(toReportTemperature(false, 25), 25);
    EXPECT_EQ(reportTemperatureUnitText(true), "\u00B0F");
    EXPECT_EQ(reportTemperatureUnitText(false), "\u00B0C");
}

// Wraps a message the way a request carries it: packed with its type name, which the sorting goes
// by.
void add(proto::korvane::ds::measurement::ResultsList& request, const google::protobuf::Message& message) {
    request.add_genericrequest()->mutable_data()->PackFrom(message);
}

TEST(ReportData, SortedByTypeInRequestOrderAndRefilled) {
    namespace pb = proto::korvane::ds::measurement;
    pb::ResultsList request;
    pb::MeasurementResults first, second;
    first.set_comment("1");
    second.set_comment("2");
    pb::PrintStandardColumnList table;
    table.set_single_report_title("Report");
    add(request, first);
    add(request, table);
    add(request, proto::korvane::ds::calibration::CalibrationResult());
    // A type that no report uses; the fill still succeeds.
    add(request, proto::korvane::ds::common::UniqueID());
    add(request, second);
    add(request, proto::korvane::ds::measurementlog::MeasurementLogExport());
    add(request, proto::korvane::ds::audittrail::AuditTrailListResponse());
    // This type address has no slash before the name, unlike those PackFrom writes. It is not
    // counted as a third measurement result.
    request.add_genericrequest()->mutable_data()->set_type_url("proto.korvane.ds.measurement.MeasurementResults");

    korvane::vex::ReportData data;
    ASSERT_TRUE(data.fill(request));
    ASSERT_EQ(data.measurementResults.size(), 2u);
    EXPECT_EQ(data.measurementResults[1].comment(), "2");
    EXPECT_EQ(data.calibrationResults.size(), 1u);
    EXPECT_EQ(data.auditTrailLists.size(), 1u);
    EXPECT_EQ(data.measurementLogExports.size(), 1u);
    // The title comes from the table's settings when the request has some. With audit trail lists
    // alone, as below, it is "Audit Trail".
    EXPECT_EQ(pdfDocumentTitle(data), "Report");

    pb::ResultsList audit;
    add(audit, proto::korvane::ds::audittrail::AuditTrailListResponse());
    // Filling the same object again replaces its content: the two measurement results of the first
    // request are gone afterwards.
    ASSERT_TRUE(data.fill(audit));
    EXPECT_TRUE(data.measurementResults.empty());
    EXPECT_EQ(pdfDocumentTitle(data), "Audit Trail");
}

TEST(ReportData, APayloadThatDoesNotDecodeFailsTheFill) {
    proto::korvane::ds::measurement::ResultsList request;
    add(request, proto::korvane::ds::measurement::MeasurementResults());
    auto* broken = request.add_genericrequest()->mutable_data();
    broken->set_type_url("type.googleapis.com/proto.korvane.ds.calibration.CalibrationResult");
    // Each of these bytes says that another one follows, so the first field tag never ends and
    // decoding fails.
    broken->set_value("\xff\xff\xff");
    korvane::vex::ReportData data;
    // The first entry is sound, but one that does not decode fails the whole fill.
    EXPECT_FALSE(data.fill(request));
}

}  // namespace
