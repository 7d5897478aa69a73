// The measurement-log report against fake backend services on one loopback server: the chart
// image, the printable page of a log session and its exports, the audit-trail report, the report
// builder's log-session hand-over and the history calibration adapter.
#include "frontend/calibration/settings/TemperatureController.h"
#include "frontend/core/features/settings/DateTimeController.h"
#include "frontend/core/features/settings/tests/SettingsFakes.h"
#include "frontend/measurement/IMeasurementResultSelection.h"
#include "frontend/measurement/ISelectedCalibrationHistory.h"
#include "frontend/measurement/MeasurementExportController.h"
#include "frontend/measurement/MeasurementLogChart.h"
#include "frontend/measurement/MeasurementPdfReport.h"
#include "frontend/measurement/PdfExportController.h"
#include "frontend/measurement/SensorHistoryCalibrationInfoAdapter.h"
#include "korvane_measurementlog_service.grpc.pb.h"
#include "korvane_measurementresults_service.grpc.pb.h"
#include "korvane_methodsetting_service.grpc.pb.h"
#include "utils/StorageRoots.h"

#include <google/protobuf/util/json_util.h>
#include <grpcpp/grpcpp.h>

#include <QDir>
#include <QImage>
#include <QTranslator>
#include <QtTest>

#include "korvane_datastructures_common.pb.h"
#include "korvane_datastructures_genericmethod.pb.h"
#include "korvane_datastructures_methodsetting.pb.h"

#include <cstdlib>
#include <optional>
#include <ctime>
#include <mutex>

using grpc::ServerContext;
using grpc::Status;
using korvane::sensor::LogChartOptions;
using korvane::sensor::renderMeasurementLogChart;
namespace common = proto::korvane::ds::common;
namespace mlog = proto::korvane::ds::measurementlog;
namespace mpb = proto::korvane::ds::measurement;
namespace msp = proto::korvane::ds::methodsetting;
namespace gm = proto::korvane::ds::tessaro::methodsetting;
using MS = proto::korvane::ds::tessaro::methodsetting::methodModules::MeasurementSettings;

