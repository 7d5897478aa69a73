// The report content of stored measurements and calibration records against fake backend
// services on one loopback server: temperature and time texts, the general measurement report,
// the sensor blocks, the calibration reports of every kind and the historical report.
#include "frontend/calibration/settings/TemperatureController.h"
#include "frontend/core/features/settings/DateTimeController.h"
#include "frontend/core/tests/ProcessZone.h"
#include "frontend/measurement/CalibrationReportBuilder.h"
#include "frontend/measurement/MeasurementPdfReport.h"
#include "korvane_applicationsettings_service.grpc.pb.h"
#include "korvane_datastructures_bodcalibration.pb.h"
#include "korvane_datastructures_condcalibration.pb.h"
#include "korvane_datastructures_measurement_vex.pb.h"
#include "korvane_datastructures_o2calibration.pb.h"
#include "korvane_datastructures_phcalibration.pb.h"
#include "korvane_measurementresults_service.grpc.pb.h"
#include "korvane_o2calibration_service.grpc.pb.h"
#include "korvane_phcalibration_service.grpc.pb.h"
#include "korvane_sensorsettings_service.grpc.pb.h"

#include <google/protobuf/util/json_util.h>
#include <grpcpp/grpcpp.h>

#include <QTranslator>
#include <QtTest>

#include <ctime>
#include <tuple>
#include <variant>
#include <map>
#include <mutex>

using grpc::ServerContext;
using grpc::Status;
namespace common = proto::korvane::ds::common;
namespace mpb = proto::korvane::ds::measurement;
namespace cal = proto::korvane::ds::calibration;
namespace sspb = proto::korvane::ds::sensorsetting;
namespace phcal = proto::korvane::ds::phcal;
namespace o2cal = proto::korvane::ds::o2cal;
namespace vex = proto::korvane::ds::measurement::vex;
using korvane::sensor::CalibrationReportBuilder;
using korvane::sensor::MeasurementPdfReport;

namespace {

// Stands in for the backend's sensor settings and stored calibration records. Handlers run on the
// gRPC server's threads while the tests fill the maps from their own thread, so both sides take
// the mutex.
class Sensors final : public grpc::korvane::sensorsettings::SensorSettingsService::Service {
public:
    Status GetSettingOfSpecificKnownSensor(ServerContext*, const common::UniqueID* id,
                                           sspb::SensorSettingResponse* r) override {
        std::lock_guard<std::mutex> lock(mutex);
        lookups << QString::fromStdString(id->uuid());
        const auto found = settings.find(id->uuid());
        // An unknown uuid still ends the call with status OK, but the success flag keeps its
        // protobuf default of false. The report has to read that flag and not just the transport
        // status to notice the failed look-up.
        if (found == settings.end()) return Status::OK;
        *r = found->second;
        // Set after the copy above, because assigning the stored response replaces the whole
        // message, including its status.
        r->mutable_status()->set_successfull(true);
        return Status::OK;
    }
    Status GetASpecificCalibrationResult(ServerContext*, const common::UniqueID* id, common::GenericResponse* r) override {
        std::lock_guard<std::mutex> lock(mutex);
        const auto found = records.find(id->uuid());
        if (found == records.end()) return Status::OK;
        // The record travels packed inside the generic response, so the caller has to unpack it as
        // a calibration result. The flag below is the sign that there is something to unpack.
        r->mutable_data()->PackFrom(found->second);
        r->mutable_status()->set_successfull(true);
        return Status::OK;
    }
    // Packs a settings message of any sensor kind under the uuid. A second call with the same uuid
    // overwrites the first, which the pH test uses to change the decimals of one sensor between
    // two reports.
    template <class Settings>
    void setSensor(const std::string& uuid, Settings settingsMessage) {
        std::lock_guard<std::mutex> lock(mutex);
        settings[uuid].mutable_sensor_setting_payload()->mutable_sensor_setting()->PackFrom(settingsMessage);
    }
    // Guards the members below. A test that writes them directly must release it before it calls
    // the report, because the handlers wait for the same mutex.
    std::mutex mutex;
    QStringList lookups;
    std::map<std::string, sspb::SensorSettingResponse> settings;
    std::map<std::string, cal::CalibrationResult> records;
};

// The requested uuid selects the outcome: "down" fails the call itself, "refused" succeeds without
// the success flag, and any other id gets the one setting stored here. Tests therefore steer a
// look-up through the setting id of their record.
class PhCal final : public grpc::korvane::phcalibration::PhCalibrationService::Service {
public:
    Status GetASpecificVersionOfPhCalibrationSetting(ServerContext*, const common::UniqueID* id,
                                                     phcal::PhCalibrationSettingResponse* r) override {
        std::lock_guard<std::mutex> lock(mutex);
        if (id->uuid() == "down") return Status(grpc::StatusCode::UNAVAILABLE, "down");
        if (id->uuid() == "refused") return Status::OK;
        *r->mutable_phcalibrationsetting() = setting;
        r->mutable_status()->set_successfull(true);
        return Status::OK;
    }
    Status GetASpecificVersionOfASpecificPhBufferset(ServerContext*, const common::ItemVersionUuidPair* id,
                                                     phcal::PhBufferSetResponse* r) override {
        std::lock_guard<std::mutex> lock(mutex);
        // Keeps both halves of the request, so that a test can check which version was asked for
        // and also that no request was made at all.
        buffersetRequests << QString::fromStdString(id->itemuuid() + "/" + id->versionuuid());
        r->mutable_bufferset()->mutable_header()->set_name("Technical");
        r->mutable_status()->set_successfull(true);
        return Status::OK;
    }
    std::mutex mutex;
    phcal::PhCalibrationSetting setting;
    QStringList buffersetRequests;
};

// Follows the convention of the pH service for "refused". The single setting stays as the test
// last left it, so successive reports in one test share the procedure and the reference value.
class O2Cal final : public grpc::korvane::o2calibration::O2CalibrationService::Service {
public:
    Status GetASpecificVersionOfO2CalibrationSetting(ServerContext*, const common::UniqueID* id,
                                                     o2cal::O2CalibrationSettingResponse* r) override {
        std::lock_guard<std::mutex> lock(mutex);
        if (id->uuid() == "refused") return Status::OK;
        *r->mutable_o2calibrationsetting() = setting;
        r->mutable_status()->set_successfull(true);
        return Status::OK;
    }
    std::mutex mutex;
    o2cal::O2CalibrationSetting setting;
};

// Answers with whatever settings were last put in place by set(). They are shared by all tests in
// the class, so a test that changes them puts the usual ones back.
class AppSettings final : public grpc::korvane::applicationsettings::ApplicationSettingsManagement::Service {
public:
    Status GetDateTimeSettings(ServerContext*, const google::protobuf::Empty*,
                               proto::korvane::ds::appsettings::DateTimeSettingsResponse* r) override {
        std::lock_guard<std::mutex> lock(mutex);
        *r->mutable_datetimesettings() = settings;
        r->mutable_status()->set_successfull(true);
        return Status::OK;
    }
    // The zone is written on each call, so leaving out the third argument resets it to UTC and
    // does not keep the previous zone.
    void set(const std::string& dateFormat, const std::string& timeFormat, const std::string& zone = "UTC") {
        std::lock_guard<std::mutex> lock(mutex);
        settings.set_dateformat(dateFormat);
        settings.set_timeformat(timeFormat);
        settings.set_timezone(zone);
    }
    std::mutex mutex;
    proto::korvane::ds::appsettings::DateTimeSettings settings;
};

// Derives its texts from the requested id and holds no state, so it needs no mutex. The prefixes
// "S-" and "C-" let a test tell re-read texts from those the history entry brought along.
class Results final : public grpc::korvane::vex::measurementresults::MeasurementResultsService::Service {
public:
    Status GetASpecificMeasurementResult(ServerContext*, const common::UniqueID* id,
                                         mpb::MeasurementResultsResponse* r) override {
        if (id->uuid() == "m-down") return Status(grpc::StatusCode::UNAVAILABLE, "down");
        r->mutable_measurementresults()->set_sample_id("S-" + id->uuid());
        r->mutable_measurementresults()->set_comment("C-" + id->uuid());
        // The refused answer carries sample id and comment too. A report that ignored the flag
        // would print "S-m-refused" where the test expects the entry's own "own-id".
        r->mutable_status()->set_successfull(id->uuid() != "m-refused");
        return Status::OK;
    }
};

// "label|value|…" with empty trailing cells left off, "# heading" for bold rows, "" for blanks.
QStringList rowsOf(const mpb::PrintStandardColumnList& list) {
    QStringList rows;
    for (const auto& row : list.standard_columns()) {
        // A heading is reduced to its first column; the other cells of a bold row do not show up
        // in the comparison.
        if (row.bold_text()) {
            rows << "# " + QString::fromStdString(row.column_one());
            continue;
        }
        // Cells are dropped from the end only, so an empty cell between two filled ones stays as
        // "a||b". A label with an empty value becomes the bare label without a bar, and a blank
        // row becomes an empty string.
        QStringList cells{QString::fromStdString(row.column_one()), QString::fromStdString(row.column_two()),
                          QString::fromStdString(row.column_three()), QString::fromStdString(row.column_four())};
        while (!cells.isEmpty() && cells.last().isEmpty()) cells.removeLast();
        rows << cells.join('|');
    }
    return rows;
}

// A missing entry, or one that holds another message type, gives an empty table. The comparison in
// the test then fails with readable rows and nothing reads past the end of the list.
mpb::PrintStandardColumnList tableAt(const mpb::ResultsList& list, int index) {
    mpb::PrintStandardColumnList table;
    if (index < list.genericrequest_size()) list.genericrequest(index).data().UnpackTo(&table);
    return table;
}

// Takes the first row with that label and returns all cells after it, such as "-5.0 mV|7.0 pH".
// The bar is part of the match, so a longer label that merely begins with the same text does not
// count.
QString valueOf(const QStringList& rows, const QString& label) {
    for (const QString& row : rows)
        if (row.startsWith(label + "|")) return row.mid(label.size() + 1);
        else if (row == label) return QString();
    // Keeps a row that is absent apart from a row whose value is empty, which returns an empty
    // string. Tests rely on the difference: an omitted reference value against a quality row left
    // blank.
    return QStringLiteral("<no row>");
}

// A measurement with fixed readings, where sensor type and end time vary. The temperature 25.04 is
// chosen to show rounding, since it prints as 25.0. No calibration is attached, so a sensor block
// built from it rates the quality as "Error".
mpb::Result result(const std::string& type, const std::string& end) {
    mpb::Result r;
    r.set_sensortype(type);
    r.set_measuredvalue("7.01");
    r.set_measuredunit("pH");
    r.set_measuredtemperature("25.04");
    r.set_measuredmode("PH");
    r.set_sensorslot("CHANNEL_1_VEX");
    r.set_sensorname("pH 1");
    r.set_serialnumber("S-1");
    r.set_autoreadendtime(end);
    r.set_autoreadenddatetime(end);
    return r;
}

// Takes the result by value and returns the changed copy, so a call can wrap result() directly. It
// fills the packed record; a JSON text stored next to it takes precedence in the sensor block.
template <class Message>
mpb::Result withCalibration(mpb::Result r, const Message& message) {
    r.mutable_calibrationresult()->mutable_calibrationdata()->mutable_calib_data()->PackFrom(message);
    return r;
}

// A stored calibration with the fixed header that the expected rows repeat. Its creation time also
// names the report: 2024-03-05T14:07:09 becomes "2024-03-05T140709" at the end of the file name,
// without the colons.
cal::CalibrationResult record(cal::CalibrationType type, const google::protobuf::Message& data) {
    cal::CalibrationResult r;
    r.set_calib_type(type);
    r.mutable_header()->set_createdatts("2024-03-05T14:07:09");
    r.set_username("Ada");
    r.set_device_name("Probe");
    r.set_device_serial("SN-9");
    r.set_device_id("dev-1");
    r.set_calib_setting_version_id("setting-1");
    // The parameter is the protobuf base class, yet the packed type name is that of the actual
    // message, so one helper serves every calibration kind.
    r.mutable_calib_data()->PackFrom(data);
    return r;
}

// With slope -58.2 and offset -5.0 the zero point is 7 - (-5.0 / -58.2) = 6.914 pH, the number
// behind several expected rows. The comment "stored" shows whether a report kept the payload's
// text or replaced it.
phcal::PhCalibrationResultInfo phInfo(double slope, int quality) {
    phcal::PhCalibrationResultInfo info;
    info.mutable_payload()->set_dslope(slope);
    info.mutable_payload()->set_doffset(-5.0);
    info.mutable_payload()->set_nquality(quality);
    info.mutable_payload()->set_comment("stored");
    return info;
}

}  // namespace

