// CSV and JSON exports through the measurement results service over a real loopback channel;
// the files are read back by Python's csv and json modules.
#include "ReadOnlyDirectory.h"
#include "UnaryCall.h"
#include "constants/ReportTemperatureUnit.h"
#include "grpcserver/GrpcHost.h"
#include "measurementresults/VexMeasurementResultsServiceImpl.h"
#include "report/ReportFileWriter.h"
#include "utils/StorageRoots.h"

#include "korvane_datastructures_condcalibration.pb.h"
#include "korvane_datastructures_phcalibration.pb.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <fstream>

#include <filesystem>
#include <future>

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace fs = std::filesystem;
namespace mpb = proto::korvane::ds::measurement;
namespace cal = proto::korvane::ds::calibration;
namespace vexpb = proto::korvane::ds::measurement::vex;
using korvane::vex::measurementresults::MeasurementResultsManager;
using Stub = grpc::korvane::vex::measurementresults::MeasurementResultsService::Stub;

namespace {

// Decoding as utf-8-sig drops a byte order mark, which would otherwise stick to the first header
// cell. newline='' leaves line ends to the csv module, so line breaks inside quoted cells survive.
// The doubled backslash lets Python, not C++, read the escape.
const char* const READ_CSV =
    "import csv, json, sys\n"
    "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
    "    rows = [[c.replace('\\u200b', '') for c in r] for r in csv.reader(f, delimiter=sys.argv[2])]\n"
    "print(json.dumps(rows))\n";
// Plain utf-8 on purpose: json.load rejects text that starts with a byte order mark, so such a
// file makes the script fail.
const char* const READ_JSON =
    "import json, sys\n"
    "with open(sys.argv[1], encoding='utf-8') as f:\n"
    "    print(json.dumps(json.load(f)))\n";

// With -c the first entry of arguments becomes sys.argv[1]. A script that fails is recorded by the
// exit code check, but the test goes on with whatever was printed, often nothing.
QByteArray python(const char* script, const QStringList& arguments) {
    QProcess process;
    process.start("python3", QStringList{"-c", script} + arguments);
    process.waitForFinished(30000);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

// The rows as Python's csv module reads them, zero-width spaces removed.
std::vector<QStringList> readCsv(const fs::path& path, QChar separator) {
    // The script prints an array of rows, each an array of strings. Output that is no JSON array
    // gives no rows, which the size assertions of the callers then report.
    const QJsonArray rows = QJsonDocument::fromJson(python(READ_CSV, {QString::fromStdString(path), separator})).array();
    std::vector<QStringList> result;
    for (const auto& row : rows) result.push_back(row.toVariant().toStringList());
    return result;
}

// A file whose top level is not an object gives an empty object here, so lookups of its keys find
// nothing.
QJsonObject readJson(const fs::path& path) {
    return QJsonDocument::fromJson(python(READ_JSON, {QString::fromStdString(path)})).object();
}

// Takes the marks as the characters themselves, such as ";" and ",".
proto::korvane::ds::common::CSVExportSettings settings(const std::string& separator, const std::string& point) {
    proto::korvane::ds::common::CSVExportSettings s;
    s.set_separator(separator);
    s.set_decimalpoint(point);
    return s;
}

// The storage root is root/stick and not root, so a test can make folders next to it that lie
// outside the permitted area. Requests go through the hosted service, and the files are then read
// from the disk.
class ExportService : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("export-service-" + std::to_string(::getpid()));
        fs::create_directories(root / "stick");
        ::setenv("KORVANE_STORAGE_ROOT", (root / "stick").c_str(), 1);
        // Without stores, since the payloads come with the requests. What the exports fetch
        // besides is set by the test.
        manager = std::make_shared<MeasurementResultsManager>(nullptr, nullptr, nullptr, nullptr);
        manager->setO2SettingFetch([](const proto::korvane::ds::common::UniqueID& id,
                                      proto::korvane::ds::o2cal::O2CalibrationSettingResponse& response) {
            // Only the id "adjust" has a setting. For another id the fetch answers false, which
            // the oxygen file must show as "-" with an empty reference value.
            if (id.uuid() != "adjust") return false;
            response.mutable_o2calibrationsetting()->set_calibprocedure(proto::korvane::ds::o2cal::O2CALIB_PROCEDURE_ADJUST);
            response.mutable_o2calibrationsetting()->set_referencevalue(8.5);
            return true;
        });
        host = std::make_shared<korvane::grpcserver::GrpcHost>(korvane::grpcserver::GrpcHostSettings{"Export test"});
        host->addService(std::make_shared<VexMeasurementResultsServiceImpl>(manager, false));
        ASSERT_TRUE(host->initialize());
        stub = grpc::korvane::vex::measurementresults::MeasurementResultsService::NewStub(::grpc::CreateChannel(host->address(), ::grpc::InsecureChannelCredentials()));
    }
    void TearDown() override {
        host->uninitialize();
        // The provider is shared by the whole process; an empty one keeps the Fahrenheit choice of
        // one test from reaching the next.
        korvane::constants::setReportTemperatureUnitProvider({});
        ::umount2((root / "stick" / "small").c_str(), MNT_DETACH);
        ::unsetenv("KORVANE_STORAGE_ROOT");
        // Comes after the unmount above, because a directory that still serves as a mount point
        // cannot be removed.
        fs::remove_all(root);
    }
    // Without a base the request goes to the storage root itself; tests of refused or special
    // locations pass their own.
    mpb::ResultsList request(const std::string& name, const fs::path& base = {}) {
        mpb::ResultsList list;
        list.mutable_resultsavepath()->set_path((base.empty() ? root / "stick" : base).string());
        list.set_reportfilename(name);
        return list;
    }
    static void add(mpb::ResultsList& list, const google::protobuf::Message& message) {
        // Packing records the message type in the Any, which is how one list can mix results,
        // calibrations, logs and audit trails.
        list.add_genericrequest()->mutable_data()->PackFrom(message);
    }
    bool exportCsv(const mpb::ResultsList& list) {
        return korvane::testsupport::unaryCall(*stub, &Stub::ExportReportCSV, list).successfull();
    }
    bool exportJson(const mpb::ResultsList& list) {
        return korvane::testsupport::unaryCall(*stub, &Stub::ExportReportJSON, list).successfull();
    }
    // The files of the folder, by name.
    std::vector<fs::path> files(const std::string& folder) const {
        // Exports write below a fixed subfolder of the chosen location, split by format. A folder
        // that was never made gives an empty list, so a test can check that nothing was written
        // without an error.
        std::vector<fs::path> found;
        const fs::path dir = root / "stick" / "Orvel/tessaro/reports" / folder;
        if (fs::exists(dir))
            for (const auto& entry : fs::directory_iterator(dir)) found.push_back(entry.path());
        // Directory order is unspecified; sorting gives the tests a stable one.
        std::sort(found.begin(), found.end());
        return found;
    }
    // Finds a file by its ending, because the middle of the name depends on the time of the
    // export. "_MeasurementLog.csv" does not match "_MeasurementLog_3.csv", so the first file and
    // the numbered ones stay distinct. Some tests ignore the result and call it just to check that
    // the file exists.
    static fs::path endingIn(const std::vector<fs::path>& paths, const std::string& suffix) {
        for (const auto& path : paths) {
            const std::string name = path.filename().string();
            if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                return path;
        }
        ADD_FAILURE() << "no file ending in " << suffix;
        return {};
    }