namespace {

class Logs final : public grpc::korvane::measurementlog::MeasurementLogManagement::Service {
public:
    Status GetLogSession(ServerContext*, const common::UniqueID* id, mlog::MeasurementLogSessionResponse* r) override {
        std::lock_guard<std::mutex> lock(mutex);
        if (id->uuid() != session.sessionuuid()) return Status::OK;
        *r->mutable_session() = session;
        r->mutable_status()->set_successfull(true);
        return Status::OK;
    }
    Status GetLogRecords(ServerContext*, const common::UniqueID*, mlog::MeasurementLogRecordListResponse* r) override {
        std::lock_guard<std::mutex> lock(mutex);
        for (const auto& record : records) *r->add_records() = record;
        r->mutable_status()->set_successfull(true);
        return Status::OK;
    }
    std::mutex mutex;
    mlog::MeasurementLogSession session;
    std::vector<mlog::MeasurementLogRecord> records;
};

class Methods final : public grpc::korvane::methodsetting::MethodSettingManagement::Service {
public:
    Status GetASpecificMethodSetting(ServerContext*, const common::UniqueID* id, common::GenericResponse* r) override {
        std::lock_guard<std::mutex> lock(mutex);
        if (!method || id->uuid() != "method-1") return Status::OK;
        msp::MethodSetting record;
        record.mutable_header()->set_itemuuid(id->uuid());
        record.mutable_header()->set_version(version);
        record.set_active(true);
        google::protobuf::util::MessageToJsonString(*method, record.mutable_methodsetting());
        r->mutable_data()->PackFrom(record);
        r->mutable_status()->set_successfull(true);
        return Status::OK;
    }
    std::mutex mutex;
    std::optional<gm::GenericMethod> method;
    std::string version;
};

// The three export calls; a path listed for a kind answers "not successful" for that kind.
class Exports final : public grpc::korvane::vex::measurementresults::MeasurementResultsService::Service {
public:
    Status ExportReportPDF(ServerContext*, const mpb::ResultsList* l, proto::korvane::ds::status::RequestStatus* r) override {
        return answer("PDF", *l, r);
    }
    Status ExportReportCSV(ServerContext*, const mpb::ResultsList* l, proto::korvane::ds::status::RequestStatus* r) override {
        return answer("CSV", *l, r);
    }
    Status ExportReportJSON(ServerContext*, const mpb::ResultsList* l, proto::korvane::ds::status::RequestStatus* r) override {
        return answer("JSON", *l, r);
    }
    Status answer(const QString& kind, const mpb::ResultsList& list, proto::korvane::ds::status::RequestStatus* r) {
        std::lock_guard<std::mutex> lock(mutex);
        const QString call = kind + " " + QString::fromStdString(list.resultsavepath().path());
        calls << call + " " + QString::fromStdString(list.generated_by_user()) +
                     (list.has_stored_results() ? " stored:" + QString::fromStdString(list.stored_results().searchtext())
                                                : QString());
        if (list.has_stored_results_table()) tables.push_back(list.stored_results_table());
        if (down.contains(call)) return Status(grpc::StatusCode::UNAVAILABLE, "down");
        r->set_successfull(!refused.contains(call));
        if (!r->successfull() && !reason.empty()) r->mutable_error()->set_text(reason);
        if (!r->successfull() && code != 0) r->mutable_error()->set_code(code);
        return Status::OK;
    }
    QStringList take() {
        std::lock_guard<std::mutex> lock(mutex);
        QStringList result;
        result.swap(calls);
        return result;
    }
    std::mutex mutex;
    QStringList calls;
    std::vector<mpb::StoredResultsTable> tables;
    QStringList refused;
    std::string reason;  // the text of a refusal
    int code = 0;        // its code
    QStringList down;
};

// A builder that puts one entry in each list it is asked to fill.
class OneEntryReport : public korvane::sensor::MeasurementPdfReport {
public:
    OneEntryReport() : MeasurementPdfReport(nullptr, nullptr) {}
    void addGeneralMeasurementReport(const mpb::MeasurementResults& results, ResultsList& pdf, ResultsList& csv,
                                     ResultsList& json) override {
        std::lock_guard<std::mutex> lock(mutex);
        separators << QString::fromStdString(results.csv_export().separator() + results.csv_export().decimalpoint());
        if (withPdf) pdf.add_genericrequest();
        csv.add_genericrequest();
        json.add_genericrequest();
    }
    void printCalibrationReport(int type, const proto::korvane::ds::calibration::CalibrationResult& result,
                                ResultsList& pdf, ResultsList&, const QString& comment) override {
        std::lock_guard<std::mutex> lock(mutex);
        separators << QString("%1 %2 %3").arg(type).arg(QString::fromStdString(result.csv_export().separator()), comment);
        pdf.add_genericrequest();
    }
    bool printHistoricalMeasurementReport(const ResultsList&, ResultsList& pdf, ResultsList&, ResultsList&,
                                          const QString&, const QString&) override {
        pdf.add_genericrequest();
        return historyComplete;
    }
    std::mutex mutex;
    QStringList separators;
    bool withPdf = true;
    bool historyComplete = true;
};

mlog::MeasurementLogRecord record(const std::string& at, double value, int number = 1) {
    mlog::MeasurementLogRecord result;
    result.set_recordedatts(at);
    auto* entry = result.mutable_data()->add_values();
    entry->set_measuredvaluenumber(number);
    entry->set_value(value);
    return result;
}

mlog::MeasurementLogExport logOf(const std::string& start, std::vector<mlog::MeasurementLogRecord> records,
                                 int interval = 15) {
    mlog::MeasurementLogExport log;
    auto* data = log.mutable_session()->mutable_data();
    data->set_startedatts(start);
    data->set_measureintervalseconds(interval);
    data->add_sensors()->set_measuredvaluenumber(1);
    for (auto& entry : records) *log.add_records() = entry;
    return log;
}

bool near(QRgb pixel, int r, int g, int b, int tolerance = 6) {
    return std::abs(qRed(pixel) - r) <= tolerance && std::abs(qGreen(pixel) - g) <= tolerance &&
           std::abs(qBlue(pixel) - b) <= tolerance;
}
bool isCurve(QRgb pixel) { return near(pixel, 0, 102, 179, 20); }

class Selected : public korvane::sensor::ISelectedCalibrationHistory {
public:
    QString sensorName() const override { return name; }
    QString sensorModel() const override { return "Model"; }
    QString sensorSerial() const override { return "SN"; }
    QString resultTime() const override { return "2024-01-01T10:00:00"; }
    QString resultUser() const override { return "Ada"; }
    QString calibationHistryComment() const override { return comment; }
    QString sensorCapSerial() const override { return "CAP-1"; }
    QString standardUnit() const override { return "NTU"; }
    QString temperatureComp() const override { return "linear"; }
    QString temperatureRef() const override { return "25"; }
    QString standardsText() const override { return "1, 10"; }
    int quality() const override { return quality_; }
    int pHDecimalPoint() const override { return 2; }
    int calibrationPointCount() const override { return 3; }
    bool isDefaultCalibration() const override { return false; }
    bool isAutoCalibration() const override { return true; }
    bool isManualTemperatureComp() const override { return true; }
    double slope() const override { return -58.1; }
    double cellConstant() const override { return 0.475; }
    double standard() const override { return 1413; }
    double standardTemperature() const override { return 25; }
    PhCalibResult calibResult() const override { return calib; }
    TemperatureController* temperatureController() const override { return temperature; }
    QString name = "first";
    QString comment = "c1";
    int quality_ = 1;
    PhCalibResult calib{std::make_shared<CalibrationResultPoints>()};
    TemperatureController* temperature = nullptr;
};

}  // namespace

class ReportsTest : public QObject {
    Q_OBJECT

    Logs logs;
    Methods methods;
    Exports exports;
    std::unique_ptr<grpc::Server> server;
    QTranslator english;

