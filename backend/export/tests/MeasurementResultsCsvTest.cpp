// The whole measurement-result file, byte for byte, for a small set of results of every kind.
#include "constants/ReportTemperatureUnit.h"
#include "export/CsvExport.h"
#include "helpers/MeasurementResultsPayload.h"

#include "korvane_datastructures_bodcalibration.pb.h"
#include "korvane_datastructures_condcalibration.pb.h"
#include "korvane_datastructures_phcalibration.pb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;
namespace mpb = proto::korvane::ds::measurement;
namespace vexpb = proto::korvane::ds::measurement::vex;
using korvane::csvDataExportRowWise::qtApi::CsvExport;

namespace {

// Builds a result whose texts can be told apart in the file: name and serial number derive from
// the type, and the mode is the type itself. The end time carries an offset of one hour, so
// 15:25:30+01:00 has to appear as 14:25:30+00:00 in the rows. No calibration is set; callers add
// one where they need it.
mpb::Result result(const std::string& type, const std::string& value, const std::string& temperature) {
    mpb::Result r;
    r.set_deviceserial("DEV1");
    r.set_autoreadenddatetime("2024-01-31T15:25:30+01:00");
    r.set_sensortype(type);
    r.set_sensorname(type + " probe");
    r.set_serialnumber("S-" + type);
    r.set_measuredmode(type);
    r.set_measuredvalue(value);
    r.set_measuredunit("u");
    r.set_measuredtemperature(temperature);
    return r;
}

// PackFrom stores the message together with its type name, so one field can carry the calibration
// of any sensor kind.
void pack(mpb::Result& r, const google::protobuf::Message& calibration) {
    r.mutable_calibrationresult()->mutable_calibrationdata()->mutable_calib_data()->PackFrom(calibration);
}

// Separator ";" and decimal comma: pH (packed and as JSON), turbidity, oxygen, conductivity.
mpb::MeasurementResults commaResults() {
    // User, sample and comment are chosen to need protection: the first two look like formulas,
    // and the comment holds quotes, a line break and a semicolon. They are repeated in the row of
    // each result of this set.
    mpb::MeasurementResults m;
    m.set_username("@lab");
    m.set_sample_id("=1+2");
    m.set_comment("say \"hi\"\nthen; go");
    m.mutable_csv_export()->set_separator(";");
    m.mutable_csv_export()->set_decimalpoint(",");

    auto* ph = m.add_result();
    *ph = result("pH", "7.01", "25");
    // Manual compensation shows in the temperature's unit cell, as "(m)" after the degree unit.
    // The assignment above replaces the whole message, so setters like this one have to follow it.
    ph->set_ismanualtemperaturecomp(true);
    proto::korvane::ds::phcal::PhCalibrationResultInfo phInfo;
    phInfo.mutable_payload()->set_dslope(-59.16);
    phInfo.mutable_payload()->set_doffset(-1.54);
    // Quality 3 is written as "++", with an apostrophe before it because a leading plus looks like
    // a formula. The slope -59.16 becomes "-59,2 mV/pH" and the offset -1.54 becomes "-1,5 mV".
    phInfo.mutable_payload()->set_nquality(3);
    pack(*ph, phInfo);

    auto* phJson = m.add_result();
    *phJson = result("pH", "-0.5", " 21.25");
    // The same kind of calibration as JSON text instead of a packed message. With bHmkActive set,
    // the quality is written as a percentage, "87 %", and not as plus signs.
    phJson->mutable_calibrationresult()->set_jsoncalibresult(
        R"({"payload": {"bHmkActive": true, "nQuality": 87, "dSlope": 58.04, "dOffset": 12}})");

    auto* turbidity = m.add_result();
    *turbidity = result("Turbidity", "1234.5", "-20");
    vexpb::TurbidityCalibrationResultInfo turbidityInfo;
    // Quality 2 gives "+++", one plus more than the 3 of the pH result above.
    turbidityInfo.mutable_payload()->set_quality(2);
    turbidityInfo.mutable_payload()->set_completed_at("2024-02-01T08:00:00Z");
    // The points are joined in the order they are added: "2 points: 20 / 1000,5 FNU". The
    // completion time fills the second spec cell.
    turbidityInfo.mutable_payload()->add_cal_points()->set_standard_in_ntu(20);
    turbidityInfo.mutable_payload()->add_cal_points()->set_standard_in_ntu(1000.5);
    pack(*turbidity, turbidityInfo);

    auto* oxygen = m.add_result();
    *oxygen = result("LYR_Oxygen", "8.123", "19,96");
    vexpb::LyrCalibrationDetails lyr;
    // A fractional quality: 2.7 is written as "++", like the 3 of the pH result. The slope 0.98765
    // is rounded to two decimals, "0,99". The temperature text "19,96" has a decimal comma and
    // must still be read as a number.
    lyr.set_quality(2.7);
    lyr.set_slope(0.98765);
    lyr.set_sensor_cap_serial("CAP,7");
    pack(*oxygen, lyr);

    auto* cond = m.add_result();
    *cond = result("Conductivity", "1413", "25.04");
    proto::korvane::ds::condcal::CondCalibrationResultInfo condInfo;
    // A valid conductivity calibration is written as "+++". Its cell constant has three decimals,
    // 0.47125 giving "0,471", and the second spec cell stays empty.
    condInfo.mutable_payload()->set_bvalid(true);
    condInfo.mutable_payload()->set_cellconstant(0.47125);
    pack(*cond, condInfo);
    return m;
}

// Separator "," and decimal point: defaults, an unknown type and a result of no calibration.
mpb::MeasurementResults dotResults() {
    mpb::MeasurementResults m;
    m.set_username("bo");
    m.set_sample_id("12.05.2024");
    m.set_comment("+49 170");
    m.mutable_csv_export()->set_separator(",");
    m.mutable_csv_export()->set_decimalpoint(".");

    auto* bod = m.add_result();
    *bod = result("Ralvix_Oxygen", "5.5", "20");
    proto::korvane::ds::bodcal::BodCalibrationResultInfo bodInfo;
    // Neither default nor valid, so the quality cell says "Error"; the cap serial is still
    // written.
    bodInfo.mutable_payload()->set_bdefault(false);
    bodInfo.mutable_payload()->set_bvalid(false);
    bodInfo.mutable_payload()->set_cap_serial("B-1");
    pack(*bod, bodInfo);

    auto* defaultPh = m.add_result();
    *defaultPh = result("pH", "7", "0");
    // The record has no creation time to fall back on either, so this row's time reads "Invalid
    // datetime".
    defaultPh->set_autoreadenddatetime("");
    proto::korvane::ds::phcal::PhCalibrationResultInfo phInfo;
    // A default calibration leaves the quality cell empty, but its slope is still written. The
    // offset is not set and appears as "0.0 mV".
    phInfo.mutable_payload()->set_bdefault(true);
    phInfo.mutable_payload()->set_dslope(-59.16);
    pack(*defaultPh, phInfo);

    auto* defaultTurbidity = m.add_result();
    *defaultTurbidity = result("Turbidity", "0.12", "10");
    vexpb::TurbidityCalibrationResultInfo turbidityInfo;
    // For turbidity a default calibration gives "Factory calibration" in the first spec cell, in
    // place of the list of points.
    turbidityInfo.mutable_payload()->set_is_default(true);
    pack(*defaultTurbidity, turbidityInfo);

    *m.add_result() = result("ORP", "+3", "100");
    // The ORP result added last has no calibration, so its quality and spec cells are empty. Its
    // value "+3" is a number and gets no apostrophe.
    return m;
}

std::string readAll(const fs::path& path) {
    // Opened as binary so that the byte order mark and line ends are compared as they are on disk.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test an empty folder of its own, named after the process id, and makes it the storage
// root. The tests fill a ReportData, run the export into that folder and compare the text of the
// file found there.
class MeasurementResultsCsv : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("results-csv-" + std::to_string(::getpid()));
        fs::create_directories(root);
        ::setenv("KORVANE_STORAGE_ROOT", root.c_str(), 1);
    }
    void TearDown() override {
        // The unit provider is global to the process. Without this reset a Fahrenheit test would
        // change the unit of the tests that run after it, which expect Celsius when they set no
        // provider.
        korvane::constants::setReportTemperatureUnitProvider({});
        ::unsetenv("KORVANE_STORAGE_ROOT");
        fs::remove_all(root);
    }
    // The one file the export wrote.
    std::string exportFile(const korvane::vex::ReportData& data) {
        // Runs a successful export and returns the file's text. The folder must hold no file
        // beforehand, because the count below takes in everything under the root; a test that
        // exports more than once has to empty it in between.
        mpb::ResultsList request;
        request.mutable_resultsavepath()->set_path(root.string());
        request.set_reportfilename("Golden_");
        CsvExport csv(nullptr);
        EXPECT_TRUE(csv.exportReport(request, nullptr, data));
        std::vector<fs::path> files;
        // Searched recursively, since the export puts its file in folders it creates below the
        // requested path.
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file()) files.push_back(entry.path());
        EXPECT_EQ(files.size(), 1u);
        // The checks above don't end the test, so a missing file gives an empty text here instead
        // of an access to an empty vector.
        return files.empty() ? std::string() : readAll(files.front());
    }
    // The outcome of an export that must write nothing.
    bool exportReport(const korvane::vex::ReportData& data) {
        mpb::ResultsList request;
        request.mutable_resultsavepath()->set_path(root.string());
        request.set_reportfilename("Golden_");
        // The result is kept until the folder has been checked, so a file left behind by a failed
        // export is noticed as well. Folders may have been made; regular files may not.
        const bool written = CsvExport(nullptr).exportReport(request, nullptr, data);
        for (const auto& entry : fs::recursive_directory_iterator(root))
            EXPECT_FALSE(entry.is_regular_file()) << entry.path();
        return written;
    }
    fs::path root;
};