    fs::path root;
    std::shared_ptr<MeasurementResultsManager> manager;
    std::shared_ptr<korvane::grpcserver::GrpcHost> host;
    std::unique_ptr<Stub> stub;
};

// A pH result and an ORP result of one measurement, with texts that a careless CSV writer would
// spoil.
mpb::MeasurementResults phResults() {
    mpb::MeasurementResults m;
    m.set_username("ada");
    // A spreadsheet would run this as a formula, so the CSV must put an apostrophe before it; the
    // JSON must keep it as it is.
    m.set_sample_id("=1+2");
    // Holds the chosen separator, so the cell has to be quoted to stay one cell.
    m.set_comment("river; upper");
    *m.mutable_csv_export() = settings(";", ",");
    auto* r = m.add_result();
    r->set_deviceserial("DEV1");
    r->set_autoreadenddatetime("2024-01-31T14:25:30Z");
    r->set_sensortype("pH");
    r->set_sensorname("pH probe");
    r->set_serialnumber("P-9");
    r->set_measuredmode("pH");
    r->set_measuredvalue("7.01");
    r->set_measuredunit("pH");
    r->set_measuredtemperature("25");
    r->set_ismanualtemperaturecomp(true);
    proto::korvane::ds::phcal::PhCalibrationResultInfo info;
    // These three give the summary cells of the pH row: slope "-59,2 mV/pH", offset "-1,5 mV" and
    // quality 3 as "++".
    info.mutable_payload()->set_dslope(-59.16);
    info.mutable_payload()->set_doffset(-1.5);
    info.mutable_payload()->set_nquality(3);
    r->mutable_calibrationresult()->mutable_calibrationdata()->mutable_calib_data()->PackFrom(info);
    // r stays valid after this call: a repeated message field keeps its elements where they are
    // when it grows.
    auto* orp = m.add_result();
    *orp = *r;
    // The copy still carries the pH calibration, so the empty quality and specs cells expected for
    // it follow from the sensor type and not from missing data.
    orp->set_sensortype("ORP");
    // A decimal comma in the input: 25.3 °C is 77.54 °F and prints as "77,5", while a reader that
    // stops at the comma would give 25 and so "77,0".
    orp->set_measuredtemperature("25,3");
    return m;
}

// One full entry and one that has nothing but its id, which covers the cells' fallbacks.
proto::korvane::ds::audittrail::AuditTrailListResponse auditList() {
    proto::korvane::ds::audittrail::AuditTrailListResponse list;
    *list.mutable_csv_export() = settings(";", ".");
    auto* entry = list.add_audittrail();
    entry->set_log_id("17");
    entry->set_ts_at("2024-01-31T10:00:00Z");
    entry->set_user_name("ada");
    entry->set_item("Sensor");
    entry->set_product_event("Calibrated");
    // The export writes the details in reverse, so these come out as "C, B, A".
    for (const char* value : {"A", "B", "C"}) entry->mutable_detailslist()->add_detailskeyvaluelist()->set_value(value);
    // With neither time nor details this entry must show "Invalid datetime" and "-".
    list.add_audittrail()->set_log_id("18");
    return list;
}