    // The printable page of the session as it stands, its rows as "label|value" lines.
    QStringList pageRows(PdfExportController& controller, const mpb::MeasurementResults& entry,
                         mpb::PrintStandardColumnList* pageOut = nullptr) {
        mpb::ResultsList pdf, csv, json;
        controller.AddMeasurementLogReport(entry, pdf, csv, json, ";", ",");
        if (pdf.genericrequest_size() != 1) return {QStringLiteral("<no page>")};
        mpb::PrintStandardColumnList page;
        pdf.genericrequest(0).data().UnpackTo(&page);
        if (pageOut) *pageOut = page;
        QStringList rows;
        for (const auto& row : page.standard_columns()) {
            if (row.has_chart()) rows << QStringLiteral("<chart>");
            else if (row.bold_text()) rows << QStringLiteral("# ") + QString::fromStdString(row.column_one());
            else rows << QString::fromStdString(row.column_one() + "|" + row.column_two());
        }
        return rows;
    }
    mpb::MeasurementResults entryFor(const std::string& uuid) {
        mpb::MeasurementResults entry;
        entry.set_measurementlogsessionuuid(uuid);
        entry.set_methodname("Logger");
        entry.set_sample_id("E-1");
        entry.set_comment("ok");
        return entry;
    }
    void setSession(const std::string& start, const std::string& end, std::vector<mlog::MeasurementLogRecord> records) {
        std::lock_guard<std::mutex> lock(logs.mutex);
        logs.session.Clear();
        logs.session.set_sessionuuid("log-1");
        logs.session.set_methodsettinguuid("method-1");
        auto* data = logs.session.mutable_data();
        data->set_startedatts(start);
        data->set_finishedatts(end);
        data->set_totaltimeminutes(90);
        data->set_measureintervalseconds(30);
        auto* sensor = data->add_sensors();
        sensor->set_channel("CHANNEL_1_VEX");
        sensor->set_measuredvaluenumber(1);
        sensor->set_parametertype("pH");
        sensor->set_unit("pH");
        sensor->set_sensortype("pH");
        sensor->set_serialnumber("S-1");
        logs.records = std::move(records);
    }
    void setMethod(std::optional<gm::GenericMethod> method, const std::string& version = {}) {
        std::lock_guard<std::mutex> lock(methods.mutex);
        methods.method = std::move(method);
        methods.version = version;
    }
    static gm::GenericMethod method(MS::MeasurementMode mode, MS::TimeUnit unit, double total, double interval,
                                    const std::string& modeId, const std::string& modeUnit) {
        gm::GenericMethod result;
        auto* settings = result.add_methodmodules()->mutable_tessaro()->mutable_measurement();
        settings->set_mode(mode);
        auto* value = settings->add_measuredvalues();
        value->set_unit(unit);
        value->set_totaltime(total);
        value->set_measuringinterval(interval);
        value->set_measuringpoints(181);
        value->set_measurementmodeid(modeId);
        value->set_measurementunit(modeUnit);
        value->set_measuringspeed(MS::kAutoRead);
        return result;
    }

private slots:
    void initTestCase() {
        // A zone away from UTC, so that a local stamp read as UTC would show.
        qputenv("TZ", "Asia/Kolkata");
        tzset();
        grpc::ServerBuilder builder;
        int port = 0;
        builder.AddListeningPort("127.0.0.1:0", grpc::InsecureServerCredentials(), &port);
        builder.RegisterService(&logs);
        builder.RegisterService(&methods);
        builder.RegisterService(&exports);
        server = builder.BuildAndStart();
        QVERIFY(port > 0);
        qputenv("KORVANE_LEDGERD_GRPC_PORT", QByteArray::number(port));
        QVERIFY(english.load(QStringLiteral(KORVANE_ENGLISH_CATALOGUE)));
        QCoreApplication::installTranslator(&english);
    }
    void cleanupTestCase() { server->Shutdown(); }

    void chartImage() {
        const LogChartOptions options{"Time [Minutes]", "pH [pH]", 60};
        // 10:00:30 and 10:01:00 in minutes: x 0.5 and 1, so the first point sits mid-axis.
        const QByteArray png = renderMeasurementLogChart(
            logOf("2024-07-01T10:00:00", {record("2024-07-01T10:00:30", 7.0), record("2024-07-01T10:01:00", 8.0)}),
            options);
        QImage image;
        QVERIFY(image.loadFromData(png, "PNG"));
        QCOMPARE(image.size(), QSize(1680, 480));
        for (QPoint corner : {QPoint(0, 0), QPoint(1679, 0), QPoint(0, 479), QPoint(1679, 479)})
            QVERIFY(near(image.pixel(corner), 255, 255, 255, 0));
        QVERIFY(near(image.pixel(150, 200), 90, 95, 102));   // y axis
        QVERIFY(near(image.pixel(1000, 380), 90, 95, 102));  // x axis
        QVERIFY(near(image.pixel(1500, 30), 210, 214, 220)); // top grid line
        QVERIFY(isCurve(image.pixel(895, 364)));             // (0.5, 7.0)
        QVERIFY(isCurve(image.pixel(1638, 46)));              // (1, 8.0)
        const QString folder = qEnvironmentVariable("KORVANE_TEST_ARTIFACTS");
        if (!folder.isEmpty() && QDir().mkpath(folder)) image.save(folder + "/measurementLogChart.png");

        // One point: a filled disc of 12 px, no line.
        QImage single;
        QVERIFY(single.loadFromData(
            renderMeasurementLogChart(logOf("2024-07-01T10:00:00", {record("2024-07-01T10:00:30", 7.0)}), options)));
        int blue = 0;
        QRect box;
        for (int y = 0; y < single.height(); ++y)
            for (int x = 160; x < single.width(); ++x)
                if (isCurve(single.pixel(x, y))) {
                    ++blue;
                    box |= QRect(x, y, 1, 1);
                }
        QVERIFY2(box.width() >= 10 && box.width() <= 13 && box.height() >= 10 && box.height() <= 13,
                 qPrintable(QString("%1x%2").arg(box.width()).arg(box.height())));
        QVERIFY(blue > 70 && blue < 140);
        QVERIFY((box.center() - QPoint(1640, 205)).manhattanLength() <= 2);

        // Nothing to draw.
        QVERIFY(renderMeasurementLogChart(logOf("2024-07-01T10:00:00", {}), options).isEmpty());
        mlog::MeasurementLogExport noSensor = logOf("2024-07-01T10:00:00", {record("2024-07-01T10:00:30", 7.0)});
        noSensor.mutable_session()->mutable_data()->clear_sensors();
        QVERIFY(renderMeasurementLogChart(noSensor, options).isEmpty());
        QVERIFY(renderMeasurementLogChart(logOf("x", {record("y", 7.0, 2)}), options).isEmpty());
    }