// Runs real report code against the five fakes above: a test arranges the fakes, builds a report
// and compares its tables as text rows. The fakes live as long as the object, so whatever a test
// stores in them is still there for the tests after it.
class ReportBuilderTest : public QObject {
    Q_OBJECT

    Sensors sensors;
    PhCal ph;
    O2Cal o2;
    AppSettings app;
    Results results;
    // Declared after the services and therefore destroyed before them. gRPC keeps plain pointers
    // to registered services, so they have to outlive the server.
    std::unique_ptr<grpc::Server> server;
    // The expected rows are English. A German translator installed later is searched first by Qt
    // and hides this one until it is removed again.
    QTranslator english;
    // Built without a clock and without a temperature controller, so temperatures come out in °C.
    // Tests that need another unit or zone construct a report of their own.
    MeasurementPdfReport report{nullptr, nullptr};

    // The table and data list of one calibration report.
    QStringList build(cal::CalibrationResult r, const std::string& comment = "given",
                      mpb::ResultsList* tables = nullptr, mpb::ResultsList* data = nullptr) {
        mpb::ResultsList pdf, csv;
        // The builder works on the shared report object and lasts for this one call; nothing
        // carries over between two builds except what the fakes hold.
        CalibrationReportBuilder builder(&report);
        switch (r.calib_type()) {
            case cal::kPh: builder.addPhCalibrationReport(r, pdf, csv, comment); break;
            case cal::kCond: builder.addConductivityCalibrationReport(r, pdf, csv, comment); break;
            case cal::kTurbidity: builder.addTurbidityCalibrationReport(r, pdf, csv, comment); break;
            // Covers both oxygen kinds, kLyr and kBod. The same method handles them, and their
            // titles differ: "O2 Calibration" and "BOD Calibration".
            default: builder.addOxygenCalibrationReport(r, pdf, csv, comment); break;
        }
        if (tables) *tables = pdf;
        if (data) *data = csv;
        // The rows come from the first PDF entry. Callers that also check file names or the
        // exported data pass pointers and receive copies of the whole lists.
        return rowsOf(tableAt(pdf, 0));
    }
    // Picks the block by the result's sensor type. Types not named here end in the turbidity
    // block, so a misspelt type in a test gives turbidity rows and no error.
    QStringList sensorRows(const mpb::Result& r) {
        mpb::PrintStandardColumnList rows;
        if (r.sensortype() == "pH") report.addPhSensorBlock(r, &rows);
        else if (r.sensortype() == "LYR_Oxygen") report.addOxygenSensorBlock(r, &rows);
        else if (r.sensortype() == "Ralvix_Oxygen") report.addBodSensorBlock(r, &rows);
        else if (r.sensortype() == "Conductivity") report.addConductivitySensorBlock(r, &rows);
        else report.addTurbiditySensorBlock(r, &rows);
        return rowsOf(rows);
    }

private slots:
    void initTestCase() {
        // Local times in the expected rows assume a process running in UTC. tzset() makes the C
        // library take up the changed variable.
        qputenv("TZ", "UTC");
        tzset();
        grpc::ServerBuilder builder;
        int port = 0;
        // Port 0 lets the system choose a free port, so parallel test runs do not collide. The
        // chosen number is written to the variable only when the server starts, which is why it is
        // checked after BuildAndStart().
        builder.AddListeningPort("127.0.0.1:0", grpc::InsecureServerCredentials(), &port);
        for (grpc::Service* service : std::initializer_list<grpc::Service*>{&sensors, &ph, &o2, &app, &results})
            builder.RegisterService(service);
        server = builder.BuildAndStart();
        QVERIFY(port > 0);
        // The report code finds the backend through this variable, so it has to be set before a
        // test makes its first call.
        qputenv("KORVANE_LEDGERD_GRPC_PORT", QByteArray::number(port));
        QVERIFY(english.load(QStringLiteral(KORVANE_ENGLISH_CATALOGUE)));
        QCoreApplication::installTranslator(&english);
        // Date format "0" with the 24-hour clock gives texts like "05.03.2024 14:07". This is the
        // base state the other tests expect and return to.
        app.set("0", "24");
    }
    void cleanupTestCase() { server->Shutdown(); }