TEST_F(ExportService, ResultsAndAuditTrailInOneRequestGiveTwoFiles) {
    // Switches reports to Fahrenheit: 25 °C becomes 25 * 9 / 5 + 32 = 77.0.
    korvane::constants::setReportTemperatureUnitProvider([] { return true; });
    auto list = request("Results_");
    add(list, phResults());
    add(list, auditList());
    ASSERT_TRUE(exportCsv(list));
    const auto written = files("csv");
    ASSERT_EQ(written.size(), 2u);

    const fs::path auditPath = endingIn(written, "_AuditTrail.csv");
    // The results file has no ending of its own to search for, so it is taken as the one of the
    // two that is not the audit trail.
    const auto results = readCsv(written[0] == auditPath ? written[1] : written[0], u';');
    // The header and one row for each of the two results.
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].join("|"), "Serial number(device)|Date/Time|Type|Sensor name|Sensor serial|Mode|Measured "
                                    "value|UoM|Temperature|UoM|Sensor quality|User|Sample Id|Comment|Added "
                                    "specs|Added specs 2");
    // Cells that begin with "=", "+" or "-" carry an apostrophe, including the quality "++" and
    // the negative slope and offset. The number 7.01 takes the comma, and the "Z" of the time is
    // written as "+00:00".
    EXPECT_EQ(results[1], (QStringList{"DEV1", "2024-01-31T14:25:30+00:00", "pH", "pH probe", "P-9", "pH", "7,01", "pH",
                                       "77,0", "\u00B0F (m)", "'++", "ada", "'=1+2", "river; upper", "'-59,2 mV/pH",
                                       "'-1,5 mV"}));
    // An ORP result has no calibration summary; "25,3" is read whole.
    EXPECT_EQ(results[2].mid(8, 3), (QStringList{"77,5", "\u00B0F (m)", ""}));
    // The two specs columns, 14 and 15, are empty although the ORP result carries slope and
    // offset.
    EXPECT_EQ(results[2].mid(14), (QStringList{"", ""}));

    const auto audit = readCsv(auditPath, u';');
    ASSERT_EQ(audit.size(), 3u);
    EXPECT_EQ(audit[1], (QStringList{"17", "2024-01-31T10:00:00+00:00", "ada", "Sensor", "Calibrated", "C, B, A", ""}));
    EXPECT_EQ(audit[2][5], "-");
    EXPECT_EQ(audit[2][1], "Invalid datetime");
}

// Wraps a payload of one kind in the common envelope. settingVersion is the id under which the
// oxygen export looks up its calibration setting; the other kinds leave it empty.
cal::CalibrationResult calibration(cal::CalibrationType type, const google::protobuf::Message& payload,
                                   const std::string& settingVersion = {}) {
    cal::CalibrationResult c;
    c.set_calib_type(type);
    c.set_username("bo");
    c.set_device_name("Probe");
    c.set_device_serial("S-1");
    c.set_calib_setting_version_id(settingVersion);
    c.mutable_header()->set_createdatts("2024-02-01T08:00:00Z");
    c.mutable_calib_data()->PackFrom(payload);
    *c.mutable_csv_export() = settings(",", ".");
    return c;
}

// Builds a calibration with the given number of buffer points. Point i has pH 4 + i and 100.24 - i
// mV, so a cell in the wrong column shows a wrong value.
proto::korvane::ds::phcal::PhCalibrationResultInfo phCalibration(int points) {
    proto::korvane::ds::phcal::PhCalibrationResultInfo info;
    auto* p = info.mutable_payload();
    p->set_dslope(-59.16);
    p->set_doffset(0);
    p->set_nquality(4);
    p->mutable_device()->set_serial_no("DEV1");
    for (int i = 0; i < points; ++i) {
        auto* m = p->add_measurements();
        m->set_drefphvalue(4 + i);
        m->set_drawvalue(100.24 - i);
        m->set_dtemperature(25);
        m->set_dreftemperature(20);  // the reference pH alone fills the buffer cell
    }
    return info;
}