    void logReportPage() {
        PdfExportController controller(nullptr, nullptr);
        QCOMPARE(QByteArray(controller.metaObject()->className()), QByteArray("PdfExportController"));
        QVERIFY(qobject_cast<PdfExportController*>(static_cast<QObject*>(&controller)));
        setSession("2024-07-01T10:00:00", "2024-07-01T11:02:05",
                   {record("2024-07-01T10:00:30", 7.0), record("2024-07-01T10:01:00", 7.2)});
        setMethod(method(MS::kContinuous, MS::kMinutes, 90, 0.5, "pH", "pH"));
        mpb::MeasurementResults entry = entryFor("log-1");
        auto* result = entry.add_result();
        result->set_sensorname("Probe A");
        result->set_sensortype("PH");  // differs in case only: no calibration block
        result->mutable_calibrationresult()->set_jsoncalibresult("{}");
        mpb::PrintStandardColumnList page;
        const QStringList rows = pageRows(controller, entry, &page);
        QCOMPARE(rows, QStringList({"# Method data", "Measurement duration:|01:02:05", "End date:|2024-07-01",
                                    "End time:|11:02:05", "Sample ID:|E-1", "|", "<chart>", "|", "# Sensor data",
                                    "Used channel:|Slot A", "Sensor name:|Probe A", "Serial number:|S-1", "|",
                                    "# Measurement results", "Modus:|Continuous", "Measurement value 1:|pH [pH]",
                                    "Channel:|Slot A", "Measurement speed:|AutoRead", "Time unit:|Minutes",
                                    "Total time:|90.0", "Measurement interval:|0.5", "Measurement points:|181", "|",
                                    "Comment:|ok"}));
        QCOMPARE(page.single_report_title(), std::string("Logger"));
        QCOMPARE(page.footer_software_version(), std::string("Software version"));
        QCOMPARE(page.standard_columns(6).chart().height_rows(), 8);

        // Single mode, no unit: no time rows, the value alone.
        setMethod(method(MS::kSingle, MS::kSeconds, 1, 1, "pH", ""));
        QStringList single = pageRows(controller, entry);
        QVERIFY(single.contains("Modus:|Single"));
        QVERIFY(single.contains("Measurement value 1:|pH"));
        QVERIFY(!single.contains("Time unit:|Seconds"));

        // Without method settings the session speaks: seconds, 90 minutes, 30 s.
        setMethod(std::nullopt);
        const QStringList fallback = pageRows(controller, entry);
        for (const char* row : {"Modus:|Continuous", "Time unit:|Seconds", "Total time:|5400.0",
                                "Measurement interval:|30.0", "Measurement points:|2", "Measurement speed:|"})
            QVERIFY2(fallback.contains(row), row);

        // An open session ends at its last record; 100 hours print as 100:00:00.
        setSession("2024-07-01T00:00:00", "", {record("2024-07-01T10:00:30", 7.0), record("2024-07-05T04:00:00", 7.1)});
        QVERIFY(pageRows(controller, entry).contains("Measurement duration:|100:00:00"));
        setSession("bad", "", {record("2024-07-01T10:00:30", 7.0)});
        QVERIFY(pageRows(controller, entry).contains("Measurement duration:|-"));
    }

    void logReportOfAnEarlierMethodVersion() {
        // Made with version 2 (10 s, every 2 s, 5 points, fast); the method has since become version 3.
        PdfExportController controller(nullptr, nullptr);
        std::vector<mlog::MeasurementLogRecord> five;
        for (int second = 0; second <= 8; second += 2)
            five.push_back(record("2024-07-01T10:00:0" + std::to_string(second), 7.0));
        setSession("2024-07-01T10:00:00", "2024-07-01T10:00:11", five);
        {
            std::lock_guard<std::mutex> lock(logs.mutex);
            auto* data = logs.session.mutable_data();
            data->set_methodversion("2");
            data->set_totaltimeminutes(10.0 / 60.0);
            data->set_measureintervalseconds(2);
            data->set_measuringspeed("fast");
        }
        gm::GenericMethod edited = method(MS::kContinuous, MS::kSeconds, 150, 2, "pH", "pH");
        edited.mutable_methodmodules(0)->mutable_tessaro()->mutable_measurement()->mutable_measuredvalues(0)->set_measuringpoints(75);
        setMethod(edited, "3");
        const QStringList rows = pageRows(controller, entryFor("log-1"));
        const int results = rows.indexOf("# Measurement results");
        QVERIFY(results > 0);
        QCOMPARE(rows.mid(results), QStringList({"# Measurement results", "Modus:|Continuous",
                                                 "Measurement value 1:|pH [pH]", "Channel:|Slot A",
                                                 "Measurement speed:|Fast", "Time unit:|Seconds",
                                                 "Total time:|10.0", "Measurement interval:|2.0",
                                                 "Measurement points:|5", "|", "Comment:|ok"}));
        QVERIFY(rows.contains("Measurement duration:|00:00:11"));

        // A run stored before its session kept the speed names none.
        {
            std::lock_guard<std::mutex> lock(logs.mutex);
            logs.session.mutable_data()->clear_measuringspeed();
        }
        QVERIFY(pageRows(controller, entryFor("log-1")).contains("Measurement speed:|"));

        // The version the run was made with is still current: its settings are reported.
        setMethod(edited, "2");
        const QStringList current = pageRows(controller, entryFor("log-1"));
        for (const char* row : {"Measurement speed:|AutoRead", "Total time:|150.0", "Measurement points:|75"})
            QVERIFY2(current.contains(row), row);
    }