    // Covers the rounding and the "(m)" mark for a manual temperature. A text that is no number
    // comes back as stored, with neither unit nor mark, even though the mark was asked for.
    void temperatureTexts() {
        QCOMPARE(report.formatTemperature(25.04, 1, false), std::string("25.0 °C"));
        QCOMPARE(report.formatTemperature(25.04, 1, true), std::string("25.0 °C (m)"));
        QCOMPARE(report.formatTemperatureText("25.04", 1, false), std::string("25.0 °C"));
        QCOMPARE(report.formatTemperatureText("n/a", 1, true), std::string("n/a"));
        TemperatureController fahrenheit(nullptr, [] { return TemperatureController::kFahrenheit; });
        MeasurementPdfReport converted(nullptr, &fahrenheit);
        // The conversion comes before the rounding: 25.04 × 1.8 + 32 = 77.072, printed as 77.1.
        // Rounding to 25.0 first would give 77.0.
        QCOMPARE(converted.formatTemperature(25.04, 1, true), std::string("77.1 °F (m)"));
        QCOMPARE(converted.temperatureUnitText(), std::string("°F"));
    }

    void dateTimeSettings_data() {
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QString>("timeFormat");
        QTest::addColumn<QString>("zone");
        // The last three columns hold the expected outcome. In the rows below, the stored clock
        // "24" becomes index 1, and "12" or an empty text becomes index 0.
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("clock");
        QTest::addColumn<QString>("zoneOut");
        QTest::newRow("empty: defaults") << "" << "" << "Europe/Berlin" << 2 << 0 << "Europe/Berlin";
        QTest::newRow("24-hour") << "1" << "24" << "UTC" << 1 << 1 << "UTC";
        QTest::newRow("12-hour") << "3" << "12" << "UTC" << 3 << 0 << "UTC";
        // One unreadable number discards the whole answer. The clock falls back to 0 although "24"
        // is valid, and the zone comes out empty, unlike the row with empty texts, which keeps its
        // zone.
        QTest::newRow("no number: all defaults") << "x" << "24" << "Europe/Berlin" << 2 << 0 << "";
    }
    void dateTimeSettings() {
        QFETCH(QString, dateFormat);
        QFETCH(QString, timeFormat);
        QFETCH(QString, zone);
        app.set(dateFormat.toStdString(), timeFormat.toStdString(), zone.toStdString());
        const auto settings = report.fetchDateTimeSettings();
        // Restored before the checks, because a failing check leaves the function at once and
        // would hand the changed formats on to later tests.
        app.set("0", "24");
        QTEST(settings->dateFormat, "index");
        QTEST(settings->timeFormat, "clock");
        QTEST(QString::fromStdString(settings->timeZone), "zoneOut");
        QVERIFY(settings->dateTime.empty());
    }

    // Follows one run through the PDF, CSV and JSON lists: first the name and rows of a normal
    // run, then unreadable and missing end times, and last the method that is exported as JSON
    // alone.
    void generalMeasurementReport() {
        mpb::MeasurementResults run;
        run.set_sample_id("S-1");
        run.set_comment("fine");
        run.set_username("Ada");
        *run.add_result() = result("pH", "2024-01-01T10:00:00");
        *run.add_result() = result("ORP", "2024-01-01T10:10:00");
        run.mutable_result(0)->clear_measuredunit();  // the sensors send pH values without a unit
        mpb::ResultsList pdf, csv, json;
        report.addGeneralMeasurementReport(run, pdf, csv, json);
        // The latest end time names the file: the results end at 10:00 and 10:10, and the name has
        // 101000. The offset is part of the name, while the colons are left out.
        QCOMPARE(pdf.reportfilename(), std::string("General measurement_2024-01-01T101000+0000"));
        QCOMPARE(csv.reportfilename(), pdf.reportfilename());
        {
            // In German the title is translated, the file named as in every language.
            QTranslator german;
            QVERIFY(german.load(QStringLiteral(KORVANE_GERMAN_CATALOGUE)));
            QCoreApplication::installTranslator(&german);
            mpb::ResultsList germanPdf, germanCsv, germanJson;
            report.addGeneralMeasurementReport(run, germanPdf, germanCsv, germanJson);
            // The translator is removed before the comparisons, so the rows read further down are
            // English again whatever the checks here yield.
            QCoreApplication::removeTranslator(&german);
            QCOMPARE(germanPdf.reportfilename(), pdf.reportfilename());
            QVERIFY(tableAt(germanPdf, 0).single_report_title() != "General measurement");
        }
        QCOMPARE(csv.genericrequest_size(), 1);
        QCOMPARE(json.genericrequest_size(), 0);
        const auto table = tableAt(pdf, 0);
        QCOMPARE(table.single_report_title(), std::string("General measurement"));
        QCOMPARE(table.footer_serial_number(), std::string("Serial number"));
        const QStringList rows = rowsOf(table);
        // The value prints with "pH" even though the unit was cleared above, so the report
        // supplies it for a pH result.
        QCOMPARE(rows.mid(0, 4), QStringList({"# Measurement results", "Sample ID:|S-1", "Measured value:|7.01 pH",
                                              "Measured temp:|25.0 °C"}));
        // The row has two cells, the local text and the stored instant in UTC. The local text ends
        // in a space, which is part of the expected string.
        QVERIFY(rows.contains("Time/Date:|01.01.2024 10:00 |(2024-01-01 10:00:00 UTC)"));
        QCOMPARE(rows.count("User:|Ada"), 2);  // one per result; the pH block names its calibration user
        const int sensorData = rows.indexOf("# Sensor data");
        // indexOf() returns -1 for a missing row, so this also fails when the heading is absent.
        // The order matters because the rows after the heading are read by position below.
        QVERIFY(sensorData > rows.indexOf("Comment:|fine"));
        QCOMPARE(rows.mid(sensorData + 1, 4),
                 QStringList({"Used channel:|Slot A", "Sensor name:|pH 1", "Serial number:|S-1",
                              "Sensor quality:|Error"}));
        // The ORP result has no block; the pH block's closing blank row sits between the two.
        QCOMPARE(rows.mid(rows.size() - 4),
                 QStringList({"", "Used channel:|Slot A", "Sensor name:|pH 1", "Serial number:|S-1"}));

        // An unreadable end time takes no part in the name; no readable one leaves the stem bare.
        mpb::MeasurementResults odd;
        *odd.add_result() = result("ORP", "2024-01-01T10:00:00");
        *odd.add_result() = result("ORP", "yesterday");
        mpb::ResultsList p2, c2, j2;
        report.addGeneralMeasurementReport(odd, p2, c2, j2);
        QCOMPARE(p2.reportfilename(), std::string("General measurement_2024-01-01T100000+0000"));
        mpb::ResultsList p3, c3, j3;
        report.addGeneralMeasurementReport(mpb::MeasurementResults(), p3, c3, j3);
        QCOMPARE(p3.reportfilename(), std::string("General measurement_"));
        QCOMPARE(rowsOf(tableAt(p3, 0)).last(), QString("# Sensor data"));  // a heading without rows
        QCOMPARE(rowsOf(tableAt(p3, 0)).size(), 5);

        // An oxygen-uptake run is a JSON export only.
        mpb::MeasurementResults ourSour = run;
        // The method name alone switches the output; the results are those of the run above. The
        // JSON list still gets the same file name, taken from the latest end time.
        ourSour.set_methodname("Our and Sour");
        mpb::ResultsList p4, c4, j4;
        report.addGeneralMeasurementReport(ourSour, p4, c4, j4);
        QCOMPARE(p4.genericrequest_size() + c4.genericrequest_size(), 0);
        QCOMPARE(j4.genericrequest_size(), 1);
        QCOMPARE(j4.reportfilename(), std::string("General measurement_2024-01-01T101000+0000"));
    }