// Puts two calibrations of each kind in one request and expects one file per kind with a row for
// each, not a file per calibration.
TEST_F(ExportService, CalibrationFilesPerKind) {
    auto list = request("Cal_");
    add(list, calibration(cal::kPh, phCalibration(3)));
    // Six points beside three: the wider calibration sets the column count for the shared file.
    add(list, calibration(cal::kPh, phCalibration(6)));
    proto::korvane::ds::o2cal::LyrCalibrationResult lyr;
    // The quality scales differ: 3 gives "+++" here, while the pH results show 3 as "++" and the
    // pH calibration needs 4 for "+++".
    lyr.set_quality(proto::korvane::ds::o2cal::CalibrationQuality(3));
    lyr.mutable_lyr_calibration_details()->set_slope(0.987);
    lyr.mutable_lyr_calibration_details()->set_sensor_cap_serial("CAP7");
    add(list, calibration(cal::kLyr, lyr, "adjust"));
    // This id has no setting, so its row tests the fallback next to the "adjust" row.
    add(list, calibration(cal::kLyr, lyr, "unknown"));
    proto::korvane::ds::condcal::CondCalibrationResultInfo cond;
    cond.mutable_payload()->set_bvalid(true);
    cond.mutable_payload()->set_cellconstant(0.4712);
    cond.mutable_payload()->set_calibstandardtemp(25);
    cond.mutable_payload()->set_reftemperature("25");
    cond.mutable_payload()->set_temperaturecompensation("linear");
    add(list, calibration(cal::kCond, cond));
    // Not a number, so it must appear unchanged, whereas the plain "25" before it is formatted as
    // "25.0".
    cond.mutable_payload()->set_reftemperature("25 C");
    add(list, calibration(cal::kCond, cond));
    vexpb::TurbidityCalibrationResultInfo turb;
    turb.mutable_payload()->set_quality(2);
    turb.mutable_payload()->add_cal_points()->set_standard_in_ntu(20);
    turb.mutable_payload()->add_cal_points()->set_standard_in_ntu(1000);
    add(list, calibration(cal::kTurbidity, turb));
    // The points are still in the message, yet the row must read "Factory calibration" instead of
    // listing them.
    turb.mutable_payload()->set_is_default(true);
    add(list, calibration(cal::kTurbidity, turb));
    // A BOD calibration gets no file and does not fail the export either: five kinds are sent,
    // four files are expected.
    add(list, calibration(cal::kBod, turb));
    ASSERT_TRUE(exportCsv(list));
    const auto written = files("csv");
    ASSERT_EQ(written.size(), 4u);

    const auto ph = readCsv(endingIn(written, "_pH.csv"), u',');
    ASSERT_EQ(ph.size(), 3u);
    // 13 fixed columns and three for each of the six points, 31 in all.
    ASSERT_EQ(ph[0].size(), 13 + 6 * 3);
    // The sixth point starts at column 13 + 5 * 3 = 28.
    EXPECT_EQ(ph[0].mid(28), (QStringList{"pH buffer 6 [pH]", "Measured value 6 [mV]", "Temperature 6 [\u00B0C]"}));
    // The row with three points is padded to the width of the header.
    EXPECT_EQ(ph[1].size(), ph[0].size());
    // An offset of 0 puts the zero point at 7.00. The first point follows from column 13 on: pH 4
    // as "4.000", 100.24 mV as "100.2" and the temperature as "25.0".
    EXPECT_EQ(ph[1].mid(0, 16), (QStringList{"DEV1", "Probe", "", "S-1", "2024-02-01T08:00:00+00:00", "bo", "'+++", "",
                                             "100.0", "-59.2", "7.00", "0.0", "off", "4.000", "100.2", "25.0"}));
    // Column 13 + 3 = 16 holds the buffer of the second point, 4 + 1.
    EXPECT_EQ(ph[1][16], "5.000");
    // Three points end at column 21; everything from 22 on is padding and must be empty.
    EXPECT_EQ(ph[1].mid(22).join(""), "");
    // The sixth buffer, 4 + 5.
    EXPECT_EQ(ph[2][28], "9.000");

    const auto o2 = readCsv(endingIn(written, "_O2.csv"), u',');
    ASSERT_EQ(o2.size(), 3u);
    // The slope 0.987 is rounded to two decimals, and the fetched reference value 8.5 is written
    // as "8.50".
    EXPECT_EQ(o2[1].mid(6), (QStringList{"'+++", "", "CAP7", "0.99", "DO Adjust", "8.50"}));
    EXPECT_EQ(o2[2].mid(10), (QStringList{"-", ""}));

    const auto condRows = readCsv(endingIn(written, "_Cond.csv"), u',');
    ASSERT_EQ(condRows.size(), 3u);
    EXPECT_EQ(condRows[0].mid(9), (QStringList{"Temperature [\u00B0C]", "Reference temperatur [\u00B0C]",
                                               "Temperature compensation"}));
    // The cell constant 0.4712 is cut to three decimals, the temperatures to one.
    EXPECT_EQ(condRows[1].mid(6), (QStringList{"'+++", "", "0.471", "25.0", "25.0", "linear"}));
    EXPECT_EQ(condRows[2][10], "25 C");

    const auto turbRows = readCsv(endingIn(written, "_Turb.csv"), u',');
    ASSERT_EQ(turbRows.size(), 3u);
    // The standards are joined in the order they were added and take one unit at the end.
    EXPECT_EQ(turbRows[1].mid(6), (QStringList{"'+++", "", "2", "20 / 1000 FNU"}));
    // The factory row loses its "+++" but keeps the quality number 2.
    EXPECT_EQ(turbRows[2].mid(6), (QStringList{"", "", "2", "Factory calibration"}));
}

// With ";" and "," chosen, every number of the calibration files takes the comma: slope,
// offset, zero point, buffer points, slope of oxygen, cell constant, temperatures, standards.
TEST_F(ExportService, CalibrationFilesTakeTheChosenDecimalMark) {
    auto list = request("Comma_");
    // Works on its own copy and replaces the "," and "." that calibration() sets.
    auto withComma = [](cal::CalibrationResult c) {
        *c.mutable_csv_export() = settings(";", ",");
        return c;
    };
    // One point gives 13 + 3 = 16 columns, so the eight cells from column 8 checked below reach
    // exactly to the end of the row.
    add(list, withComma(calibration(cal::kPh, phCalibration(1))));
    proto::korvane::ds::o2cal::LyrCalibrationResult lyr;
    lyr.mutable_lyr_calibration_details()->set_slope(0.987);
    add(list, withComma(calibration(cal::kLyr, lyr)));
    proto::korvane::ds::condcal::CondCalibrationResultInfo cond;
    cond.mutable_payload()->set_cellconstant(0.4712);
    cond.mutable_payload()->set_calibstandardtemp(25);
    // Sent as text, yet it counts as a number and must become "20,5".
    cond.mutable_payload()->set_reftemperature("20.5");
    add(list, withComma(calibration(cal::kCond, cond)));
    vexpb::TurbidityCalibrationResultInfo turb;
    // Standards are not rounded to whole numbers: 0.02 and 1000.5 keep their decimals and both
    // take the comma.
    turb.mutable_payload()->add_cal_points()->set_standard_in_ntu(0.02);
    turb.mutable_payload()->add_cal_points()->set_standard_in_ntu(1000.5);
    add(list, withComma(calibration(cal::kTurbidity, turb)));
    ASSERT_TRUE(exportCsv(list));
    const auto written = files("csv");
    ASSERT_EQ(written.size(), 4u);

    const auto ph = readCsv(endingIn(written, "_pH.csv"), u';');
    EXPECT_EQ(ph[1].mid(8, 8), (QStringList{"100,0", "-59,2", "7,00", "0,0", "off", "4,000", "100,2", "25,0"}));
    EXPECT_EQ(readCsv(endingIn(written, "_O2.csv"), u';')[1][9], "0,99");
    EXPECT_EQ(readCsv(endingIn(written, "_Cond.csv"), u';')[1].mid(8, 3), (QStringList{"0,471", "25,0", "20,5"}));
    EXPECT_EQ(readCsv(endingIn(written, "_Turb.csv"), u';')[1][9], "0,02 / 1000,5 FNU");
}