// A macro rather than a constant, so that it joins the string literals next to it at compile time.
// The same goes for ZW.
#define BOM "\xEF\xBB\xBF"
#define ZW "\u200B"

TEST_F(MeasurementResultsCsv, WholeFileInFahrenheitJoinedWithTheLastSeparator) {
    // Asked for the unit, the provider answers true, which means Fahrenheit for the whole file.
    korvane::constants::setReportTemperatureUnitProvider([] { return true; });
    korvane::vex::ReportData data;
    // The sets ask for different formats. The separator is one for the file and comes from the
    // last set, a comma. The decimal mark stays with each set: the first writes "7,01" and the
    // second 5.5, each with the zero-width space.
    data.measurementResults = {commaResults(), dotResults()};
    // The user, sample and comment cells of the first set, already protected and quoted for a
    // comma-separated file. The line break inside the quotes is part of the cell, so one row spans
    // two lines of text.
    const std::string shared = "'@lab,'=1+2,\"say \"\"hi\"\"\nthen; go\"";
    // Temperatures are converted first and rounded afterwards: 25.04 °C is 77.072 °F and gives
    // 77,1, and 21.25 °C is 70.25 °F and gives 70,2. In the rows of the first set a decimal comma
    // equals the separator, so those cells are quoted; the rows of the second set need no quotes
    // for their numbers.
    const std::string expected =
        BOM
        "Serial number(device),Date/Time,Type,Sensor name,Sensor serial,Mode,Measured value,UoM,Temperature,UoM,"
        "Sensor quality,User,Sample Id,Comment,Added specs,Added specs 2\n"
        "DEV1,2024-01-31T14:25:30+00:00,pH,pH probe,S-pH,pH,\"7," ZW "01\",u,\"77," ZW "0\",\u00B0F (m),'++," +
        shared + ",\"'-59," ZW "2 mV/pH\",\"'-1," ZW "5 mV\"\n"
        "DEV1,2024-01-31T14:25:30+00:00,pH,pH probe,S-pH,pH,\"-0," ZW "5\",u,\"70," ZW "2\",\u00B0F,87 %," +
        shared + ",\"58," ZW "0 mV/pH\",\"12," ZW "0 mV\"\n"
        "DEV1,2024-01-31T14:25:30+00:00,Turbidity,Turbidity probe,S-Turbidity,Turbidity,\"1234," ZW "5\",u,"
        "\"-4," ZW "0\",\u00B0F,'+++," +
        shared + ",\"2 points: 20 / 1000," ZW "5 FNU\",2024-02-01T08:00:00+00:00\n"
        "DEV1,2024-01-31T14:25:30+00:00,LYR_Oxygen,LYR_Oxygen probe,S-LYR_Oxygen,LYR_Oxygen,\"8," ZW "123\",u,"
        "\"67," ZW "9\",\u00B0F,'++," +
        shared + ",\"CAP,7\",\"0," ZW "99\"\n"
        "DEV1,2024-01-31T14:25:30+00:00,Conductivity,Conductivity probe,S-Conductivity,Conductivity,1413,u,"
        "\"77," ZW "1\",\u00B0F,'+++," +
        shared + ",\"0," ZW "471\",\n"
        "DEV1,2024-01-31T14:25:30+00:00,Ralvix_Oxygen,Ralvix_Oxygen probe,S-Ralvix_Oxygen,Ralvix_Oxygen,5." ZW "5,u,"
        "68." ZW "0,\u00B0F,Error,bo,12." ZW "05." ZW "2024,'+49 170,B-1,\n"
        "DEV1,Invalid datetime,pH,pH probe,S-pH,pH,7,u,32." ZW "0,\u00B0F,,bo,12." ZW "05." ZW "2024,'+49 170,"
        "'-59." ZW "2 mV/pH,0." ZW "0 mV\n"
        "DEV1,2024-01-31T14:25:30+00:00,Turbidity,Turbidity probe,S-Turbidity,Turbidity,0." ZW "12,u,50." ZW "0,"
        "\u00B0F,,bo,12." ZW "05." ZW "2024,'+49 170,Factory calibration,\n"
        "DEV1,2024-01-31T14:25:30+00:00,ORP,ORP probe,S-ORP,ORP,+3,u,212." ZW "0,\u00B0F,,bo,12." ZW "05." ZW
        "2024,'+49 170,,\n";
    EXPECT_EQ(exportFile(data), expected);
}