    // The start, end and time lines of a result show the stored instant in the zone setting, whatever
    // the process's zone: written with "Z", with the backend's offset, or without one as UTC.
    void timeLinesShowTheStoredInstantInTheZoneSetting() {
        app.set("0", "24", "Europe/Berlin");
        // Each pair names the same two instants: 12:14:18+0100 is 11:14:18 UTC, and 06:14:33-0500
        // is 11:14:33 UTC. Berlin is one hour ahead of UTC in January, so all three have to print
        // 12:14:18 and 12:14:33.
        const std::pair<const char*, const char*> stamps[] = {{"2027-01-03T11:14:18Z", "2027-01-03T11:14:33Z"},
                                                              {"2027-01-03T12:14:18+0100", "2027-01-03T06:14:33-0500"},
                                                              {"2027-01-03T11:14:18", "2027-01-03T11:14:33"}};
        // With Berlin alone a report that used the process's zone would pass by accident. Under
        // New York the same mistake would print 06:14 and fail.
        for (const char* processZone : {"Europe/Berlin", "America/New_York"}) {
            const korvane::testing::ProcessZone process(processZone);
            DateTimeController clock(nullptr, nullptr, nullptr, nullptr, nullptr);
            clock.setTimeZone("Europe/Berlin");
            clock.setDstStatus(true);
            clock.setTimeFormatIndex(1);  // the 24-hour clock, as the report's settings
            MeasurementPdfReport zoned(&clock, nullptr);
            for (const auto& [start, end] : stamps) {
                mpb::MeasurementResults run;
                *run.add_result() = result("pH", end);
                run.mutable_result(0)->set_autoreadstarttime(start);
                mpb::ResultsList pdf, csv, json;
                zoned.addGeneralMeasurementReport(run, pdf, csv, json);
                const QStringList rows = rowsOf(tableAt(pdf, 0));
                // Put into the failure message, because the loops give six combinations and a bare
                // failure would not tell which stamp and process zone were at work.
                const QString context = QStringLiteral("%1 in %2:\n%3").arg(start, processZone, rows.join('\n'));
                QVERIFY2(rows.contains("Measure start:|03.01.2027 12:14:18 "), qPrintable(context));
                QVERIFY2(rows.contains("Measure end:|03.01.2027 12:14:33 "), qPrintable(context));
                QVERIFY2(rows.contains("Time/Date:|03.01.2027 12:14 |(2027-01-03 11:14:33 UTC)"), qPrintable(context));
                // The file name stays in UTC while the rows use the zone setting, so the hour here
                // is 11 and not 12.
                QCOMPARE(pdf.reportfilename(), std::string("General measurement_2027-01-03T111433+0000"));
            }
        }
        // Back to UTC, since the local times expected by later tests are written for that zone.
        app.set("0", "24");
    }