// A run with two sensors and three records, 5, 15 and 25 seconds after its start. The session id
// is the one thing that differs between calls.
proto::korvane::ds::measurementlog::MeasurementLogExport logExport(const std::string& session) {
    proto::korvane::ds::measurementlog::MeasurementLogExport log;
    log.mutable_session()->set_sessionuuid(session);
    auto* data = log.mutable_session()->mutable_data();
    data->set_startedatts("2024-01-31T10:00:00Z");
    data->set_methodversion("3");
    data->set_username("ada");
    for (int k = 1; k <= 2; ++k) {
        auto* sensor = data->add_sensors();
        sensor->set_measuredvaluenumber(k);
        // The second sensor has no unit, so its column heading must fall back to the parameter
        // type: "[pH]" instead of "[mg/l]".
        sensor->set_unit(k == 1 ? "mg/l" : "");
        sensor->set_parametertype("pH");
    }
    for (int j = 0; j < 3; ++j) {
        auto* record = log.add_records();
        const std::string second = std::to_string(5 + 10 * j);
        // Pads the seconds to two digits: j = 0 gives "5" and so "05", while "15" and "25" stay as
        // they are.
        record->set_recordedatts("2024-01-31T10:00:" + std::string(2 - second.size(), '0') + second + "Z");
        auto* value = record->mutable_data()->add_values();
        value->set_measuredvaluenumber(1);
        value->set_value(7.1234);
        value->set_temperature(21.456);
        // The middle record has no value for sensor 2, which must leave two empty cells and not
        // shift or drop the row.
        if (j != 1) {
            auto* second = record->mutable_data()->add_values();
            second->set_measuredvaluenumber(2);
            second->set_value(6.5);
            second->set_temperature(20);
        }
    }
    *log.mutable_csv_export() = settings("\t", ",");
    log.set_methodname("Log");
    log.set_comment("last");
    return log;
}

// One log that cannot be written among three makes the answer false, but the two others still get
// their files.
TEST_F(ExportService, MeasurementLogFiles) {
    auto list = request("Log_");
    add(list, logExport("s1"));
    auto empty = logExport("s2");
    // Without sensors there are no columns to write, so this log gives no file.
    empty.mutable_session()->mutable_data()->clear_sensors();
    add(list, empty);
    add(list, logExport("s3"));
    EXPECT_FALSE(exportCsv(list));
    const auto written = files("csv");
    ASSERT_EQ(written.size(), 2u);
    const auto rows = readCsv(endingIn(written, "_MeasurementLog.csv"), u'\t');
    // Information header, its values, a blank row, the table header and three records.
    ASSERT_EQ(rows.size(), 7u);
    // The end time is not sent: 10:00:25 is the time of the last record.
    EXPECT_EQ(rows[1], (QStringList{"", "Log", "3", "ada", "", "last", "2024-01-31T10:00:00+00:00",
                                    "2024-01-31T10:00:25+00:00"}));
    EXPECT_TRUE(rows[2].join("").isEmpty());
    // The first value's headings have no number; from the second on they do.
    EXPECT_EQ(rows[3], (QStringList{"Time [s]", "Measurement value [mg/l]", "Temperature [\u00B0C]",
                                    "Measurement value 2 [pH]", "Temperature 2 [\u00B0C]"}));
    // Seconds get one decimal, values three and temperatures two: 7.1234 becomes "7,123" and
    // 21.456 becomes "21,46".
    EXPECT_EQ(rows[4], (QStringList{"5,0", "7,123", "21,46", "6,500", "20,00"}));
    EXPECT_EQ(rows[5], (QStringList{"15,0", "7,123", "21,46", "", ""}));
    EXPECT_EQ(rows[6][0], "25,0");
    // The suffix is the log's place in the request, not a count of files written: s3 is "_3"
    // although "_2" does not exist. The call itself reports a missing file.
    endingIn(written, "_MeasurementLog_3.csv");
}