TEST_F(MeasurementResultsCsv, CelsiusUnderTabWithoutSettings) {
    korvane::vex::ReportData data;
    auto results = commaResults();
    // Without settings the file falls back to tabs and the decimal point.
    results.clear_csv_export();
    // The second argument is a count, not an end index: of five results, four are removed from
    // index 1 on, which leaves the first pH result.
    results.mutable_result()->DeleteSubrange(1, results.result_size() - 1);
    data.measurementResults = {results};
    // The same result as in the Fahrenheit file, now with 25.0 °C. The comment stays quoted
    // because of its quotes and line break, though it holds no tab.
    const std::string expected =
        BOM
        "Serial number(device)\tDate/Time\tType\tSensor name\tSensor serial\tMode\tMeasured value\tUoM\t"
        "Temperature\tUoM\tSensor quality\tUser\tSample Id\tComment\tAdded specs\tAdded specs 2\n"
        "DEV1\t2024-01-31T14:25:30+00:00\tpH\tpH probe\tS-pH\tpH\t7." ZW "01\tu\t25." ZW "0\t\u00B0C (m)\t'++\t"
        "'@lab\t'=1+2\t\"say \"\"hi\"\"\nthen; go\"\t'-59." ZW "2 mV/pH\t'-1." ZW "5 mV\n";
    EXPECT_EQ(exportFile(data), expected);
}