    // The measured temperature prints wherever it is a finite number, also outside the range of
    // pH and ORP sensors; any other stored text prints "-", as the CSV leaves its cell empty.
    void measuredTemperatureTexts_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("printed");
        QTest::newRow("number") << "25.04" << "25.0 °C";
        // A decimal comma and a trailing unit are accepted: "19,96 °C" reads as 19.96 and rounds
        // up to 20.0.
        QTest::newRow("decimal comma and unit") << "19,96 °C" << "20.0 °C";
        QTest::newRow("lowest") << "-25" << "-25.0 °C";
        QTest::newRow("highest") << "130" << "130.0 °C";
        QTest::newRow("NaN") << "nan" << "-";
        QTest::newRow("infinity") << "inf" << "-";
        // The text is a well-formed number, but too large for a double, so it has no finite value
        // and prints like infinity.
        QTest::newRow("out of range") << "1e999" << "-";
        QTest::newRow("above pH and ORP sensors") << "130.5" << "130.5 °C";
        QTest::newRow("below pH and ORP sensors") << "-40" << "-40.0 °C";
        QTest::newRow("no number") << "n/a" << "-";
        QTest::newRow("empty") << "" << "-";
    }
    void measuredTemperatureTexts() {
        QFETCH(QString, stored);
        mpb::MeasurementResults run;
        *run.add_result() = result("ORP", "2024-01-01T10:00:00");
        // Replaces the helper's fixed temperature. The type is ORP, which adds no calibration
        // block, so the row under test comes from the result itself.
        run.mutable_result(0)->set_measuredtemperature(stored.toStdString());
        mpb::ResultsList pdf, csv, json;
        report.addGeneralMeasurementReport(run, pdf, csv, json);
        QTEST(valueOf(rowsOf(tableAt(pdf, 0)), "Measured temp:"), "printed");
    }

    // A result stored without an AutoRead end time (by a gRPC client or an import) is dated by
    // the creation time of its record.
    void resultWithoutAnEndTimeTakesItsStoredTime() {
        mpb::MeasurementResults run;
        // The creation time is converted by its offset: 14:07:09+0100 is 13:07:09 UTC, the time
        // both cells show. The second result has an end time of its own and keeps it, so the
        // fallback works per result.
        run.mutable_header()->set_createdatts("2024-03-05T14:07:09+0100");
        *run.add_result() = result("ORP", "");
        *run.add_result() = result("ORP", "2024-01-01T10:00:00");
        mpb::ResultsList pdf, csv, json;
        report.addGeneralMeasurementReport(run, pdf, csv, json);
        const QStringList rows = rowsOf(tableAt(pdf, 0));
        QCOMPARE(rows.filter("Time/Date:"), QStringList({"Time/Date:|05.03.2024 13:07 |(2024-03-05 13:07:09 UTC)",
                                                         "Time/Date:|01.01.2024 10:00 |(2024-01-01 10:00:00 UTC)"}));
    }

    void phSensorBlock() {
        // Three decimals for this sensor shape the rows below: the zero point prints as 6.914 and
        // the buffers as 4.000 and 7.000. The result is tied to these settings by its sensor uuid.
        sensors.setSensor("ph-1", [] {
            sspb::SensorSettingsPh s;
            s.set_decimal_point(3);
            return s;
        }());
        auto info = phInfo(-58.2, 4);
        info.mutable_payload()->set_completedat("2024-02-01T08:00:00");
        info.mutable_payload()->set_username("Bo");
        info.mutable_payload()->add_measurements()->set_drefphvalue(4.0);
        info.mutable_payload()->add_measurements()->set_drefphvalue(7.0);
        mpb::Result r = withCalibration(result("pH", ""), info);
        r.set_sensoruuid("ph-1");
        QStringList rows = sensorRows(r);
        // The calibration is not marked as found in the database, so the local time gives way to
        // "(Other Device)" and just the UTC time remains. The 98.4 % agrees with 58.2 / 59.16, the
        // theoretical slope in mV/pH at 25 °C.
        QCOMPARE(rows, QStringList({"Sensor quality:|+++", "Calibration:|(Other Device)|(2024-02-01 08:00:00 UTC)",
                                    "Slope:|-58.2 mV/pH|98.4 %", "Zero point:|-5.0 mV|6.914 pH",
                                    "Buffer 1:|pH 4.000", "Buffer 2:|pH 7.000", "User:|Bo", ""}));

        // Found here and default: the local time and no quality; the JSON text wins over the record.
        info.mutable_payload()->set_bdefault(true);
        info.mutable_payload()->set_foundindb(true);
        std::string json;
        google::protobuf::util::MessageToJsonString(info, &json);
        // The packed record in the result still lacks both flags, since only the separate info
        // message was changed. The local time and the blank quality below can therefore come from
        // nothing but the JSON text.
        r.mutable_calibrationresult()->set_jsoncalibresult(json);
        rows = sensorRows(r);
        QCOMPARE(rows.mid(0, 2),
                 QStringList({"Sensor quality:", "Calibration:|01.02.2024 08:00 |(2024-02-01 08:00:00 UTC)"}));
        QCOMPARE(rows.size(), 8);
    }

    // Checks the remaining kinds by their own rows. mid(2) skips the quality and calibration rows
    // that start a block, and those are compared separately where they matter.
    void otherSensorBlocks() {
        vex::LyrCalibrationDetails lyr;
        // The quality is a fractional number here, and 2.9 rates as "++". The slope 0.987 is
        // rounded to two decimals and prints as 0.99.
        lyr.set_quality(2.9);
        lyr.set_slope(0.987);
        lyr.set_user_name("Cy");
        lyr.set_found_in_db(true);
        QCOMPARE(sensorRows(withCalibration(result("LYR_Oxygen", ""), lyr)).mid(2),
                 QStringList({"Relative slope:|0.99", "User:|Cy", ""}));
        QCOMPARE(sensorRows(withCalibration(result("LYR_Oxygen", ""), lyr)).first(), QString("Sensor quality:|++"));

        vex::TurbidityCalibrationResultInfo turb;
        for (double standard : {20.0, 4000.0}) turb.mutable_payload()->add_cal_points()->set_standard_in_ntu(standard);
        turb.mutable_payload()->set_quality(2);
        QStringList rows = sensorRows(withCalibration(result("Turbidity", ""), turb));
        QCOMPARE(rows.first(), QString("Sensor quality:|+++"));
        QCOMPARE(rows.mid(2), QStringList({"Standards:|20 / 4000 FNU", "User:", ""}));
        // The two standards are still stored, but the default flag takes precedence and the row
        // names the factory calibration in their place.
        turb.mutable_payload()->set_is_default(true);
        QCOMPARE(sensorRows(withCalibration(result("Turbidity", ""), turb)).mid(2, 1),
                 QStringList({"Standards:|Factory calibration"}));

        proto::korvane::ds::bodcal::BodCalibrationResultInfo bod;
        // An empty message leaves the valid flag at its default of false, which rates as "---".
        // There is no middle grade in these checks: the valid conductivity record below gets
        // "+++".
        QCOMPARE(sensorRows(withCalibration(result("Ralvix_Oxygen", ""), bod)).first(), QString("Sensor quality:|---"));
        proto::korvane::ds::condcal::CondCalibrationResultInfo cond;
        cond.mutable_payload()->set_bvalid(true);
        cond.mutable_payload()->set_cellconstant(0.4751);
        rows = sensorRows(withCalibration(result("Conductivity", ""), cond));
        QCOMPARE(rows.first(), QString("Sensor quality:|+++"));
        QCOMPARE(rows.mid(2), QStringList({"Cell constant:|0.475 cm\u207B\u00B9", "User:", ""}));
        // Without calibration data: the error quality and "(Other Device)".
        QCOMPARE(sensorRows(result("Conductivity", "")).mid(0, 2),
                 QStringList({"Sensor quality:|Error", "Calibration:|(Other Device)|(-)"}));
    }

    // A stored calibration text that does not read (cut, or of a looser form) gives its mark in
    // place of the block's values, for every kind, over a record that would read.
    void unreadableCalibrationBlocks() {
        proto::korvane::ds::phcal::PhCalibrationResultInfo info;
        info.mutable_payload()->set_dslope(-58.2);
        for (const char* type : {"pH", "LYR_Oxygen", "Ralvix_Oxygen", "Conductivity", "Turbidity"}) {
            // The first text is cut off before its closing braces, the second uses single quotes,
            // which standard JSON does not allow. The sizes printed in the mark are 28 and 15
            // bytes.
            for (const std::string text : {R"({"payload": {"dSlope": -58.2)", R"({'payload': {}})"}) {
                mpb::Result r = withCalibration(result(type, ""), info);
                r.mutable_calibrationresult()->set_jsoncalibresult(text);
                // The block shrinks to the mark and its closing blank row. The readable record
                // behind it is not used as a replacement, so the slope -58.2 must not appear.
                QCOMPARE(sensorRows(r), QStringList({QString("Calibration:|[unreadable: %1 bytes stored]").arg(text.size()), ""}));
            }
        }
    }

    // Goes from the full report to its special cases in an order that counts: the first part
    // expects two decimals for "dev-1", whose settings are stored further down and then stay in
    // the fake.
    void phCalibrationReport() {
        ph.setting.set_autocal(true);
        ph.setting.set_hmk(false);
        ph.setting.set_calibrationtype("3");
        ph.setting.mutable_buffersetuuid()->set_itemuuid("set-item");
        ph.setting.mutable_buffersetuuid()->set_versionuuid("set-v2");
        auto info = phInfo(-58.2, 4);
        auto* point = info.mutable_payload()->add_measurements();
        point->set_drefphvalue(7.0);
        point->set_dreftemperature(25.0);
        point->set_drawvalue(-4.96);
        point->set_dtemperature(20.04);
        // No reference temperature is set for this point, so the field holds zero and the row
        // prints "NA" for it. The first point has 25.0 and shows it.
        auto* withoutNominal = info.mutable_payload()->add_measurements();
        withoutNominal->set_drefphvalue(4.01);
        withoutNominal->set_drawvalue(176.14);
        withoutNominal->set_dtemperature(20.0);
        // This flag puts "(m)" behind the measured temperatures of both buffers; the reference
        // temperature of the first one stays without the mark.
        info.mutable_payload()->set_ismanualtemperaturecomp(true);
        mpb::ResultsList tables, data;
        QStringList rows = build(record(cal::kPh, info), "given", &tables, &data);
        QCOMPARE(rows, QStringList({"# Sensor information", "Sensor name:|Probe", "Serial number:|SN-9",
                                    "Parameter:|pH", "", "# Settings", "AutoCal:|on", "HMK:|off",
                                    "Bufferset:|Technical", "Type of calibration:|3 points", "",
                                    "# Measured values", "pH buffer 1|7.000 / 25.0 °C|-5.0 mV|20.0 °C (m)",
                                    "pH buffer 2|4.010 / NA|176.1 mV|20.0 °C (m)", "",
                                    "# Calibration data:", "Slope:|-58.2 mV/pH|98.4 %",
                                    "Offset:|-5.0 mV|6.91 pH", "Quality:|+++",
                                    "Date and Time:|05.03.2024 14:07 |(2024-03-05 14:07:09 UTC)", "User:|Ada",
                                    "Comment:|given"}));
        QCOMPARE(tableAt(tables, 0).single_report_title(), std::string("pH Calibration"));
        QCOMPARE(tables.reportfilename(), std::string("Cal_pH_2024-03-05T140709"));
        QCOMPARE(data.reportfilename(), tables.reportfilename());
        cal::CalibrationResult exported;
        QVERIFY(data.genericrequest(0).data().UnpackTo(&exported));
        phcal::PhCalibrationResultInfo exportedInfo;
        QVERIFY(exported.calib_data().UnpackTo(&exportedInfo));
        // The comment passed to the builder replaces the "stored" one inside the exported payload,
        // so the data file agrees with the last row of the table.
        QCOMPARE(exportedInfo.payload().comment(), std::string("given"));
        // Only the version reaches the service; the item part of the request is empty although the
        // setting names "set-item". takeLast() also removes the entry, so later checks compare
        // against a fresh count.
        QCOMPARE(ph.buffersetRequests.takeLast(), QString("/set-v2"));

        // Qualities, with and without HMK.
        const std::vector<std::tuple<int, bool, QString, std::string>> qualities{
            {4, false, "+++", "Cal_pH_"}, {0, false, "Error", "Cal_pH_"}, {7, false, "No Rating", "Cal_pH_"},
            {120, true, "100 %", "Cal_pH_HMK_"}};
        for (const auto& [quality, hmk, text, prefix] : qualities) {
            auto q = phInfo(-58.2, quality);
            q.mutable_payload()->set_bhmkactive(hmk);
            QCOMPARE(valueOf(build(record(cal::kPh, q), "", &tables), "Quality:"), text);
            QCOMPARE(tables.reportfilename(), prefix + "2024-03-05T140709");
        }

        // Zero slope: 7 in the sensor's decimals (1 and 3 as stored, anything else 2).
        const std::vector<std::pair<int, QString>> decimals{{1, "7.0 pH"}, {3, "7.000 pH"}, {5, "7.00 pH"}};
        for (const auto& [places, text] : decimals) {
            // The init capture copies the number into a plain variable, since C++17 does not allow
            // a lambda to capture a structured binding by name.
            sensors.setSensor("dev-1", [p = places] {
                sspb::SensorSettingsPh s;
                s.set_decimal_point(p);
                return s;
            }());
            // The zero point is normally found by dividing the offset by the slope. With slope 0
            // that has no result, so the neutral value 7 is printed while the offset in mV stays
            // as stored.
            QCOMPARE(valueOf(build(record(cal::kPh, phInfo(0, 4))), "Offset:"), "-5.0 mV|" + text);
        }

        // A default calibration asks for no buffer set and shows no quality.
        const int asked = ph.buffersetRequests.size();
        auto byDefault = phInfo(-58.2, 4);
        byDefault.mutable_payload()->set_bdefault(true);
        rows = build(record(cal::kPh, byDefault));
        QCOMPARE(valueOf(rows, "Bufferset:"), QString("-"));
        QCOMPARE(valueOf(rows, "Type of calibration:"), QString("-"));
        // The row is present with an empty value; a missing row would have returned "<no row>" and
        // failed here.
        QCOMPARE(valueOf(rows, "Quality:"), QString());
        QCOMPARE(ph.buffersetRequests.size(), asked);

        // Without a device name, name and serial come from the sensor settings.
        sensors.setSensor("dev-2", [] {
            sspb::SensorSettingsPh s;
            s.set_sensor_name("Stored pH");
            s.mutable_sensor_setting_info()->set_serial_no("SN-stored");
            return s;
        }());
        auto unnamed = record(cal::kPh, phInfo(-58.2, 4));
        // The empty name is what triggers the look-up. The record still carries the serial "SN-9",
        // yet the stored serial is printed, so name and serial are taken from the same source.
        unnamed.set_device_name("");
        unnamed.set_device_id("dev-2");
        rows = build(unnamed);
        QCOMPARE(rows.mid(1, 2), QStringList({"Sensor name:|Stored pH", "Serial number:|SN-stored"}));

        // In German the type reads as the rest of the report; an offset that rounds to zero has no sign.
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(KORVANE_GERMAN_CATALOGUE)));
        QCoreApplication::installTranslator(&german);
        ph.setting.set_calibrationtype("2");
        auto nearZero = phInfo(-58.2, 4);
        // Rounded to one decimal, -0.04 would print as "-0.0"; the expected text has no sign. The
        // zero point is 7 - 0.04 / 58.2 = 6.9993 and prints as 7.00.
        nearZero.mutable_payload()->set_doffset(-0.04);
        rows = build(record(cal::kPh, nearZero));
        QCoreApplication::removeTranslator(&german);
        QVERIFY2(rows.contains("Kalibrierart:|2 Punkte"), qPrintable(rows.join('\n')));
        QVERIFY2(rows.contains("Offset:|0.0 mV|7.00 pH"), qPrintable(rows.join('\n')));

        // A setting look-up that fails or is refused shows "-", not "off" and " points".
        for (const char* setting : {"down", "refused"}) {
            auto failed = record(cal::kPh, phInfo(-58.2, 4));
            failed.set_calib_setting_version_id(setting);
            rows = build(failed);
            // These four rows follow the heading "# Settings", which is row 5. Values from a
            // protobuf default would read "off", so the dashes show that the failure was noticed.
            QCOMPARE(rows.mid(6, 4), QStringList({"AutoCal:|-", "HMK:|-", "Bufferset:|-", "Type of calibration:|-"}));
        }
    }

    // Both oxygen kinds read the one setting in the fake. The switch to saturation made for the
    // first kind still applies when the second is built, and so does the zero calibration set
    // here.
    void oxygenReports() {
        o2.setting.set_calibprocedure(o2cal::O2CALIB_PROCEDURE_ADJUST);
        o2.setting.set_referencevalue(95.04);
        o2.setting.set_zero_cal(true);
        o2cal::LyrCalibrationResult lyr;
        lyr.set_quality(o2cal::kDoublePlus);
        auto* details = lyr.mutable_lyr_calibration_details();
        details->set_slope(1.0346);
        details->set_sensor_cap_serial("CAP-7");
        auto* parameter = details->add_measurements()->add_parameters();
        // The first parameter is left without modes on purpose, and the temperature sits in the
        // second. 21.27 prints as 21.3, so the report has to take the value from that position.
        parameter = details->mutable_measurements(0)->add_parameters();
        parameter->add_parameter_modes()->set_value(21.27);
        mpb::ResultsList tables;
        QStringList rows = build(record(cal::kLyr, lyr), "given", &tables);
        QCOMPARE(tableAt(tables, 0).single_report_title(), std::string("O2 Calibration"));
        QCOMPARE(tables.reportfilename(), std::string("Cal_O2_2024-03-05T140709"));
        QCOMPARE(rows.mid(0, 15),
                 QStringList({"# Sensor information", "Sensor name:|Probe", "Serial number:|SN-9",
                              "Cap number:|CAP-7", "Parameter:|O2", "", "# Settings",
                              "Calibration procedure:|DO Adjust", "Reference value:|95.0", "",
                              "# Calibration data:", "Slope:|1.03", "Temp:|21.3 °C", "Quality:|++",
                              "Date and Time:|05.03.2024 14:07 |(2024-03-05 14:07:09 UTC)"}));
        QCOMPARE(rows.last(), QString("Comment:|given"));

        // Saturation, no measurements, default: no reference row, 0.0 and no quality.
        o2.setting.set_calibprocedure(o2cal::O2CALIB_PROCEDURE_DOSAT);
        lyr.mutable_lyr_calibration_details()->clear_measurements();
        lyr.mutable_lyr_calibration_details()->set_is_default(true);
        rows = build(record(cal::kLyr, lyr));
        QCOMPARE(valueOf(rows, "Calibration procedure:"), QString("DO Sat"));
        // The setting still holds 95.04, but a reference value belongs to the adjust procedure. In
        // saturation the whole row is left out, which the marker text tells apart from an empty
        // value.
        QCOMPARE(valueOf(rows, "Reference value:"), QString("<no row>"));
        QCOMPARE(valueOf(rows, "Temp:"), QString("0.0 °C"));
        QCOMPARE(valueOf(rows, "Quality:"), QString());

        proto::korvane::ds::bodcal::BodCalibrationResultInfo bod;
        rows = build(record(cal::kBod, bod), "given", &tables);
        QCOMPARE(tableAt(tables, 0).single_report_title(), std::string("BOD Calibration"));
        // Both oxygen kinds share the prefix "Cal_O2_"; the title is what tells the reports apart.
        QCOMPARE(tables.reportfilename(), std::string("Cal_O2_2024-03-05T140709"));
        QCOMPARE(rows.mid(0, 11),
                 QStringList({"# Sensor information", "Sensor name:|Probe", "Serial number:|SN-9", "Parameter:|O2",
                              "", "# Settings", "Calibration procedure:|DO Sat", "Zero Calibration:|on", "",
                              "# Calibration data:", "Quality:|---"}));
        bod.mutable_payload()->set_bvalid(true);
        QCOMPARE(valueOf(build(record(cal::kBod, bod)), "Quality:"), QString("+++"));
        // The factory calibration, valid or not, is rated as a valid one.
        bod.mutable_payload()->set_bvalid(false);
        bod.mutable_payload()->set_bdefault(true);
        QCOMPARE(valueOf(build(record(cal::kBod, bod)), "Quality:"), QString("+++"));
        auto refused = record(cal::kBod, bod);
        refused.set_calib_setting_version_id("refused");
        // The stored setting has zero calibration on, and a protobuf default would read "off". The
        // dash shows that neither was taken from the refused answer.
        QCOMPARE(valueOf(build(refused), "Zero Calibration:"), QString("-"));
        auto lyrRefused = record(cal::kLyr, lyr);
        lyrRefused.set_calib_setting_version_id("refused");
        QCOMPARE(valueOf(build(lyrRefused), "Calibration procedure:"), QString("-"));
    }

    void conductivityReport_data() {
        QTest::addColumn<QString>("compensation");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Non-linear") << "Non-linear" << "nLF";
        QTest::newRow("Linear") << "Linear" << "Lin";
        QTest::newRow("None") << "None" << "off";
        // The names are matched exactly, including hyphen and capital letter. "Nonlinear" and
        // "linear" are therefore unknown and leave the value empty; they are not mapped to the
        // nearest known name.
        QTest::newRow("Nonlinear") << "Nonlinear" << "";
        QTest::newRow("linear") << "linear" << "";
    }
    void conductivityReport() {
        QFETCH(QString, compensation);
        proto::korvane::ds::condcal::CondCalibrationResultInfo cond;
        // Points into the message, so the change to it near the end of the test alters the same
        // calibration. record() packs a copy, so such a change has to come before the next build.
        auto* payload = cond.mutable_payload();
        payload->set_calibstandard(1413);
        payload->set_calibstandardunit("µS/cm");
        payload->set_cellconstant(0.4751);
        payload->set_calibstandardtemp(25.0);
        payload->set_reftemperature("20");
        payload->set_bautocal(true);
        payload->set_bvalid(true);
        payload->set_temperaturecompensation(compensation.toStdString());
        mpb::ResultsList tables;
        QStringList rows = build(record(cal::kCond, cond), "given", &tables);
        QCOMPARE(tables.reportfilename(), std::string("Cal_COND_2024-03-05T140709"));
        QCOMPARE(tableAt(tables, 0).single_report_title(), std::string("Conductivity Calibration"));
        QFETCH(QString, shown);
        QCOMPARE(rows.mid(3, 17),
                 QStringList({"Parameter:|Conductivity", "", "# Settings", "Auto Cal:|on", "Standard:|1413 µS/cm",
                              "Reference temp:|20.0 °C",
                              shown.isEmpty() ? QString("Temperature comp:") : "Temperature comp:|" + shown, "",
                              "# Measured values:", "Standard:|1413 µS/cm|0.475|25.0 °C", "", "# Calibration data:",
                              "Cell constant:|0.475 cm\u207B\u00B9", "Quality:|+++",
                              "Date and Time:|05.03.2024 14:07 |(2024-03-05 14:07:09 UTC)", "User:|Ada",
                              "Comment:|given"}));

        // The default calibration: "-" settings, one "-" measured row, no quality.
        payload->set_bdefault(true);
        rows = build(record(cal::kCond, cond));
        QCOMPARE(rows.mid(6, 7), QStringList({"Auto Cal:|-", "Standard:|-", "Reference temp:|-",
                                              "Temperature comp:|-", "", "# Measured values:", "-"}));
        // The settings are hidden for a default calibration, but the cell constant is still a real
        // value and is printed as before.
        QCOMPARE(valueOf(rows, "Cell constant:"), QString("0.475 cm\u207B\u00B9"));
        QCOMPARE(valueOf(rows, "Quality:"), QString());
    }

    void turbidityReport() {
        sensors.setSensor("turb-1", [] {
            sspb::SensorSettingsTurbidity s;
            s.set_sensor_name("Turbi");
            s.mutable_sensor_setting_info()->set_model("TB 1");
            s.mutable_sensor_setting_info()->set_serial_no("T-1");
            return s;
        }());
        vex::TurbidityCalibrationResultInfo turb;
        int number = 0;
        for (double standard : {0.02, 20.0, 4000.0}) {
            auto* point = turb.mutable_payload()->add_cal_points();
            // Numbers the points 1 to 3, matching the labels "Standard 1" to "Standard 3" in the
            // report.
            point->set_cal_point(++number);
            point->set_standard_in_ntu(standard);
        }
        // Deliberately differs from the three points added above. The report has to print 3, so it
        // counts the points and does not take over this stored number.
        turb.mutable_payload()->set_cal_point_count(9);
        turb.mutable_payload()->set_quality(1);
        turb.mutable_payload()->set_user_name("Payload user");
        // Differs from the record's creation time to show which one is used where: the date row
        // takes this time, while the file name keeps the 2024-03-05 of the record.
        turb.mutable_payload()->set_completed_at("2024-04-01T09:00:00");
        auto r = record(cal::kTurbidity, turb);
        r.set_device_name("");
        r.set_device_id("turb-1");
        // With the user and device name of the record empty, the report has to fall back on the
        // payload's user and on the stored sensor settings, which also supply the model.
        r.set_username("");
        mpb::ResultsList tables;
        const QStringList rows = build(r, "given", &tables);
        QCOMPARE(tables.reportfilename(), std::string("Cal_TURB_2024-03-05T140709"));
        QCOMPARE(rows, QStringList({"# Sensor information", "Sensor name:|Turbi", "Sensor model:|TB 1",
                                    "Serial number:|T-1", "Parameter:|Turbidity", "", "# Calibration data:",
                                    "Standard 1:|0.02 FNU", "Standard 2:|20 FNU", "Standard 3:|4000 FNU",
                                    "Calibration points:|3", "Quality:|-",
                                    "Date and Time:|01.04.2024 09:00 |(2024-04-01 09:00:00 UTC)",
                                    "User:|Payload user", "Comment:|given"}));

        // Factory calibration without points; the record's time and user; model empty on a failed look-up.
        vex::TurbidityCalibrationResultInfo factory;
        factory.mutable_payload()->set_is_default(true);
        const QStringList defaults = build(record(cal::kTurbidity, factory));
        QCOMPARE(defaults.mid(1, 3), QStringList({"Sensor name:|Probe", "Sensor model:", "Serial number:|SN-9"}));
        // Without points a single row stands in for the list of standards, the count is 0, and a
        // default calibration shows no quality. Position 7 is the first row after the heading of
        // the calibration data.
        QCOMPARE(defaults.mid(7, 3), QStringList({"Factory calibration", "Calibration points:|0", "Quality:"}));
        QCOMPARE(valueOf(defaults, "Date and Time:"), QString("05.03.2024 14:07 |(2024-03-05 14:07:09 UTC)"));
        QCOMPARE(valueOf(defaults, "User:"), QString("Ada"));
    }

    // In German the measured parameter of a conductivity and a turbidity report reads as the rest.
    void parameterInTheLanguage() {
        proto::korvane::ds::condcal::CondCalibrationResultInfo cond;
        cond.mutable_payload()->set_bvalid(true);
        vex::TurbidityCalibrationResultInfo turb;
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(KORVANE_GERMAN_CATALOGUE)));
        QCoreApplication::installTranslator(&german);
        const QStringList conductivity = build(record(cal::kCond, cond));
        const QStringList turbidity = build(record(cal::kTurbidity, turb));
        // Both reports are built before this point, because the texts are translated while the
        // rows are made. The checks then run with English restored.
        QCoreApplication::removeTranslator(&german);
        QVERIFY2(conductivity.contains("Parameter:|Leitfähigkeit"), qPrintable(conductivity.join('\n')));
        QVERIFY2(turbidity.contains("Parameter:|Trübung"), qPrintable(turbidity.join('\n')));
    }

    // A history holds packed entries that the report reads again from the backend by uuid. The
    // test covers naming and counting for mixed entries first, then the re-read texts, a
    // calibration entry and a log session.
    void historicalReport() {
        auto phRecord = record(cal::kPh, phInfo(-58.2, 4));
        phRecord.mutable_header()->set_itemuuid("cal-ph");
        {
            // Held for this inner block only. The report calls below end in handlers that take the
            // same mutex, and holding it there would block them.
            std::lock_guard<std::mutex> lock(sensors.mutex);
            sensors.records["cal-ph"] = phRecord;
            auto unknown = phRecord;
            unknown.set_calib_type(cal::kUnknown);
            sensors.records["cal-unknown"] = unknown;
        }
        // The entry carries its own sample id and comment, which differ from what the results
        // service returns for the uuid. The texts in the report thus reveal whether the re-read
        // one was used.
        const auto measurement = [](const std::string& uuid, const std::string& session = {}) {
            mpb::MeasurementResults m;
            m.mutable_header()->set_itemuuid(uuid);
            m.set_sample_id("own-id");
            m.set_comment("own-comment");
            *m.add_result() = result("ORP", "2024-01-01T10:00:00");
            if (!session.empty()) m.set_measurementlogsessionuuid(session);
            return m;
        };
        // Holds nothing but the uuid, so all calibration content in the report has to come from
        // the stored record.
        const auto calibration = [](const std::string& uuid) {
            cal::CalibrationResult c;
            c.mutable_header()->set_itemuuid(uuid);
            return c;
        };
        // One history with its expected outcome. The same entry count applies to PDF and CSV, and
        // the last member is the return value of the call.
        struct Case {
            const char* name;
            std::vector<std::variant<mpb::MeasurementResults, cal::CalibrationResult, vex::LyrCalibrationDetails>> entries;
            std::string stem;
            int pdfEntries;
            bool complete;
        };
        // The last measurement or calibration decides the name, even when it adds no table, as
        // with the unknown kind. Foreign entries do not count, and an empty history is named as a
        // measurement. Only the record that cannot be read makes the result incomplete.
        const std::vector<Case> cases{
            {"empty", {}, "Total-export_Measurement_", 0, true},
            {"measurement, calibration", {measurement("m-1"), calibration("cal-ph")}, "Total-export_Calibration_", 2, true},
            {"calibration, measurement", {calibration("cal-ph"), measurement("m-1")}, "Total-export_Measurement_", 2, true},
            {"trailing foreign entry", {calibration("cal-ph"), vex::LyrCalibrationDetails()}, "Total-export_Calibration_", 1, true},
            {"unknown calibration kind", {measurement("m-1"), calibration("cal-unknown")}, "Total-export_Calibration_", 1, true},
            {"session without builder", {measurement("m-1", "log-1"), measurement("m-2")}, "Total-export_Measurement_", 1, true},
            {"unreadable record between two", {measurement("m-1"), calibration("cal-missing"), measurement("m-2")},
             "Total-export_Measurement_", 2, false},
        };
        for (const Case& c : cases) {
            mpb::ResultsList history;
            for (const auto& entry : c.entries)
                std::visit([&](const auto& message) { history.add_genericrequest()->mutable_data()->PackFrom(message); },
                           entry);
            mpb::ResultsList pdf, csv, json;
            const bool complete = report.printHistoricalMeasurementReport(history, pdf, csv, json, ";", ",");
            QVERIFY2(complete == c.complete, c.name);
            QVERIFY2(pdf.reportfilename() == c.stem, c.name);
            QVERIFY2(csv.reportfilename() == c.stem, c.name);
            // The JSON name does not follow the entries; it is the same for a history of
            // calibrations, of measurements or of nothing.
            QVERIFY2(json.reportfilename() == "Measurement_", c.name);
            QVERIFY2(pdf.genericrequest_size() == c.pdfEntries, c.name);
            QVERIFY2(csv.genericrequest_size() == c.pdfEntries, c.name);
        }

        // Each entry re-read: the stored texts reach the report, the CSV carries the characters;
        // a refused or failed re-read keeps the entry's own texts.
        for (const auto& [uuid, sample] : std::vector<std::pair<std::string, QString>>{
                 {"m-1", "S-m-1"}, {"m-refused", "own-id"}, {"m-down", "own-id"}}) {
            mpb::ResultsList history, pdf, csv, json;
            history.add_genericrequest()->mutable_data()->PackFrom(measurement(uuid));
            QVERIFY(report.printHistoricalMeasurementReport(history, pdf, csv, json, ";", ","));
            QCOMPARE(valueOf(rowsOf(tableAt(pdf, 0)), "Sample ID:"), sample);
            mpb::MeasurementResults exported;
            QVERIFY(csv.genericrequest(0).data().UnpackTo(&exported));
            QCOMPARE(QString::fromStdString(exported.sample_id()), sample);
            // The separator and decimal character travel inside each exported message, so whoever
            // writes the CSV needs no further settings. Joined, they give ";,".
            QCOMPARE(exported.csv_export().separator() + exported.csv_export().decimalpoint(), std::string(";,"));
        }

        // The calibration entry prints its stored comment and carries the CSV characters.
        mpb::ResultsList history, pdf, csv, json;
        history.add_genericrequest()->mutable_data()->PackFrom(calibration("cal-ph"));
        QVERIFY(report.printHistoricalMeasurementReport(history, pdf, csv, json, "|", "."));
        // No comment is passed in for a history entry, so the payload's "stored" stays, unlike in
        // the single reports, which print the given text.
        QCOMPARE(rowsOf(tableAt(pdf, 0)).last(), QString("Comment:|stored"));
        cal::CalibrationResult exported;
        QVERIFY(csv.genericrequest(0).data().UnpackTo(&exported));
        QCOMPARE(exported.csv_export().separator(), std::string("|"));

        // A log session goes to the installed builder with the characters.
        QStringList sessions;
        report.setLogSessionReport([&](const mpb::MeasurementResults& entry, mpb::ResultsList& p, mpb::ResultsList&,
                                       mpb::ResultsList&, const QString& separator, const QString& decimal) {
            // Joins session uuid, sample id and the two characters into one string. The session
            // uuid is missing from the service's answer, so "log-1" next to "S-m-1" shows that it
            // is kept from the entry while the sample id is re-read.
            sessions << QString::fromStdString(entry.measurementlogsessionuuid() + entry.sample_id()) + separator +
                            decimal;
            // The installed builder adds the entry itself; the size of 1 checked below is this
            // one.
            p.add_genericrequest();
        });
        mpb::ResultsList logHistory, p2, c2, j2;
        logHistory.add_genericrequest()->mutable_data()->PackFrom(measurement("m-1", "log-1"));
        report.printHistoricalMeasurementReport(logHistory, p2, c2, j2, ";", ",");
        // Uninstalled before the function ends, because the callback refers to a local list and
        // the report object lives on.
        report.setLogSessionReport({});
        QCOMPARE(sessions, QStringList({"log-1S-m-1;,"}));
        QCOMPARE(p2.genericrequest_size(), 1);
    }
};

// Provides a main function with a QCoreApplication, which the translators need, and no GUI. The
// generated moc code is included afterwards because the class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(ReportBuilderTest)
#include "ReportBuilderTest.moc"