// A time an older release stored without an offset is UTC in every file, in a process that runs
// in another zone: the log's start, its seconds and the trail's time.
TEST_F(ExportService, TimesWithoutAnOffsetAreUtcWhateverTheProcessZone) {
    const char* zoneBefore = std::getenv("TZ");
    // Copied because the pointer from getenv may no longer hold the old value once setenv has
    // changed it.
    const std::string before = zoneBefore ? zoneBefore : "";
    ::setenv("TZ", "America/New_York", 1);
    ::tzset();
    auto log = logExport("s1");
    // The start and the last record have no offset, the first record has -05:00 and the second
    // keeps its "Z". Read in New York time, the start would be 15:00:00 UTC and the first record
    // would lie 17995 seconds before it.
    log.mutable_session()->mutable_data()->set_startedatts("2024-01-31T10:00:00");
    log.mutable_records(0)->set_recordedatts("2024-01-31T05:00:05-05:00");
    log.mutable_records(2)->set_recordedatts("2024-01-31T10:00:25");
    auto trail = auditList();
    trail.mutable_audittrail(0)->set_ts_at("2024-01-31T10:00:00");
    auto logs = request("Zone_");
    add(logs, log);
    auto trails = request("Zone_");
    add(trails, trail);
    // The host runs in this process and so sees the changed zone. The outcome is kept and asserted
    // only after the zone is put back, because a failed ASSERT returns at once and would leave New
    // York time to the tests that follow.
    const bool exported = exportCsv(logs) && exportCsv(trails);
    if (zoneBefore) ::setenv("TZ", before.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
    ASSERT_TRUE(exported);

    const auto written = files("csv");
    const auto rows = readCsv(endingIn(written, "_MeasurementLog.csv"), u'\t');
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[1].mid(6), (QStringList{"2024-01-31T10:00:00+00:00", "2024-01-31T10:00:25+00:00"}));
    // 05:00:05 at -05:00 is 10:00:05 UTC, five seconds after the start; the forms of time mix
    // without changing the steps.
    EXPECT_EQ((QStringList{rows[4][0], rows[5][0], rows[6][0]}), (QStringList{"5,0", "15,0", "25,0"}));
    // Picks the trail as the file that is not a log, so the test does not depend on how a trail
    // exported alone is named.
    const auto trailFile = std::find_if(written.begin(), written.end(), [](const fs::path& path) {
        return path.filename().string().find("_MeasurementLog") == std::string::npos;
    });
    ASSERT_NE(trailFile, written.end());
    const auto audit = readCsv(*trailFile, u';');
    ASSERT_EQ(audit.size(), 3u);
    EXPECT_EQ(audit[1][1], "2024-01-31T10:00:00+00:00");
}

// A cut run's information block ends in the notice the request brings, under "Note"; a complete
// run's block keeps its eight cells. The table below is the same.
TEST_F(ExportService, ACutLogSaysSoInItsInformationBlock) {
    // Exports the same run twice, with and without the notice, so that the two files can be
    // compared row by row.
    auto list = request("Cut_");
    auto cut = logExport("s1");
    cut.mutable_report_texts()->set_cut_notice("This log was cut: it holds 3 of 5 samples.");
    add(list, cut);
    add(list, logExport("s2"));
    ASSERT_TRUE(exportCsv(list));
    const auto written = files("csv");
    const auto cutRows = readCsv(endingIn(written, "_MeasurementLog.csv"), u'\t');
    // The whole run came second in the request and therefore ends in "_2".
    const auto wholeRows = readCsv(endingIn(written, "_MeasurementLog_2.csv"), u'\t');
    ASSERT_EQ(cutRows.size(), 7u);
    ASSERT_EQ(wholeRows.size(), 7u);
    const QStringList header{"Serial number", "Method name", "Version number", "User", "Sample ID",
                             "Comment",       "Start time",  "End time"};
    EXPECT_EQ(cutRows[0], header + QStringList{"Note"});
    // Eight cells plus the notice; the whole run's row must stay at eight and not gain an empty
    // ninth.
    EXPECT_EQ(cutRows[1].size(), 9);
    EXPECT_EQ(cutRows[1].last(), "This log was cut: it holds 3 of 5 samples.");
    EXPECT_EQ(wholeRows[0], header);
    EXPECT_EQ(wholeRows[1].size(), 8);
    // Starts at the blank row 2, since rows 0 and 1 are the information block that differs.
    for (std::size_t row = 2; row < 7; ++row) EXPECT_EQ(cutRows[row], wholeRows[row]) << row;
}

// Five payloads give four files: one for each result and each log, none for the audit trail, which
// JSON exports leave out.
TEST_F(ExportService, JsonFilesWithoutCsvSettings) {
    auto list = request("Json_");
    add(list, phResults());
    add(list, phResults());
    add(list, logExport("s1"));
    add(list, logExport("s2"));
    add(list, auditList());
    ASSERT_TRUE(exportJson(list));
    const auto written = files("json");
    ASSERT_EQ(written.size(), 4u);
    const QJsonObject result = readJson(endingIn(written, "_1.json"));
    // The CSV settings were in the payload that was sent; they must not reach the file.
    EXPECT_FALSE(result.contains("csv_export"));
    // Values stay as sent, with no apostrophe before "=" and no formatting of "25", unlike in the
    // CSV.
    EXPECT_EQ(result["sample_id"].toString(), "=1+2");
    EXPECT_EQ(result["result"].toArray()[0].toObject()["measuredTemperature"].toString(), "25");
    const QJsonObject log = readJson(endingIn(written, "_MeasurementLog_2.json"));
    EXPECT_FALSE(log.contains("csv_export"));
    EXPECT_EQ(log["session"].toObject()["sessionUuid"].toString(), "s2");
    EXPECT_EQ(log["comment"].toString(), "last");
    endingIn(written, "_MeasurementLog.json");

    // With an audit trail alone there is nothing to write, and the answer is then false rather
    // than an empty success.
    auto audit = request("Json_");
    add(audit, auditList());
    EXPECT_FALSE(exportJson(audit));
}