TEST_F(MeasurementResultsCsv, PhResultWithoutUnitNamesPh) {
    korvane::vex::ReportData data;
    mpb::MeasurementResults results;
    *results.add_result() = result("pH", "7.01", "25");
    *results.add_result() = result("ORP", "120", "25");
    // The helper gives each result the unit "u", so it has to be taken away after the assignment.
    results.mutable_result(0)->clear_measuredunit();
    results.mutable_result(1)->set_measuredunit("mV");
    data.measurementResults = {results};
    const std::string file = exportFile(data);
    // The text spans mode, value and unit, so the second "pH" is the unit cell and can't be
    // mistaken for the type or the mode.
    EXPECT_NE(file.find("\tpH\t7." ZW "01\tpH\t"), std::string::npos) << file;
    EXPECT_NE(file.find("\tORP\t120\tmV\t"), std::string::npos) << file;
}

// The temperature cell reads the number a text starts with, any finite one, rounded to one
// decimal; a text without one (as a client or an import may store it), or with one that is not
// finite, gives an empty cell and the other results are still written. No result at all ends the
// export with no file.
TEST_F(MeasurementResultsCsv, TemperatureTextsAndRunsWithoutRows) {
    // Each text is paired with its cell. "19,96" is read with a decimal comma and rounded up to
    // 20.0, " 21.25" gives 21.2, and "25.3 °C" is read up to the space. "1e999" overflows to
    // infinity and so ends up empty like "inf".
    const struct {
        std::string temperature;
        std::string cell;
    } cases[] = {
        {"25", "25." ZW "0"}, {" 21.25", "21." ZW "2"}, {"19,96", "20." ZW "0"}, {"25.3 \u00B0C", "25." ZW "3"},
        {"+4", "4." ZW "0"},  {"-25", "-25." ZW "0"},   {"130", "130." ZW "0"},  {"abc", ""},
        {"", ""},             {"1e999", ""},            {"nan", ""},             {"-nan", ""},
        {"inf", ""},          {"-inf", ""},             {"-40", "-40." ZW "0"},  {"-25.1", "-25." ZW "1"},
        {"130.1", "130." ZW "1"}, {"1000.04", "1000." ZW "0"}, {"-", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.temperature);
        korvane::vex::ReportData data;
        mpb::MeasurementResults results;
        *results.add_result() = result("ORP", "120", c.temperature);
        *results.add_result() = result("pH", "7.5", "20");
        data.measurementResults = {results};
        const std::string file = exportFile(data);
        // The unit is expected even beside an empty temperature cell. The second check shows that
        // the pH result after it is written whatever the first text was.
        EXPECT_NE(file.find("\t120\tu\t" + c.cell + "\t\u00B0C\t"), std::string::npos) << file;
        EXPECT_NE(file.find("\t7." ZW "5\tu\t20." ZW "0\t\u00B0C\t"), std::string::npos) << file;
        // exportFile expects a single file, so the folder is emptied before the next case. It is
        // made again because the export needs its target folder to exist.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    korvane::vex::ReportData empty;
    // The list is not empty but holds one record with nothing in it. That gives no row, so the
    // export reports false.
    empty.measurementResults = {mpb::MeasurementResults()};
    EXPECT_FALSE(exportReport(empty));
}

// Every sensor kind keeps the temperature it stored, also outside the range of pH and ORP
// sensors, in the report unit: -40 °C is -40 °F. Only what is no number there stays empty
// (-1e308 °C is below any number in °F).
TEST_F(MeasurementResultsCsv, TemperaturesOfEverySensorKindInAWholeFahrenheitFile) {
    korvane::constants::setReportTemperatureUnitProvider([] { return true; });
    korvane::vex::ReportData data;
    mpb::MeasurementResults results;
    *results.add_result() = result("pH", "7", "-40");
    *results.add_result() = result("ORP", "120", "140");
    *results.add_result() = result("Conductivity", "1413", "150.04");
    *results.add_result() = result("LYR_Oxygen", "8", "-30");
    *results.add_result() = result("Ralvix_Oxygen", "5", "n/a");
    *results.add_result() = result("Turbidity", "5", "200");
    *results.add_result() = result("pH", "7", "-1e308");
    // The set has no export settings, so tab and decimal point apply here too.
    data.measurementResults = {results};
    // 150.04 °C is 302.072 °F and gives 302.1. None of these results has a calibration: the kinds
    // that expect one say "Error" and write zero values where they have numeric specs, while ORP
    // leaves the cells empty. The unit cell is filled also where the temperature is not, as for
    // "n/a" and -1e308.
    const std::string expected =
        BOM
        "Serial number(device)\tDate/Time\tType\tSensor name\tSensor serial\tMode\tMeasured value\tUoM\t"
        "Temperature\tUoM\tSensor quality\tUser\tSample Id\tComment\tAdded specs\tAdded specs 2\n"
        "DEV1\t2024-01-31T14:25:30+00:00\tpH\tpH probe\tS-pH\tpH\t7\tu\t-40." ZW "0\t\u00B0F\tError\t\t\t\t0." ZW
        "0 mV/pH\t0." ZW "0 mV\n"
        "DEV1\t2024-01-31T14:25:30+00:00\tORP\tORP probe\tS-ORP\tORP\t120\tu\t284." ZW "0\t\u00B0F\t\t\t\t\t\t\n"
        "DEV1\t2024-01-31T14:25:30+00:00\tConductivity\tConductivity probe\tS-Conductivity\tConductivity\t1413\tu\t"
        "302." ZW "1\t\u00B0F\tError\t\t\t\t0." ZW "000\t\n"
        "DEV1\t2024-01-31T14:25:30+00:00\tLYR_Oxygen\tLYR_Oxygen probe\tS-LYR_Oxygen\tLYR_Oxygen\t8\tu\t-22." ZW
        "0\t\u00B0F\tError\t\t\t\t\t0." ZW "00\n"
        "DEV1\t2024-01-31T14:25:30+00:00\tRalvix_Oxygen\tRalvix_Oxygen probe\tS-Ralvix_Oxygen\tRalvix_Oxygen\t5\tu\t"
        "\t\u00B0F\tError\t\t\t\t\t\n"
        "DEV1\t2024-01-31T14:25:30+00:00\tTurbidity\tTurbidity probe\tS-Turbidity\tTurbidity\t5\tu\t392." ZW
        "0\t\u00B0F\tError\t\t\t\t0 points:  FNU\t\n"
        "DEV1\t2024-01-31T14:25:30+00:00\tpH\tpH probe\tS-pH\tpH\t7\tu\t\t\u00B0F\tError\t\t\t\t0." ZW
        "0 mV/pH\t0." ZW "0 mV\n";
    EXPECT_EQ(exportFile(data), expected);
}

// A result stored without an AutoRead end time (as a gRPC client or an import may store it) is
// dated by the creation time of its record; one with an end time keeps it, and a record without
// either still says that its time is unreadable.
TEST_F(MeasurementResultsCsv, ResultsWithoutAnEndTimeTakeTheirStoredTime) {
    korvane::vex::ReportData data;
    mpb::MeasurementResults stored;
    // The offset is written without a colon and must still be read: 14:07:09+0100 is 13:07:09 in
    // UTC.
    stored.mutable_header()->set_createdatts("2024-03-05T14:07:09+0100");
    *stored.add_result() = result("pH", "7.5", "20");
    *stored.add_result() = result("ORP", "120", "20");
    // Only the pH result loses its end time. The ORP result in the same record keeps its own, so
    // the two rows of one record show different times.
    stored.mutable_result(0)->clear_autoreadenddatetime();
    mpb::MeasurementResults undated;
    *undated.add_result() = result("Conductivity", "1413", "20");
    undated.mutable_result(0)->clear_autoreadenddatetime();
    data.measurementResults = {stored, undated};
    const std::string file = exportFile(data);
    EXPECT_NE(file.find("DEV1\t2024-03-05T13:07:09+00:00\tpH\t"), std::string::npos) << file;
    EXPECT_NE(file.find("DEV1\t2024-01-31T14:25:30+00:00\tORP\t"), std::string::npos) << file;
    EXPECT_NE(file.find("DEV1\tInvalid datetime\tConductivity\t"), std::string::npos) << file;
}

// A stored set whose results do not read (an air pressure of bare NaN or 1e999) keeps its row
// with what reads, as the PDF prints it, beside the sets that read.
TEST_F(MeasurementResultsCsv, ASetWhoseResultsDoNotReadKeepsItsRow) {
    korvane::vex::ReportData data;
    for (const char* payload : {R"({"result":[{"airPressureMbar":NaN}],"payload_version":"1"})",
                                R"({"result":[{"airPressureMbar":1e999}],"payload_version":"1"})"}) {
        SCOPED_TRACE(payload);
        proto::korvane::ds::measurement::MeasurementResultsResponse read;
        // The conversion reports failure but leaves a message that can still be used. The next
        // line takes the set from it, just as a caller does that keeps the row.
        EXPECT_FALSE(korvane::vex::ConvertPayloadJsonToMeasurementResults(payload, read));
        mpb::MeasurementResults stored = read.measurementresults();
        // The payloads hold nothing but results, so creation time, user and sample are set here;
        // they are what the row is expected to show.
        stored.mutable_header()->set_createdatts("2024-03-05T14:07:09+0100");
        stored.set_username("ann");
        stored.set_sample_id("river 7");
        data.measurementResults.push_back(stored);
    }
    mpb::MeasurementResults sound;
    *sound.add_result() = result("pH", "7.5", "20");
    data.measurementResults.push_back(sound);
    const std::string file = exportFile(data);
    // The leading tab stands for an empty device serial. Between time and user are nine empty
    // cells, among them the temperature unit, which a result with an unreadable temperature would
    // still have.
    const std::string unread = "\t2024-03-05T13:07:09+00:00\t\t\t\t\t\t\t\t\t\tann\triver 7\t\t\t\n";
    const std::size_t first = file.find(unread);
    // Ends the test when nothing is found, because the next search starts at first + 1, and npos +
    // 1 wraps round to 0.
    ASSERT_NE(first, std::string::npos) << file;
    // Searching on from just behind the first match finds the row of the second payload, which is
    // otherwise identical.
    EXPECT_NE(file.find(unread, first + 1), std::string::npos) << file;
    EXPECT_NE(file.find("DEV1	2024-01-31T14:25:30+00:00	pH	"), std::string::npos) << file;
}

}  // namespace