    void logReportExportsAndSensors() {
        PdfExportController controller(nullptr, nullptr);
        setMethod(std::nullopt);
        setSession("2024-07-01T10:00:00", "2024-07-01T10:10:00", {record("2024-07-01T10:00:30", 7.0)});
        {
            std::lock_guard<std::mutex> lock(logs.mutex);
            auto* data = logs.session.mutable_data();
            *data->add_sensors() = data->sensors(0);  // same channel and serial: one block
            auto* other = data->add_sensors();        // number 0: its session type and serial, a blank row
            other->set_channel("CHANNEL_2_VEX");
            other->set_sensortype("Conductivity");
            other->set_serialnumber("S-2");
            data->add_sensors()->set_measuredvaluenumber(9);  // no name, no serial: left out
        }
        mpb::ResultsList pdf, csv, json;
        controller.AddMeasurementLogReport(entryFor("log-1"), pdf, csv, json, ";", ",");
        QCOMPARE(pdf.genericrequest_size(), 1);
        QCOMPARE(csv.genericrequest_size(), 1);
        QCOMPARE(json.genericrequest_size(), 1);
        QVERIFY(!pdf.has_reportfilename());
        mlog::MeasurementLogExport exported;
        QVERIFY(csv.genericrequest(0).data().UnpackTo(&exported));
        QVERIFY(!csv.genericrequest(0).has_user_uuid());
        QCOMPARE(exported.csv_export().separator(), std::string(";"));
        QCOMPARE(exported.csv_export().decimalpoint(), std::string(","));
        QCOMPARE(exported.sampleid(), std::string("E-1"));
        QCOMPARE(exported.records_size(), 1);
        const QStringList rows = pageRows(controller, entryFor("log-1"));
        QCOMPARE(rows.count("Used channel:|Slot A"), 1);
        const int second = rows.indexOf("Used channel:|Slot B");
        QVERIFY(second > 0);
        QCOMPARE(rows.mid(second, 4), QStringList({"Used channel:|Slot B", "Sensor name:|Conductivity",
                                                   "Serial number:|S-2", "|"}));

        // Sessions that cannot be read, or hold no records, add nothing.
        setSession("2024-07-01T10:00:00", "", {});
        for (const char* uuid : {"log-1", "unknown"}) {
            mpb::ResultsList p, c, j;
            controller.AddMeasurementLogReport(entryFor(uuid), p, c, j, ",", ".");
            QCOMPARE(p.genericrequest_size() + c.genericrequest_size() + j.genericrequest_size(), 0);
        }
    }