// What a JSON export killed midway leaves: hidden temporaries of its files and no file under a
// name. The next export removes them, but neither another writer's locked temporary nor
// another hidden file; its own files appear under their names only when all are written.
TEST_F(ExportService, AJsonExportClearsTheTemporariesOfAKilledOneAndShowsItsFilesTogether) {
    const fs::path folder = root / "stick" / "Orvel/tessaro/reports/json";
    fs::create_directories(folder);
    // The shape of a temporary: a dot, the final file name, another dot and six characters. These
    // two stand for a killed export that had begun two files.
    for (const char* name : {".Json_20260101T000000.json.Ab12Cd", ".Json_20260101T000000_2.json.Xy34Zw"})
        std::ofstream(folder / name) << "{\"partial\":";
    std::ofstream(folder / ".keep") << "not a temporary";
    const fs::path live = folder / ".Other_20260101T000000.json.Qr56St";
    std::ofstream(live) << "{";
    // flock belongs to the open file and not to the process, so it conflicts with an attempt by
    // the export even though both run in this process. The descriptor must stay open until the
    // checks are done.
    const int held = ::open(live.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    // Gives the whole folder the same age of five minutes, so age cannot be what spares the locked
    // file or ".keep".
    for (const auto& entry : fs::directory_iterator(folder))
        fs::last_write_time(entry.path(), fs::last_write_time(entry.path()) - std::chrono::minutes(5));

    auto list = request("Json_");
    add(list, phResults());
    add(list, phResults());
    ASSERT_TRUE(exportJson(list));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // Two files that were spared and two new ones; the two abandoned temporaries are gone and the
    // export left none of its own.
    ASSERT_EQ(names.size(), 4u) << ::testing::PrintToString(names);
    EXPECT_EQ(names[0], ".Other_20260101T000000.json.Qr56St") << "a writer's locked temporary stays";
    EXPECT_EQ(names[1], ".keep");
    EXPECT_EQ(names[2].rfind("Json_", 0), 0u);
    EXPECT_EQ(names[3].rfind("Json_", 0), 0u);
    ::close(held);

    // A batch shows nothing before its commit, and leaves nothing when it ends without one.
    const fs::path first = folder / "batch_1.json";
    const fs::path second = folder / "batch_2.json";
    auto content = [](const korvane::report::ReportFileWriter::Sink& sink) {
        sink(reinterpret_cast<const std::uint8_t*>("{}"), 2);
    };
    {
        // Both files are complete at this point but not under their names; commit makes the two
        // appear.
        korvane::report::ReportFileBatch batch;
        batch.add(first.string(), content);
        batch.add(second.string(), content);
        EXPECT_FALSE(fs::exists(first));
        EXPECT_FALSE(fs::exists(second));
        batch.commit();
        EXPECT_TRUE(fs::exists(first));
        EXPECT_TRUE(fs::exists(second));
    }
    fs::remove(first);
    fs::remove(second);
    // Counts the hidden entries too, so a temporary left behind by the batch below would show.
    const auto before = std::distance(fs::directory_iterator(folder), fs::directory_iterator());
    {
        // Ends without commit: the destructor has to clear the temporary.
        korvane::report::ReportFileBatch batch;
        batch.add(first.string(), content);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), before);
}

// The file name is built from a time in whole seconds, so exports started together ask for the
// same one. Four files must result, none overwritten.
TEST_F(ExportService, ConcurrentExportsInOneSecondKeepApart) {
    auto list = request("Same_");
    add(list, phResults());
    std::vector<std::future<bool>> runs;
    // The threads share the request and the stub by reference. The request is only read, a gRPC
    // stub may be used from several threads, and runs is destroyed before list, so no thread
    // outlives what it uses.
    for (int i = 0; i < 4; ++i) runs.push_back(std::async(std::launch::async, [&] { return exportCsv(list); }));
    for (auto& run : runs) EXPECT_TRUE(run.get());
    EXPECT_EQ(files("csv").size(), 4u);
}

TEST_F(ExportService, RefusedRequestsWriteNothing) {
    auto broken = request("Broken_");
    add(broken, phResults());
    // Names a type the export knows but gives it bytes that cannot be parsed: both have the
    // continuation bit set, so the first field tag never ends. The good result before it must not
    // be written either.
    auto* data = broken.add_genericrequest()->mutable_data();
    data->set_type_url("type.googleapis.com/proto.korvane.ds.measurement.MeasurementResults");
    data->set_value("\xff\xff");
    EXPECT_FALSE(exportCsv(broken));
    EXPECT_FALSE(exportJson(broken));

    fs::create_directories(root / "outside");
    // A sibling of the storage root, the same folder reached through "..", and a system folder.
    for (const fs::path& hostile : {root / "outside", root / "stick" / ".." / "outside", fs::path("/etc")}) {
        auto list = request("x_", hostile);
        add(list, phResults());
        EXPECT_FALSE(exportCsv(list));
        EXPECT_FALSE(exportJson(list));
    }
    // A refused destination does not even get the report subfolders.
    EXPECT_FALSE(fs::exists(root / "outside" / "Orvel"));
    // A payload that decodes but is of a kind the CSV export does not write: no file, and
    // therefore false.
    auto nothing = request("Nothing_");
    add(nothing, mpb::PrintStandardColumnList());
    EXPECT_FALSE(exportCsv(nothing));
    EXPECT_TRUE(files("csv").empty());
    EXPECT_TRUE(files("json").empty());
}