// A stored calibration text that does not read (cut, or of a looser form) is marked in its
// row's quality cell with the stored length, its two spec cells left empty: no default value
// stands as the calibration. The other rows and a readable text are written as ever.
TEST_F(MeasurementResultsCsv, ACalibrationTextThatDoesNotReadIsMarkedInItsRow) {
    // The text stops before its two closing braces. The loose one below is complete, but uses
    // single quotes, which strict JSON does not allow.
    const std::string cut = R"({"payload": {"bHmkActive": true, "nQuality": 87, "dSlope": 58.04)";
    const std::string loose = R"({'payload': {'bHmkActive': true, 'nQuality': 87}})";
    mpb::MeasurementResults m;
    m.mutable_csv_export()->set_separator(";");
    m.mutable_csv_export()->set_decimalpoint(",");
    // Five sensor kinds with two texts each give ten rows. The loops that check the file run in
    // the same order, since they read it line by line.
    for (const char* type : {"pH", "Turbidity", "LYR_Oxygen", "Conductivity", "Ralvix_Oxygen"}) {
        for (const std::string* text : {&cut, &loose}) {
            auto* r = m.add_result();
            *r = result(type, "1", "25");
            r->mutable_calibrationresult()->set_jsoncalibresult(*text);
        }
    }
    auto* readable = m.add_result();
    *readable = result("pH", "7", "25");
    readable->mutable_calibrationresult()->set_jsoncalibresult(
        R"({"payload": {"bHmkActive": true, "nQuality": 87, "dSlope": 58.04, "dOffset": 12}})");
    korvane::vex::ReportData data;
    data.measurementResults = {m};
    const std::string file = exportFile(data);
    // Reading by line works here because no comment is set, so no cell holds a line break and each
    // row is one line.
    std::istringstream lines(file);
    std::string line;
    std::getline(lines, line);  // the header
    for (const char* type : {"pH", "Turbidity", "LYR_Oxygen", "Conductivity", "Ralvix_Oxygen"}) {
        for (const std::string* text : {&cut, &loose}) {
            ASSERT_TRUE(std::getline(lines, line)) << file;
            // The separators on both sides make this the whole cell. The number is the length of
            // the stored text, so it differs between the cut and the loose one.
            const std::string cells = ";[unreadable: " + std::to_string(text->size()) + " bytes stored];";
            EXPECT_NE(line.find(";S-" + std::string(type) + ";"), std::string::npos) << line;
            EXPECT_NE(line.find(cells), std::string::npos) << type << ": " << line;
            // The row ends with the two spec cells, so two separators at its very end mean that
            // both are empty.
            EXPECT_EQ(line.substr(line.size() - 2), ";;") << type << ": " << line;
        }
    }
    ASSERT_TRUE(std::getline(lines, line)) << file;
    // The four separators after the quality enclose the empty user, sample and comment cells. Then
    // come the specs, 58.04 rounded to "58,0".
    EXPECT_NE(line.find(";87 %;;;;\"58," ZW "0 mV/pH\";\"12," ZW "0 mV\""), std::string::npos) << line;
    // The eleventh row was the last: no result is written twice or split over several lines.
    EXPECT_FALSE(std::getline(lines, line)) << line;
}