    // A run stored as incomplete says, first on its page and in its table's information block,
    // how many of the samples it took it holds; a run stored otherwise says nothing of a cut.
    void aCutRunSaysSoOnItsPageAndInItsTable_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("planned");
        QTest::addColumn<QString>("notice");
        QTest::newRow("complete") << "COMPLETED" << 3 << QString();
        // The two samples it lacks came after the last one it holds.
        QTest::newRow("cut") << "INCOMPLETE" << 5
                             << "This log was cut: it holds 3 of 5 samples. Samples missing: 2 at 90–120 s.";
        // Stored before the session kept the count: 90 minutes at 30 s.
        QTest::newRow("cut, no count") << "INCOMPLETE" << 0 << "This log was cut: it holds 3 of 180 samples.";
        // Listed while its close has not reached the backend.
        QTest::newRow("not closed") << "RUNNING" << 0 << "This log was not closed: it holds 3 samples.";
    }
    void aCutRunSaysSoOnItsPageAndInItsTable() {
        QFETCH(QString, status);
        QFETCH(int, planned);
        QFETCH(QString, notice);
        PdfExportController controller(nullptr, nullptr);
        setMethod(std::nullopt);
        setSession("2024-07-01T10:00:00", "2024-07-01T10:02:00",
                   {record("2024-07-01T10:00:30", 7.0), record("2024-07-01T10:01:00", 7.1),
                    record("2024-07-01T10:01:30", 7.2)});
        {
            std::lock_guard<std::mutex> lock(logs.mutex);
            logs.session.set_status(status.toStdString());
            logs.session.mutable_data()->set_plannedsamples(planned);
        }
        const QStringList rows = pageRows(controller, entryFor("log-1"));
        const QStringList top = notice.isEmpty() ? QStringList{"# Method data"} : QStringList{"# " + notice, "|", "# Method data"};
        QCOMPARE(rows.mid(0, top.size()), top);
        QCOMPARE(rows.filter(notice.isEmpty() ? QString("cut") : notice).size(), notice.isEmpty() ? 0 : 1);
        QVERIFY(rows.contains("Measurement points:|3"));

        mpb::ResultsList pdf, csv, json;
        controller.AddMeasurementLogReport(entryFor("log-1"), pdf, csv, json, ";", ",");
        mlog::MeasurementLogExport table, data;
        QVERIFY(csv.genericrequest(0).data().UnpackTo(&table));
        QVERIFY(json.genericrequest(0).data().UnpackTo(&data));
        QCOMPARE(QString::fromStdString(table.report_texts().cut_notice()), notice);
        QCOMPARE(table.has_report_texts(), !notice.isEmpty());
        QVERIFY(!data.has_report_texts());
        QCOMPARE(data.session().status(), status.toStdString());
    }

    // The data logger's run names its method in the CSV's information block as the screens name
    // it, in German on a German device; the JSON keeps the stored name.
    void theDataLoggerIsNamedInTheInterfacesLanguageInTheCsv() {
        PdfExportController controller(nullptr, nullptr);
        setMethod(std::nullopt);
        setSession("2024-07-01T10:00:00", "2024-07-01T10:01:00",
                   {record("2024-07-01T10:00:30", 7.0), record("2024-07-01T10:01:00", 7.1)});
        mpb::MeasurementResults entry = entryFor("log-1");
        entry.set_methodname("Data Logger");
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(KORVANE_GERMAN_CATALOGUE)));
        QCoreApplication::installTranslator(&german);
        mpb::ResultsList pdf, csv, json;
        controller.AddMeasurementLogReport(entry, pdf, csv, json, ";", ",");
        QCoreApplication::removeTranslator(&german);
        mlog::MeasurementLogExport table, data;
        QVERIFY(csv.genericrequest(0).data().UnpackTo(&table));
        QVERIFY(json.genericrequest(0).data().UnpackTo(&data));
        QCOMPARE(QString::fromStdString(table.methodname()), QString("Datenlogger"));
        QCOMPARE(data.methodname(), std::string("Data Logger"));

        csv.Clear();
        json.Clear();
        pdf.Clear();
        controller.AddMeasurementLogReport(entry, pdf, csv, json, ";", ",");
        QVERIFY(csv.genericrequest(0).data().UnpackTo(&table));
        QCOMPARE(table.methodname(), std::string("Data Logger"));
    }

    // The measured value's quantity is named in the report's language, its unit as stored.
    void theMeasuredValueIsNamedInTheReportsLanguage_data() {
        QTest::addColumn<bool>("german");
        QTest::addColumn<QString>("row");
        QTest::newRow("English") << false << "Measurement value 1:|Conductivity (ϰ) [µS/cm]";
        QTest::newRow("German") << true << "Messwert 1:|Leitfähigkeit (ϰ) [µS/cm]";
    }
    void theMeasuredValueIsNamedInTheReportsLanguage() {
        QFETCH(bool, german);
        QFETCH(QString, row);
        PdfExportController controller(nullptr, nullptr);
        setMethod(std::nullopt);
        setSession("2024-07-01T10:00:00", "2024-07-01T10:01:00", {record("2024-07-01T10:00:30", 1413.0)});
        {
            std::lock_guard<std::mutex> lock(logs.mutex);
            auto* sensor = logs.session.mutable_data()->mutable_sensors(0);
            sensor->set_parametertype("Conductivity");
            sensor->set_unit("µS/cm");
            sensor->set_sensortype("Conductivity");
        }
        QTranslator catalogue;
        if (german) {
            QVERIFY(catalogue.load(QStringLiteral(KORVANE_GERMAN_CATALOGUE)));
            QCoreApplication::installTranslator(&catalogue);
        }
        const QStringList rows = pageRows(controller, entryFor("log-1"));
        QCoreApplication::removeTranslator(&catalogue);
        QVERIFY2(rows.contains(row), qPrintable(rows.join('\n')));
    }

    void endTimeInTheConfiguredZone() {
        // The process runs in Asia/Kolkata, the zone setting is Asia/Kolkata: 18:10:05 UTC is 23:40:05 there,
        // written with its "Z" as the logger writes it, or without one as an earlier release kept UTC.
        auto settings = std::make_shared<settingsfakes::SettingsClient>();
        auto clock = std::make_shared<settingsfakes::DateTimeClient>();
        clock->settings = settings.get();
        settings->dateTime.set_timezone("Asia/Kolkata");
        settings->dateTime.set_daylightsavingtime(false);
        settings->dateTime.set_timeformat("24");
        settings->dateTime.set_dateformat("0");
        DateTimeController dateTime(nullptr, nullptr, nullptr, settings, clock);
        PdfExportController controller(&dateTime, nullptr);
        setMethod(std::nullopt);
        for (const auto& [start, end] : {std::pair{"2024-07-01T04:30:00Z", "2024-07-01T18:10:05Z"},
                                         std::pair{"2024-07-01T04:30:00", "2024-07-01T18:10:05"}}) {
            setSession(start, end, {record("2024-07-01T10:00:30+05:30", 7.0)});
            const QStringList rows = pageRows(controller, entryFor("log-1"));
            QVERIFY2(rows.contains("End time:|23:40:05"), qPrintable(QString::fromLatin1(end) + '\n' + rows.join('\n')));
            QVERIFY2(rows.contains("Measurement duration:|13:40:05"), qPrintable(rows.join('\n')));
            QVERIFY2(rows.contains("End date:|01.07.2024"), qPrintable(rows.join('\n')));
        }
    }

    void auditTrailAndBuilder() {
        PdfExportController controller(nullptr, nullptr);
        proto::korvane::ds::audittrail::AuditTrailListResponse trail;
        trail.add_audittrail();
        mpb::ResultsList pdf;
        pdf.set_reportfilename("Other");
        pdf.add_genericrequest();
        controller.addAuditTrailReport(trail, pdf);
        QCOMPARE(pdf.genericrequest_size(), 2);
        QCOMPARE(pdf.reportfilename(), std::string("AuditTrail-export_"));
        proto::korvane::ds::audittrail::AuditTrailListResponse back;
        QVERIFY(pdf.genericrequest(1).data().UnpackTo(&back));
        QCOMPARE(back.audittrail_size(), 1);

        // The builder hands each log entry to its provider and merges the parts; others are its own.
        korvane::sensor::MeasurementPdfReport report(nullptr, nullptr);
        QCOMPARE(QByteArray(report.metaObject()->className()), QByteArray("korvane::sensor::MeasurementPdfReport"));
        mpb::ResultsList history;
        history.add_genericrequest()->mutable_data()->PackFrom(entryFor("log-7"));
        history.add_genericrequest()->mutable_data()->PackFrom(entryFor(""));
        mpb::ResultsList p, c, j;
        // No provider: the session is skipped, the other entry gets its own report.
        report.printHistoricalMeasurementReport(history, p, c, j, ";", ",");
        QCOMPARE(p.genericrequest_size(), 1);
        p.Clear();
        c.Clear();
        QStringList seen;
        report.setLogSessionReport([&](const mpb::MeasurementResults& entry, mpb::ResultsList& pdfPart,
                                       mpb::ResultsList& csvPart, mpb::ResultsList&, const QString& separator,
                                       const QString& decimal) {
            seen << QString::fromStdString(entry.measurementlogsessionuuid()) + separator + decimal;
            pdfPart.add_genericrequest();
            csvPart.add_genericrequest();
        });
        report.printHistoricalMeasurementReport(history, p, c, j, ";", ",");
        QCOMPARE(seen, QStringList({"log-7;,"}));
        QCOMPARE(p.genericrequest_size(), 2);
        QCOMPARE(c.genericrequest_size(), 2);
        QCOMPARE(j.genericrequest_size(), 0);
    }

    void historyChosenByItsFilterIsExportedAsTheFilter() {
        struct ChosenByFilter : korvane::sensor::IMeasurementResultSelection {
            std::optional<korvane::sensor::SelectedMeasurement> measurementAt(int) const override { return {}; }
            mpb::ResultsList selectedResults() const override {
                mpb::ResultsList chosen;
                chosen.mutable_stored_results()->set_searchtext("river");
                return chosen;
            }
        } selection;
        korvane::sensor::MeasurementExportDependencies deps;
        deps.report = std::make_shared<OneEntryReport>();
        deps.resultSelection = &selection;
        deps.currentUserName = [] { return QString("Ada"); };
        korvane::sensor::MeasurementExportController controller(std::move(deps));
        QSignalSpy finished(&controller, &korvane::sensor::MeasurementExportController::exportFinished);
        controller.exportToLocations({"/media/usb"},
                                     korvane::sensor::MeasurementExportController::ReportType::Historical_Measurement_Type);
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.last().at(0).toMap(), (QVariantMap{{"status", true}}));
        // Every request names the filter; the backend reads the results itself. The PDF prints
        // them as a table whose texts are the screen's. The three are sent side by side.
        QStringList calls = exports.take();
        calls.sort();
        QCOMPARE(calls, QStringList({"CSV /media/usb  stored:river", "JSON /media/usb  stored:river",
                                     "PDF /media/usb Ada stored:river"}));
        QCOMPARE(exports.tables.size(), 1u);
        const auto& table = exports.tables.front();
        QCOMPARE(QString::fromStdString(table.title()), QString("Measurement results"));
        QCOMPARE(table.column_titles_size(), 7);
        QCOMPARE(table.column_titles(0), std::string("Time (UTC)"));
        QCOMPARE(table.column_titles(6), std::string("Temperature"));
        QCOMPARE(table.footer_software_version(), std::string("Software version"));

        // A refused PDF is the target's failure, though the CSV and JSON went out beside it;
        // a refused CSV fails the target after a PDF that was written.
        for (const QString& refused : {QString("PDF /media/usb"), QString("CSV /media/usb")}) {
            exports.refused = QStringList{refused};
            controller.exportToLocations({"/media/usb"},
                                         korvane::sensor::MeasurementExportController::ReportType::Historical_Measurement_Type);
            QVERIFY(finished.wait(30000));
            const QVariantMap failed = finished.last().at(0).toMap();
            QCOMPARE(failed.value("status").toBool(), false);
            QCOMPARE(failed.value("mountPath").toString(), QString("/media/usb"));
            QCOMPARE(exports.take().size(), 3);
        }
        exports.refused.clear();
    }

    void measurementExport() {
        using Type = korvane::sensor::MeasurementExportController::ReportType;
        auto report = std::make_shared<OneEntryReport>();
        QList<int> delegated;
        korvane::sensor::MeasurementExportDependencies deps;
        deps.report = report;
        deps.currentUserName = [] { return QString("Ada"); };
        deps.connectionName = [](const QString& path) { return path == "/mnt/share" ? QString("office") : QString(); };
        deps.exportOtherReport = [&](int type) {
            delegated << type;
            return [](const QStringList& paths) { return QVariantMap{{"delegated", paths.join(',')}}; };
        };
        deps.calibrationReport = [](int type, proto::korvane::ds::calibration::CalibrationResult*, QString* comment) {
            *comment = "cal";
            return type != 7;
        };
        korvane::sensor::MeasurementExportController controller(std::move(deps));
        QSignalSpy finished(&controller, &korvane::sensor::MeasurementExportController::exportFinished);
        const auto run = [&](const QStringList& paths, Type type) {
            const int before = finished.count();
            controller.exportToLocations(paths, type);
            if (!finished.wait(30000) && finished.count() == before) return QVariantMap{{"timeout", true}};
            return finished.last().at(0).toMap();
        };

        // Two targets, each written as PDF, CSV and JSON, without CSV settings: "," and ".".
        QCOMPARE(run({"/media/usb", "/mnt/share"}, Type::Measurement_Type), (QVariantMap{{"status", true}}));
        QCOMPARE(exports.take(), QStringList({"PDF /media/usb Ada", "CSV /media/usb ", "JSON /media/usb ",
                                              "PDF /mnt/share Ada", "CSV /mnt/share ", "JSON /mnt/share "}));
        QCOMPARE(report->separators.last(), QString(",."));

        // A refused PDF stops there with the target's error.
        exports.refused = QStringList{"PDF /mnt/share"};
        QVariantMap failed = run({"/mnt/share", "/media/usb"}, Type::Measurement_Type);
        QCOMPARE(failed, (QVariantMap{{"status", false}, {"mountPath", "/mnt/share"}, {"connName", "office"},
                                      {"errorMsg", "Error at Target office"}}));
        QCOMPARE(exports.take(), QStringList({"PDF /mnt/share Ada"}));
        // Next: the faulty one excluded (twice, one entry), the rest written; case differs, two entries.
        controller.excludeMountPath("/mnt/share");
        controller.excludeMountPath("/mnt/share");
        controller.excludeMountPath("/MNT/share");
        QCOMPARE(controller.excludedMountPaths().size(), 2);
        QCOMPARE(run({"/mnt/share", "/media/usb"}, Type::Measurement_Type), (QVariantMap{{"status", true}}));
        QCOMPARE(exports.take().first(), QString("PDF /media/usb Ada"));
        // Every target excluded: an empty map.
        QCOMPARE(run({"/mnt/share"}, Type::Measurement_Type), QVariantMap());
        controller.clearExcludedMountPaths();

        // With PDF entries a failed CSV still fails the target: its CSV file would be missing.
        exports.refused = QStringList{"CSV /media/usb"};
        failed = run({"/media/usb"}, Type::Measurement_Type);
        QCOMPARE(failed.value("status").toBool(), false);
        QCOMPARE(failed.value("mountPath").toString(), QString("/media/usb"));
        QCOMPARE(failed.value("errorMsg").toString(), QString("Error at Target "));
        exports.take();
        // A full drive: the backend's reason is carried into the text, for a PDF and for a list.
        exports.reason = "No space left on device";
        for (const QString kind : {"PDF", "CSV"}) {
            exports.refused = QStringList{kind + " /mnt/share"};
            failed = run({"/mnt/share"}, Type::Measurement_Type);
            QCOMPARE(failed.value("reason").toString(), QString("No space left on device"));
            QCOMPARE(failed.value("errorMsg").toString(), QString("Error at Target office(No space left on device)"));
        }
        // A location that is not there (a stick pulled after the page listed it) is not found; one
        // that is there but cannot be written (a write-protected stick) says so.
        exports.code = proto::korvane::ds::common::kNoFileLocaionAccess;
        for (const auto& [backendReason, reason] :
             {std::pair<std::string, QString>{korvane::utils::STORAGE_LOCATION_MISSING, "Not found"},
              {korvane::utils::STORAGE_LOCATION_UNAVAILABLE, "Not found"},
              {korvane::utils::STORAGE_LOCATION_NOT_WRITABLE, "Cannot be written"}}) {
            exports.reason = backendReason;
            for (const QString kind : {"PDF", "CSV"}) {
                exports.refused = QStringList{kind + " /mnt/share"};
                failed = run({"/mnt/share"}, Type::Measurement_Type);
                QCOMPARE(failed.value("reason").toString(), reason);
                QCOMPARE(failed.value("errorMsg").toString(), "Error at Target office(" + reason + ")");
            }
        }
        exports.code = 0;
        exports.reason.clear();
        exports.take();
        exports.refused.clear();
        exports.down = QStringList{"JSON /media/usb"};
        QCOMPARE(run({"/media/usb"}, Type::Measurement_Type).value("status").toBool(), false);
        exports.down = QStringList{"PDF /media/usb"};
        QCOMPARE(run({"/media/usb"}, Type::Measurement_Type),
                 (QVariantMap{{"status", false}, {"errorMsg", "ExportReportPDF grpc response failed !"}}));
        exports.down.clear();
        exports.take();

        // An empty path, and no paths at all.
        const QVariantMap noPath = run({""}, Type::Measurement_Type);
        QCOMPARE(noPath.value("mountPath").toString(), QString());
        QCOMPARE(noPath.value("reason").toString(), QString("Not found"));
        QCOMPARE(run({}, Type::Measurement_Type), QVariantMap());

        // Calibration reports through their provider; none for turbidity here.
        QCOMPARE(run({"/media/usb"}, Type::PH_Calibration_Type), (QVariantMap{{"status", true}}));
        QCOMPARE(report->separators.last(), QString("2 , cal"));
        QCOMPARE(run({"/media/usb"}, Type::TURB_Calibration_Type), (QVariantMap{{"status", false}}));
        exports.take();

        // A history whose calibration record could not be read fails the target: an entry is missing.
        QCOMPARE(run({"/media/usb"}, Type::Historical_Measurement_Type), (QVariantMap{{"status", true}}));
        report->historyComplete = false;
        QCOMPARE(run({"/mnt/share"}, Type::Historical_Measurement_Type),
                 (QVariantMap{{"status", false}, {"mountPath", "/mnt/share"}, {"connName", "office"},
                              {"errorMsg", "Error at Target office"}}));
        report->historyComplete = true;
        exports.take();

        // Audit trail and log exports are the general export's.
        QCOMPARE(run({"/a", "/b"}, Type::Audit_Trail_Export_Type), (QVariantMap{{"delegated", "/a,/b"}}));
        QCOMPARE(run({"/a"}, Type::Measurement_Log_Auto_Type), (QVariantMap{{"delegated", "/a"}}));
        QCOMPARE(delegated, QList<int>({5, 6}));
        QVERIFY(exports.take().isEmpty());

        // A cancelled export emits nothing.
        const int before = finished.count();
        exports.refused = QStringList{"PDF /media/usb"};
        controller.exportToLocations({"/media/usb"}, Type::Measurement_Type);
        controller.cancelExport();
        QStringList sent;
        QTRY_VERIFY_WITH_TIMEOUT(!(sent << exports.take()).isEmpty(), 30000);
        QCOMPARE(sent, QStringList({"PDF /media/usb Ada"}));
        QTest::qWait(200);  // a cancelled export must not report
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), before);
        exports.refused.clear();
    }

    void historyAdapterFollowsTheSelection() {
        TemperatureController temperature(nullptr, [] { return TemperatureController::kCelsius; });
        Selected selected;
        selected.temperature = &temperature;
        selected.calib.setOffset(1.5);
        selected.calib.setHmkCalibration(true);
        SensorHistoryCalibrationInfoAdapter adapter(&selected);
        QCOMPARE(adapter.sensorName(), QString("first"));
        QCOMPARE(adapter.comment(), QString("c1"));
        QCOMPARE(adapter.offset(), 1.5);
        QVERIFY(adapter.hmkCalibration());
        QCOMPARE(adapter.calibPointsModel(), selected.calib.calibPointsModel());
        QCOMPARE(adapter.temperatureUnit(), temperature.temperatureUnit());
        QCOMPARE(adapter.capNumber(), QString("CAP-1"));
        QCOMPARE(adapter.temperatureCompensation(), QString("linear"));
        QCOMPARE(adapter.cellConstant(), 0.475);
        QCOMPARE(adapter.calibrationPointCount(), 3);

        // Another entry selected: the same adapter reads the new values.
        selected.name = "second";
        selected.comment = "c2";
        selected.quality_ = 4;
        selected.calib = PhCalibResult(std::make_shared<CalibrationResultPoints>());
        selected.calib.setOffset(-2.0);
        QCOMPARE(adapter.sensorName(), QString("second"));
        QCOMPARE(adapter.comment(), QString("c2"));
        QCOMPARE(adapter.quality(), 4);
        QCOMPARE(adapter.offset(), -2.0);
        QVERIFY(!adapter.hmkCalibration());
        QCOMPARE(adapter.calibPointsModel(), selected.calib.calibPointsModel());
        selected.temperature = nullptr;
        QCOMPARE(adapter.temperatureUnit(), QString());
    }
};

QTEST_MAIN(ReportsTest)
#include "ReportsTest.moc"