// A stick pulled after the screen listed it: every report export answers false with the reason,
// and neither the stick's folder nor anything below it is made on the instrument's own disk.
TEST_F(ExportService, AStickPulledAfterTheListingIsRefusedAndNothingIsMade) {
    // Made and removed again, so that the path lies inside the root and its parent exists. The
    // refusal is then about a missing location and not about a forbidden one.
    const fs::path stick = root / "stick" / "USBSTICK";
    fs::create_directories(stick);
    fs::remove(stick);
    auto list = request("Pulled_", stick);
    add(list, phResults());
    add(list, auditList());
    // With results, an audit trail and a print list in it, one request serves all three exports.
    mpb::PrintStandardColumnList print;
    print.set_single_report_title("Results");
    print.add_standard_columns()->set_column_one("pH");
    add(list, print);
    // The three RPCs share their request and response types, so pointers to them fit in one loop.
    for (auto rpc : {&Stub::ExportReportPDF, &Stub::ExportReportCSV, &Stub::ExportReportJSON}) {
        const auto status = korvane::testsupport::unaryCall(*stub, rpc, list);
        EXPECT_FALSE(status.successfull());
        EXPECT_EQ(status.error().code(), proto::korvane::ds::common::kNoFileLocaionAccess);
        EXPECT_EQ(status.error().text(), korvane::utils::STORAGE_LOCATION_MISSING);
    }
    EXPECT_FALSE(fs::exists(stick));
    // A file where the stick's folder was is no location either.
    std::ofstream(stick) << "x";
    // Existing is not enough for a location, it has to be a folder. The file found there must not
    // be replaced by one.
    EXPECT_FALSE(exportCsv(list));
    EXPECT_TRUE(fs::is_regular_file(stick));
}

// A write-protected stick is there: every report export answers that it cannot be written, not
// that it is missing, and leaves it as it was.
TEST_F(ExportService, AWriteProtectedStickIsRefusedAsNotWritable) {
    const fs::path stick = root / "stick" / "PROTECTED";
    fs::create_directories(stick);
    auto list = request("Protected_", stick);
    add(list, phResults());
    add(list, auditList());
    mpb::PrintStandardColumnList print;
    print.set_single_report_title("Results");
    print.add_standard_columns()->set_column_one("pH");
    add(list, print);
    {
        // Read-only until the end of this block. Where that cannot be arranged the test is
        // skipped, as the refusal could not happen.
        korvane::testsupport::ReadOnlyDirectory writeProtected(stick.string());
        if (!writeProtected.made()) GTEST_SKIP() << "no directory can be made read-only for root here";
        for (auto rpc : {&Stub::ExportReportPDF, &Stub::ExportReportCSV, &Stub::ExportReportJSON}) {
            const auto status = korvane::testsupport::unaryCall(*stub, rpc, list);
            EXPECT_FALSE(status.successfull());
            EXPECT_EQ(status.error().code(), proto::korvane::ds::common::kNoFileLocaionAccess);
            // The code is the same as for a missing stick; the text alone tells the user which of
            // the two it is.
            EXPECT_EQ(status.error().text(), korvane::utils::STORAGE_LOCATION_NOT_WRITABLE);
        }
    }
    // Hidden entries count as well, so neither a subfolder nor a trial file may remain.
    EXPECT_TRUE(fs::is_empty(stick));
    // Writable again, the same request is written.
    EXPECT_TRUE(exportCsv(list));
}

// Uses a tiny file system of its own to run out of space for real; where mounting is not permitted
// the test is skipped.
TEST_F(ExportService, AFullStickAnswersFalseWithItsReasonAndWithoutAFile) {
    const fs::path small = root / "stick" / "small";
    fs::create_directories(small / "Orvel/tessaro/reports/csv");
    fs::create_directories(small / "Orvel/tessaro/reports/json");
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=12k") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
    // The mount hides the folders made before it, so they are made again on the new file system.
    fs::create_directories(small / "Orvel/tessaro/reports/csv");
    fs::create_directories(small / "Orvel/tessaro/reports/json");
    auto list = request("Big_", small);
    auto results = phResults();
    // 64 KiB of text cannot fit into 12 KiB, so the write fails after it has begun and not at the
    // opening of the file.
    results.set_comment(std::string(64 * 1024, 'x'));
    add(list, results);
    for (auto rpc : {&Stub::ExportReportCSV, &Stub::ExportReportJSON}) {
        const auto status = korvane::testsupport::unaryCall(*stub, rpc, list);
        EXPECT_FALSE(status.successfull());
        EXPECT_EQ(status.error().text(), "No space left on device");
    }
    // A refusal for another cause carries no stale reason.
    list.mutable_resultsavepath()->set_path("/etc");
    // /etc is refused before anything is written, so the text of the failed write just before must
    // not turn up again here.
    EXPECT_EQ(korvane::testsupport::unaryCall(*stub, &Stub::ExportReportJSON, list).error().text(), "");
    // Empty means that no temporary is left either: the broken files were removed, not merely kept
    // from their final names.
    EXPECT_TRUE(fs::is_empty(small / "Orvel/tessaro/reports/csv"));
    EXPECT_TRUE(fs::is_empty(small / "Orvel/tessaro/reports/json"));
}

}  // namespace
