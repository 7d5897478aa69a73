// Stored results back from the real korvane-ledgerd as reports: a measurement with pH and
// conductivity results and pH, conductivity and turbidity calibration records, stored through
// the backend's services, are built as the historical report and written by the backend's
// export into a storage root; pdftotext reads the PDF back, pdftoppm draws its first page. Log
// runs stored through the log service, cut and complete, are reported the same way.
#include "BackendProcess.h"
#include "ReportFiles.h"
#include "clients/ApplicationSettingsServiceClient.h"
#include "clients/PhCalibrationServiceClient.h"
#include "constants/ExportNames.h"
#include "frontend/clients/CondCalibrationServiceClient.h"
#include "frontend/clients/MeasurementLogServiceClient.h"
#include "frontend/clients/TurbCalibrationServiceClient.h"
#include "frontend/clients/VexMeasurementResultsServiceClient.h"
#include "frontend/measurement/MeasurementPdfReport.h"
#include "frontend/measurement/PdfExportController.h"
#include "frontend/results/ExportController.h"
#include "korvane_datastructures_condcalibration.pb.h"
#include "korvane_datastructures_measurement_vex.pb.h"
#include "korvane_datastructures_phcalibration.pb.h"
#include "korvane_datastructures_turbcalibration.pb.h"
#include "utils/DateTimeUtils.h"

#include <google/protobuf/util/json_util.h>

#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>
#include <QTranslator>
#include <QtTest>

namespace mpb = proto::korvane::ds::measurement;
namespace cal = proto::korvane::ds::calibration;
namespace mlog = proto::korvane::ds::measurementlog;
using korvane::frontend::test::filesIn;
using korvane::frontend::test::programOutput;

namespace {

// Calibration payloads travel as JSON text inside string fields of other messages, so they are
// turned into text here first. Tests that declare a results list called json hide this function
// from that line on; they must call it earlier or write ::json.
std::string json(const google::protobuf::Message& message) {
    std::string text;
    google::protobuf::util::MessageToJsonString(message, &text);
    return text;
}

}  // namespace

// One backend process and one storage folder serve every test function, so records stored by one
// test are still there for the next. The tests therefore find their calibration records by the
// identifiers the backend returned, and all but the first export into folders of their own,
// because they count the files found there.
class ReportBackendTest : public QObject {
    Q_OBJECT

    static std::string sensorId() { return korvane::constants::DEFAULT_SENSOR_ID; }

    // Declared first and so destroyed last: the backend object is gone before the directory is
    // removed.
    QTemporaryDir storage;
    std::unique_ptr<korvane::testsupport::BackendProcess> backend;
    // Must live for as long as it is installed, since the application keeps a pointer to it and
    // does not own it.
    QTranslator english;
    // The address of the running backend, with the port after the last colon; every service client
    // in this class is built with it.
    std::string target;

    // The history entry of a stored calibration record: only its identifier.
    template <class Message>
    static void addEntry(mpb::ResultsList& history, const std::string& uuid) {
        // PackFrom stores the type name with the bytes, so the receiver can tell what the entry
        // is. As the identifier is the one field set, whatever else a report prints about the
        // calibration has to come from the stored record.
        Message entry;
        entry.mutable_header()->set_itemuuid(uuid);
        history.add_genericrequest()->mutable_data()->PackFrom(entry);
    }

    // The stored measurement as the results history holds it: the whole record.
    mpb::MeasurementResults storeMeasurement() {
        // The record returned is the backend's answer and not the message built here, since the
        // answer carries the item identifier. The result of the call is not looked at, so callers
        // have to check that header().itemuuid() is not empty before they use the record.
        mpb::AddMeasurementResults add;
        auto* stored = add.mutable_measurementresults();
        stored->set_sample_id("Sample-7");
        stored->set_comment("River inlet");
        stored->set_username("Ada");
        stored->set_methodname("Free measurement");
        auto* ph = stored->add_result();
        ph->set_sensortype("pH");
        // Measured values are text with a decimal point. The historical test finds this one as
        // 7,02 in its CSV file, so the decimal mark is put in when the report is made.
        ph->set_measuredvalue("7.02");
        ph->set_measuredunit("pH");
        ph->set_measuredtemperature("24.96");
        ph->set_sensorname("pH probe");
        ph->set_serialnumber("PH-100");
        ph->set_autoreadendtime("2024-06-01T09:00:00");
        ph->set_autoreadenddatetime("2024-06-01T09:00:00");
        // This calibration is embedded in the pH result itself, apart from the calibration records
        // that the historical test stores through their own services. The conductivity result
        // below has none, so one measurement covers both cases.
        proto::korvane::ds::phcal::PhCalibrationResultInfo phCalibration;
        phCalibration.mutable_payload()->set_dslope(-58.2);
        phCalibration.mutable_payload()->set_nquality(4);
        ph->mutable_calibrationresult()->set_jsoncalibresult(json(phCalibration));
        auto* cond = stored->add_result();
        cond->set_sensortype("Conductivity");
        cond->set_measuredvalue("1413");
        cond->set_measuredunit("µS/cm");
        cond->set_sensorname("Cond probe");
        cond->set_measuredtemperature("25.0");
        cond->set_autoreadendtime("2024-06-01T09:05:00");
        cond->set_autoreadenddatetime("2024-06-01T09:05:00");
        mpb::MeasurementResultsResponse response;
        VexMeasurementResultsServiceClient(target).AddNewMeasurementResult(add, &response);
        return response.measurementresults();
    }

    // A log run stored as the logger stores one: a session of three pH records at 2, 4 and 6 s of
    // a 10 s run, closed with the status and the count of samples taken given, and its history
    // entry; the clock set by clockStep seconds after the first sample.
    mpb::MeasurementResults storeLogRun(const std::string& sample, const std::string& status, int planned,
                                        int clockStep = 0) {
        // The steps depend on each other: the session is created first, its identifier is needed
        // to append records and to close it, and the history entry points to it last. If a session
        // call fails, an empty record is returned, which the caller recognises by its empty
        // measurementlogsessionuuid.
        MeasurementLogServiceClient logs(target);
        mlog::MeasurementLogSession session;
        session.set_status("RUNNING");
        auto* data = session.mutable_data();
        // UTC stamps, as the logger writes them; the backend stamps the records as it takes them.
        const QDateTime started = QDateTime::currentDateTime().addSecs(-6);
        // ISODate writes whole seconds, and a UTC time ends in Z. The start lies 6 s back, so with
        // no clock step the last record, 6 s into the run, is stamped at about the present moment.
        const auto stamp = [](const QDateTime& at) { return at.toUTC().toString(Qt::ISODate).toStdString(); };
        data->set_startedatts(stamp(started));
        // An interval of 2 s over 10 s makes five samples, the number planned in the rows for a
        // cut log; the loop below stores three of them.
        data->set_measureintervalseconds(2);
        data->set_totaltimeminutes(10.0 / 60.0);
        auto* sensor = data->add_sensors();
        // Channel and value number together name the measured quantity. Each record below uses the
        // same pair for its value, so a change here has to be made there too.
        sensor->set_channel("CHANNEL_1_VEX");
        sensor->set_measuredvaluenumber(1);
        sensor->set_parametertype("pH");
        sensor->set_unit("pH");
        sensor->set_sensortype("pH");
        sensor->set_serialnumber("PH-100");
        proto::korvane::ds::common::UniqueIDResponse created;
        if (!logs.CreateLogSession(session, &created) || !created.status().successfull()) return {};
        // Counts from 1, as the first sample is taken one interval after the start: 1, 2 and 3
        // give 2000, 4000 and 6000 ms.
        int taken = 0;
        for (double value : {7.01, 7.02, 7.03}) {
            ++taken;
            mlog::AppendLogRecordRequest record;
            record.set_sessionuuid(created.uuid());
            record.mutable_data()->set_elapsedms(2000 * taken);
            // The clock step reaches the stamps from the second sample on, while elapsedms above
            // stays free of it. With a step of -3600 the stamps are start + 2 s, start - 3596 s
            // and start - 3594 s, yet the elapsed times remain 2, 4 and 6 s. This puts the step
            // between 2 and 4 s, as the expected notice says.
            record.mutable_data()->set_takenatts(stamp(started.addSecs(2 * taken + (taken > 1 ? clockStep : 0))));
            auto* entry = record.mutable_data()->add_values();
            entry->set_channel("CHANNEL_1_VEX");
            entry->set_measuredvaluenumber(1);
            entry->set_value(value);
            entry->set_temperature(25.0);
            proto::korvane::ds::status::RequestStatus appended;
            if (!logs.AppendLogRecord(record, &appended) || !appended.successfull()) return {};
        }
        // The closing request repeats the start, interval, total time and sensors of the session
        // and adds the figures known at the end, so the data sent is complete in itself.
        mlog::UpdateLogSessionDataRequest close;
        close.set_sessionuuid(created.uuid());
        *close.mutable_data() = *data;
        // The finish stamp carries the clock step as well: with -3600 it lies before the start.
        // The run's length must therefore be read from durationms, which stays at 10 s.
        close.mutable_data()->set_finishedatts(stamp(started.addSecs(10 + clockStep)));
        close.mutable_data()->set_durationms(10000);
        // The count the three stored records are measured against: with 5 planned, the notice
        // reads 3 of 5 samples and 2 missing.
        close.mutable_data()->set_plannedsamples(planned);
        close.set_status(status);
        proto::korvane::ds::status::RequestStatus closed;
        if (!logs.UpdateLogSessionData(close, &closed) || !closed.successfull()) return {};
        mpb::AddMeasurementResults add;
        auto* stored = add.mutable_measurementresults();
        stored->set_methodname("Data Logger");
        stored->set_sample_id(sample);
        // This link makes the entry a log run: the entry holds no records, just the identifier of
        // the session that does.
        stored->set_measurementlogsessionuuid(created.uuid());
        auto* ph = stored->add_result();
        ph->set_sensortype("pH");
        ph->set_sensorname("pH probe");
        ph->set_serialnumber("PH-100");
        // The last of the logged values, as text.
        ph->set_measuredvalue("7.030");
        mpb::MeasurementResultsResponse response;
        VexMeasurementResultsServiceClient(target).AddNewMeasurementResult(add, &response);
        return response.measurementresults();
    }

private slots:
    // Qt Test calls this before the test functions and runs none of them if a check here fails.
    // The storage root is put in the environment before the backend is started, so that the child
    // process can inherit it.
    void initTestCase() {
        QVERIFY(storage.isValid());
        qputenv("KORVANE_STORAGE_ROOT", storage.path().toUtf8());
        backend = std::make_unique<korvane::testsupport::BackendProcess>(KORVANE_LEDGERD_PATH, "ui_reports");
        QVERIFY2(backend->start(), backend->output().c_str());
        target = backend->target();
        // Can be set only now, since the port is known once the backend has started. Everything
        // after the last colon is taken, so localhost:50051 gives 50051 and so does [::1]:50051.
        // It is meant for code in this process that is not handed the target, unlike the clients
        // built in the tests.
        qputenv("KORVANE_LEDGERD_GRPC_PORT", QByteArray::fromStdString(target.substr(target.rfind(':') + 1)));
        // The tests compare printed texts, so the English catalogue has to be in place before a
        // report is built.
        QVERIFY(english.load(QStringLiteral(KORVANE_ENGLISH_CATALOGUE)));
        QCoreApplication::installTranslator(&english);
    }
    void cleanupTestCase() {
        // The backend is stopped while its storage folder still exists; the folder goes later,
        // with the test object.
        backend.reset();
        qunsetenv("KORVANE_LEDGERD_GRPC_PORT");
        qunsetenv("KORVANE_STORAGE_ROOT");
    }

    void historicalReportOfStoredRecords() {
        // Four records are stored, put into one history list, turned into report lists and
        // exported. The measurement goes into the history whole, the three calibrations by
        // identifier, so texts such as the pH note prove that the records were read back from the
        // backend.
        const mpb::MeasurementResults measurement = storeMeasurement();
        QVERIFY(!measurement.header().itemuuid().empty());

        proto::korvane::ds::phcal::PhCalibrationResultInfo ph;
        // The PDF is expected to show this slope also as a share of the theoretical one, 59.16
        // mV/pH at 25 °C: 58.2 / 59.16 = 0.984, hence 98.4 %.
        ph.mutable_payload()->set_dslope(-58.2);
        ph.mutable_payload()->set_doffset(-5.0);
        ph.mutable_payload()->set_nquality(4);
        ph.mutable_payload()->set_comment("pH note");
        auto* point = ph.mutable_payload()->add_measurements();
        point->set_drefphvalue(7.0);
        point->set_drawvalue(-4.96);
        point->set_dtemperature(25.0);
        proto::korvane::ds::phcal::AddPhCalibrationResult addPh;
        addPh.set_sensor_uniqueid(sensorId());
        addPh.set_resultjsonstd(json(ph));
        addPh.set_username("Ada");
        addPh.set_phsettingversionuuid(korvane::constants::DEFAULT_CALIBRATION_SETTING_VERSION_ID);
        proto::korvane::ds::phcal::PhCalibrationResultResponse phStored;
        // Two things are checked for each stored calibration: that the call came through, and that
        // the backend reports success in its answer. The second can fail when the first does not.
        QVERIFY(korvane::clients::PhCalibrationServiceClient(target).AddNewPhCalibrationResult(addPh, &phStored));
        QVERIFY2(phStored.status().successfull(), phStored.DebugString().c_str());

        proto::korvane::ds::condcal::CondCalibrationResultInfo cond;
        cond.mutable_payload()->set_calibstandard(1413);
        cond.mutable_payload()->set_calibstandardunit("µS/cm");
        cond.mutable_payload()->set_cellconstant(0.4751);
        cond.mutable_payload()->set_bvalid(true);
        cond.mutable_payload()->set_temperaturecompensation("Linear");
        proto::korvane::ds::condcal::AddCondCalibrationResult addCond;
        addCond.set_sensor_uniqueid(sensorId());
        addCond.set_resultjsonstd(json(cond));
        addCond.set_username("Ada");
        proto::korvane::ds::condcal::CondCalibrationResultResponse condStored;
        QVERIFY(CondCalibrationServiceClient(target).AddNewCondCalibrationResult(addCond, &condStored));
        QVERIFY(condStored.status().successfull());

        // The standards are given in NTU, but the report is expected to name them in FNU: 20 FNU
        // and 4000 FNU.
        proto::korvane::ds::measurement::vex::TurbidityCalibrationResultInfo turb;
        for (double standard : {20.0, 4000.0}) turb.mutable_payload()->add_cal_points()->set_standard_in_ntu(standard);
        turb.mutable_payload()->set_quality(2);
        proto::korvane::ds::turbcal::AddTurbCalibrationResult addTurb;
        addTurb.set_sensor_uniqueid(sensorId());
        addTurb.set_resultjsonstd(json(turb));
        addTurb.set_username("Ada");
        proto::korvane::ds::turbcal::TurbCalibrationResultResponse turbStored;
        QVERIFY(TurbCalibrationServiceClient(target).AddNewTurbCalibrationResult(addTurb, &turbStored));
        QVERIFY(turbStored.status().successfull());

        // All three calibrations go in as the same message type, so an entry does not say whether
        // it is for pH, conductivity or turbidity; that has to come from the stored record.
        mpb::ResultsList history;
        history.add_genericrequest()->mutable_data()->PackFrom(measurement);
        addEntry<cal::CalibrationResult>(history, phStored.calibrationresult().header().itemuuid());
        addEntry<cal::CalibrationResult>(history, condStored.calibrationresult().header().itemuuid());
        addEntry<cal::CalibrationResult>(history, turbStored.calibrationresult().header().itemuuid());
        korvane::sensor::MeasurementPdfReport report(nullptr, nullptr);
        // From here on json is a list and hides the function of that name, so the payloads had to
        // be converted above.
        mpb::ResultsList pdf, csv, json;
        // The semicolon separates the CSV cells and the comma is the decimal mark; the CSV checks
        // below rely on both.
        QVERIFY(report.printHistoricalMeasurementReport(history, pdf, csv, json, ";", ","));
        // One request comes out for each of the four history entries.
        QCOMPARE(pdf.genericrequest_size(), 4);
        QCOMPARE(csv.genericrequest_size(), 4);

        VexMeasurementResultsServiceClient exports(target);
        const std::string folder = storage.path().toStdString();
        for (auto* list : {&pdf, &csv}) {
            // The destination folder is part of the list that is sent, so it has to be set before
            // the export call.
            list->mutable_resultsavepath()->set_path(folder);
            proto::korvane::ds::status::RequestStatus status;
            QVERIFY(list == &pdf ? exports.ExportReportPDF(*list, &status) : exports.ExportReportCSV(*list, &status));
            // Helps to find the cause of a failed export: half a second is given for the backend's
            // output to arrive, then its last 6000 characters are printed. Of a log of 10000
            // characters the part from 4000 on is shown; a shorter one is shown whole. The check
            // below then ends the test.
            if (!status.successfull()) {
                QTest::qWait(500);
                const std::string log = backend->output();
                std::fprintf(stderr, "%s\n", log.substr(log.size() > 6000 ? log.size() - 6000 : 0).c_str());
            }
            QVERIFY2(status.successfull(), list == &pdf ? "PDF" : "CSV");
        }

        // The four requests end up in a single PDF file. This test exports to the storage root
        // itself, so the count holds only while no earlier test has left a PDF file there.
        const QStringList pdfs = filesIn(storage.path(), "*.pdf");
        QCOMPARE(pdfs.size(), 1);
        QVERIFY2(QFileInfo(pdfs.first()).fileName().startsWith("Total-export_Calibration_"), qPrintable(pdfs.first()));
        // With -layout the text keeps its place on the page, so a label and its value stay on one
        // line; the final dash sends the text to standard output.
        const QString text = programOutput("pdftotext", {"-layout", pdfs.first(), "-"});
        for (const QString expected :
             {"General measurement", "Measurement results", "Sample-7", "River inlet", "Sensor quality:",
              "pH Calibration", "-58.2 mV/pH", "98.4 %", "pH note", "Conductivity Calibration", "1413 µS/cm", "0.475",
              "Lin", "Turbidity Calibration", "20 FNU", "4000 FNU"})
            QVERIFY2(text.contains(expected), qPrintable(expected + " not in:\n" + text));

        // The number of CSV files is left open. Their texts are joined, so an expected value may
        // be in whichever file holds its record.
        const QStringList csvs = filesIn(storage.path(), "*.csv");
        QVERIFY(!csvs.isEmpty());
        for (const QString& file : csvs)
            QVERIFY2(QFileInfo(file).fileName().startsWith("Total-export_Calibration_"), qPrintable(file));
        QString csvText;
        for (const QString& file : csvs) {
            QFile csvFile(file);
            QVERIFY(csvFile.open(QIODevice::ReadOnly));
            csvText += QString::fromUtf8(csvFile.readAll());
        }
        csvText.remove(QChar(0x200B));  // the writer's zero-width space after a decimal mark
        // The user's separator and decimal comma: the measured value and the pH slope.
        for (const QString expected : {";", "7,02", "-58,2"})
            QVERIFY2(csvText.contains(expected), qPrintable(expected + " not in:\n" + csvText.left(3000)));

        // Pictures of the pages are drawn only if this variable names a folder. With -singlefile
        // pdftoppm adds no page number to the name, just .png, and the check below looks for
        // exactly that name.
        const QString artifacts = qEnvironmentVariable("KORVANE_TEST_ARTIFACTS");
        if (!artifacts.isEmpty() && QDir().mkpath(artifacts)) {
            programOutput("pdftoppm", {"-f", "1", "-l", "1", "-r", "60", "-png", "-singlefile", pdfs.first(),
                             artifacts + "/historicalReport"});
            QVERIFY(QFile::exists(artifacts + "/historicalReport.png"));
        }
    }

    // A finished logger run exported by itself to its method's storage location, under the
    // method's file name, in the three formats.
    void automaticExportOfAStoredRun() {
        // The record is the plain measurement with its two results; no log session is attached to
        // it.
        const mpb::MeasurementResults measurement = storeMeasurement();
        QVERIFY(!measurement.header().itemuuid().empty());
        // A folder of its own keeps the file counts below apart from what the other tests export.
        const QString location = storage.filePath("auto");
        QVERIFY(QDir().mkpath(location));
        auto pdfExport = std::make_shared<PdfExportController>(nullptr, nullptr);
        auto report = std::make_shared<korvane::sensor::MeasurementPdfReport>(nullptr, nullptr);
        korvane::frontend::ExportController controller(nullptr, nullptr, nullptr, nullptr, pdfExport, report, {});
        // The spy has to exist before the export starts. The wait below succeeds only for a signal
        // that arrives during it, so the controller must report from the event loop and not within
        // the call.
        QSignalSpy finished(&controller, &korvane::frontend::ExportController::autoExportFinished);
        QVERIFY(controller.autoExportMeasurementLog(measurement, location, "E2E-Auto", true, true, true));
        QVERIFY(finished.wait(60000));
        // The whole map is compared, so a further entry beside the status would fail the test too.
        QCOMPARE(finished.first().first().toMap(), QVariantMap({{"status", true}}));
        const QStringList pdfs = filesIn(location, "*.pdf");
        QCOMPARE(pdfs.size(), 1);
        QVERIFY2(QFileInfo(pdfs.first()).fileName().startsWith("E2E-Auto_"), qPrintable(pdfs.first()));
        const QString text = programOutput("pdftotext", {"-layout", pdfs.first(), "-"});
        for (const QString expected : {"General measurement", "Sample-7", "7.02 pH", "1413 µS/cm"})
            QVERIFY2(text.contains(expected), qPrintable(expected + " not in:\n" + text));
        const QStringList csvs = filesIn(location, "*.csv");
        QCOMPARE(csvs.size(), 1);
        QVERIFY2(QFileInfo(csvs.first()).fileName().startsWith("E2E-Auto_"), qPrintable(csvs.first()));
        // This export separates cells by commas and keeps the decimal point, unlike the historical
        // one above. The commas on both sides of 7.02 make sure that the whole cell holds this
        // value. The zero-width space after the decimal mark has to go first, or the text would
        // not match.
        QFile csvFile(csvs.first());
        QVERIFY(csvFile.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(csvFile.readAll()).remove(QChar(0x200B)).contains(",7.02,"));
        const QString artifacts = qEnvironmentVariable("KORVANE_TEST_ARTIFACTS");
        if (!artifacts.isEmpty() && QDir().mkpath(artifacts))
            programOutput("pdftoppm", {"-f", "1", "-l", "1", "-r", "60", "-png", "-singlefile", pdfs.first(),
                             artifacts + "/automaticExport"});
    }

    // Log runs stored by the backend, reported from the history: a cut one says on its PDF page
    // and in its CSV file's information block how many of its samples it holds, in the language
    // chosen; a complete one says nothing of a cut.
    void storedLogRunsSayWhetherTheyWereCut_data() {
        // The column names and types must agree with the QFETCH lines of the test, which runs once
        // per row. An empty notice means that neither the PDF nor the CSV file may carry one.
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("planned");
        QTest::addColumn<bool>("german");
        QTest::addColumn<int>("clockStep");
        QTest::addColumn<QString>("notice");
        // Three of five samples leave two missing. The last record is at 6 s and the run ended at
        // 10 s, which gives the span in the notice.
        QTest::newRow("cut") << "INCOMPLETE" << 5 << false << 0
                             << "This log was cut: it holds 3 of 5 samples. Samples missing: 2 at 6–10 s.";
        QTest::newRow("cut, German") << "INCOMPLETE" << 5 << true << 0
                                     << "Diese Aufzeichnung wurde unterbrochen: Sie enthält 3 von 5 Messpunkten. "
                                        "Fehlende Messpunkte: 2 bei 6–10 s.";
        // The row name becomes part of the sample name and is printed in the PDF. A row without a
        // notice must therefore not have the word cut in its name, as the test searches the whole
        // text for it.
        QTest::newRow("complete") << "COMPLETED" << 3 << false << 0 << QString();
        // Its times after the start stay those of the run, the step named where it was made.
        QTest::newRow("clock set back") << "COMPLETED" << 3 << false << -3600
                                        << "The date and time were set during this run (at 2–4 s). Its times after "
                                           "the start follow the run's own time.";
    }
    void storedLogRunsSayWhetherTheyWereCut() {
        QFETCH(QString, status);
        QFETCH(int, planned);
        QFETCH(bool, german);
        QFETCH(int, clockStep);
        QFETCH(QString, notice);
        // Turns the row name into one fit for the sample, the folder and the picture: "cut,
        // German" becomes cut-German. The comma with its space is replaced first; otherwise the
        // comma would stay.
        const QString tag = QString(QTest::currentDataTag()).replace(", ", "-").replace(' ', '-');
        const mpb::MeasurementResults entry =
            storeLogRun("Log-" + tag.toStdString(), status.toStdString(), planned, clockStep);
        // Empty if a step of storing the run failed.
        QVERIFY(!entry.measurementlogsessionuuid().empty());

        // Qt asks the translator installed last first, so German takes precedence while the
        // English catalogue stays installed beneath it.
        QTranslator germanCatalogue;
        if (german) {
            QVERIFY(germanCatalogue.load(QStringLiteral(KORVANE_GERMAN_CATALOGUE)));
            QCoreApplication::installTranslator(&germanCatalogue);
        }
        auto pdfExport = std::make_shared<PdfExportController>(nullptr, nullptr);
        korvane::sensor::MeasurementPdfReport report(nullptr, nullptr);
        // Hands the log session's part of the report to the PDF export controller. The shared
        // pointer is captured by value, so the controller lives as long as this callback does.
        report.setLogSessionReport([pdfExport](const mpb::MeasurementResults& logged, mpb::ResultsList& pdf,
                                               mpb::ResultsList& csv, mpb::ResultsList& json, const QString& separator,
                                               const QString& decimalPoint) {
            pdfExport->AddMeasurementLogReport(logged, pdf, csv, json, separator, decimalPoint);
        });
        mpb::ResultsList history, pdf, csv, json;
        history.add_genericrequest()->mutable_data()->PackFrom(entry);
        const bool printed = report.printHistoricalMeasurementReport(history, pdf, csv, json, ";", ",");
        // The texts are fixed in the lists once the report is built, so the later export still
        // writes German. The translator is taken out before the check, so that the rest of the
        // test runs in English whatever the outcome.
        if (german) QCoreApplication::removeTranslator(&germanCatalogue);
        QVERIFY(printed);
        QCOMPARE(csv.genericrequest_size(), 1);

        // One folder per row, so that each row finds exactly one PDF file and one log CSV file.
        const QString folder = storage.filePath("log-" + tag);
        QVERIFY(QDir().mkpath(folder));
        VexMeasurementResultsServiceClient exports(target);
        for (auto* list : {&pdf, &csv}) {
            list->mutable_resultsavepath()->set_path(folder.toStdString());
            proto::korvane::ds::status::RequestStatus done;
            QVERIFY(list == &pdf ? exports.ExportReportPDF(*list, &done) : exports.ExportReportCSV(*list, &done));
            QVERIFY2(done.successfull(), list == &pdf ? "PDF" : "CSV");
        }

        const QStringList pdfs = filesIn(folder, "*.pdf");
        QCOMPARE(pdfs.size(), 1);
        // The notice may be wrapped over several lines on the page. simplified() turns each run of
        // line breaks and spaces into one space, so it can be found as one sentence.
        const QString text = programOutput("pdftotext", {pdfs.first(), "-"}).simplified();
        QVERIFY2(text.contains("Log-" + tag), qPrintable(text));
        if (notice.isEmpty()) {
            for (const QString word : {"cut", "unterbrochen"}) QVERIFY2(!text.contains(word), qPrintable(text));
        } else {
            // The order is checked as well. If the heading of the method data were not found, its
            // index would be -1 and the comparison would fail, so the heading has to be there too.
            QVERIFY2(text.contains(notice), qPrintable(notice + " not in:\n" + text));
            // Before the method data.
            QVERIFY(text.indexOf(notice) < text.indexOf(german ? "Methodendaten" : "Method data"));
        }

        const QStringList csvs = filesIn(folder, "*_MeasurementLog.csv");
        QCOMPARE(csvs.size(), 1);
        QFile csvFile(csvs.first());
        QVERIFY(csvFile.open(QIODevice::ReadOnly));
        // The byte order mark would otherwise stick to the first heading and break the comparison
        // with it.
        const QStringList lines = QString::fromUtf8(csvFile.readAll()).remove(QChar(0xFEFF)).split('\n');
        QVERIFY(lines.size() > 4);
        // The first line holds the headings of the information block and the second its values.
        // The lines are split at every semicolon without regard to quotes, so no value here, the
        // notice included, may contain one.
        const QStringList header = lines[0].trimmed().split(';'), values = lines[1].trimmed().split(';');
        // The headings are English in the German row too; of the cells checked here, just the
        // notice changes with the language.
        QCOMPARE(header.first(), QString("Serial number"));
        QCOMPARE(values.size(), header.size());
        // The Note column exists only when there is something to say: eight columns without a
        // notice, nine with one.
        if (notice.isEmpty()) {
            QCOMPARE(header.size(), 8);
            QCOMPARE(header.last(), QString("End time"));
        } else {
            QCOMPARE(header.size(), 9);
            QCOMPARE(header.last(), QString("Note"));
            QCOMPARE(values.last(), notice);
        }
        // The fifth cell is the sample name.
        QCOMPARE(values.at(4), "Log-" + tag);
        // Each record's seconds after the start, on the run's own time.
        QStringList cells = lines;
        // Works on a copy, leaving the lines as they were read for the failure message. Without
        // zero-width spaces and quotes a record's line starts with plain cells such as 2,0;7,010;.
        cells.replaceInStrings(QString(QChar(0x200B)), QString()).replaceInStrings("\"", QString());
        // Each record must appear on exactly one line: 4000 ms and 7.02 become 4,0 and 7,020. The
        // same rows are expected when the clock was set back by an hour, which shows that the
        // times come from elapsedms and not from the stamps.
        for (const char* row : {"2,0;7,010;", "4,0;7,020;", "6,0;7,030;"})
            QVERIFY2(cells.filter(QRegularExpression(QString("^") + row)).size() == 1, qPrintable(lines.join('\n')));

        const QString artifacts = qEnvironmentVariable("KORVANE_TEST_ARTIFACTS");
        if (!artifacts.isEmpty() && QDir().mkpath(artifacts))
            programOutput("pdftoppm", {"-f", "1", "-l", "1", "-r", "60", "-png", "-singlefile", pdfs.first(),
                                       artifacts + "/logReport-" + tag});
    }

    // With German chosen, a measurement report with a pH calibration and an audit-trail report
    // written by the backend hold German texts and month names only.
    void germanReportsHoldNoEnglishText() {
        // Three reports are built under German settings: a measurement, an audit trail and a
        // stored conductivity calibration. The settings are then put back, the PDFs are exported,
        // and their joined text is searched for German texts that must occur and English ones that
        // must not.
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(KORVANE_GERMAN_CATALOGUE)));
        QCoreApplication::installTranslator(&german);
        // The translator changes texts but not month names, which depend on the locale, so both
        // are switched here and both are set again below.
        korvane::utils::setDisplayLocale(QLocale(QStringLiteral("de_DE")));
        korvane::clients::ApplicationSettingsServiceClient settings(target);
        proto::korvane::ds::appsettings::DateTimeSettingsResponse stored;
        QVERIFY(settings.GetDateTimeSettings(&stored));
        // A copy is changed; the answer itself keeps the former settings, which are needed to
        // restore them. They are held by the backend and would otherwise carry over to whatever
        // uses it next.
        auto dayMonthYear = stored.datetimesettings();
        dayMonthYear.set_dateformat("3");
        dayMonthYear.set_timeformat("24");
        // With UTC the expected date, 30 December, does not depend on the time zone of the
        // machine.
        dayMonthYear.set_timezone("UTC");
        proto::korvane::ds::status::RequestStatus updated;
        QVERIFY(settings.UpdateDateTimeSettings(dayMonthYear, &updated));
        QVERIFY(updated.successfull());

        // This measurement is not stored; the report is built straight from the message.
        mpb::MeasurementResults measurement;
        measurement.set_sample_id("Probe-3");
        measurement.set_username("Ada");
        auto* ph = measurement.add_result();
        ph->set_sensortype("pH");
        ph->set_measuredvalue("7.02");
        ph->set_measuredunit("pH");
        ph->set_measuredtemperature("24.96");
        // December tells the languages apart, as its short form is Dez. in German and Dec in
        // English.
        ph->set_autoreadenddatetime("2026-12-30T09:00:00Z");
        proto::korvane::ds::phcal::PhCalibrationResultInfo calibration;
        calibration.mutable_payload()->set_dslope(-58.2);
        calibration.mutable_payload()->set_nquality(4);
        calibration.mutable_payload()->set_foundindb(true);
        calibration.mutable_payload()->set_completedat("2026-12-29T08:00:00Z");
        // Two buffers, so that the report has the lines Puffer 1 and Puffer 2 expected below.
        for (double buffer : {4.0, 7.0}) calibration.mutable_payload()->add_measurements()->set_drefphvalue(buffer);
        ph->mutable_calibrationresult()->set_jsoncalibresult(json(calibration));
        mpb::ResultsList measurementPdf, csv, json;
        korvane::sensor::MeasurementPdfReport(nullptr, nullptr).addGeneralMeasurementReport(measurement, measurementPdf, csv, json);

        proto::korvane::ds::audittrail::AuditTrailListResponse trail;
        trail.set_used_sort("-");
        trail.set_date_interval("-");
        trail.set_text_search("-");
        auto* entry = trail.add_audittrail();
        entry->set_log_id("1");
        entry->set_ts_at("2026-12-30T09:00:00Z");
        // The event is given in English, yet the PDF must read Kalibrierung abgeschlossen, so the
        // report has to translate stored event names too.
        entry->set_product_event("Calibration Finished");
        entry->set_item("Calibration");
        mpb::ResultsList auditPdf;
        PdfExportController(nullptr, nullptr).addAuditTrailReport(trail, auditPdf);

        // A stored conductivity calibration: its parameter reads as the rest of the report.
        proto::korvane::ds::condcal::CondCalibrationResultInfo cond;
        cond.mutable_payload()->set_calibstandard(1413);
        cond.mutable_payload()->set_calibstandardunit("µS/cm");
        cond.mutable_payload()->set_cellconstant(0.4751);
        cond.mutable_payload()->set_bvalid(true);
        proto::korvane::ds::condcal::AddCondCalibrationResult addCond;
        addCond.set_sensor_uniqueid(sensorId());
        // The list declared above hides the function json, hence the leading colons.
        addCond.set_resultjsonstd(::json(cond));
        addCond.set_username("Ada");
        proto::korvane::ds::condcal::CondCalibrationResultResponse condStored;
        QVERIFY(CondCalibrationServiceClient(target).AddNewCondCalibrationResult(addCond, &condStored));
        QVERIFY(condStored.status().successfull());
        mpb::ResultsList condHistory, condPdf, condCsv, condJson;
        addEntry<cal::CalibrationResult>(condHistory, condStored.calibrationresult().header().itemuuid());
        QVERIFY(korvane::sensor::MeasurementPdfReport(nullptr, nullptr)
                    .printHistoricalMeasurementReport(condHistory, condPdf, condCsv, condJson, ";", ","));

        // From here on the German settings are no longer needed. The backend's date settings are
        // restored before the export as well, and the PDF must still read 30 Dez. 2026, so dates
        // as well as texts are settled when the lists are built.
        QCoreApplication::removeTranslator(&german);
        korvane::utils::setDisplayLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(settings.UpdateDateTimeSettings(stored.datetimesettings(), &updated));

        VexMeasurementResultsServiceClient exports(target);
        const QString folder = storage.filePath("german");
        QVERIFY(QDir().mkpath(folder));
        QString text;
        // Each list becomes a PDF file of its own, which makes the three files counted below.
        for (auto* list : {&measurementPdf, &auditPdf, &condPdf}) {
            list->mutable_resultsavepath()->set_path(folder.toStdString());
            proto::korvane::ds::status::RequestStatus status;
            QVERIFY(exports.ExportReportPDF(*list, &status));
            QVERIFY(status.successfull());
        }
        const QStringList pdfs = filesIn(folder, "*.pdf");
        QCOMPARE(pdfs.size(), 3);
        for (const QString& pdf : pdfs) text += programOutput("pdftotext", {"-layout", pdf, "-"});
        // Of the three files, just the one with the conductivity calibration is drawn; it is
        // recognised by its German title, as the file names are not checked here.
        const QString artifacts = qEnvironmentVariable("KORVANE_TEST_ARTIFACTS");
        if (!artifacts.isEmpty() && QDir().mkpath(artifacts))
            for (const QString& pdf : pdfs)
                if (programOutput("pdftotext", {pdf, "-"}).contains(QStringLiteral("Leitfähigkeitskalibrierung")))
                    programOutput("pdftoppm", {"-f", "1", "-l", "1", "-r", "60", "-png", "-singlefile", pdf,
                                               artifacts + "/germanConductivityCalibration"});
        for (const QString expected : {"Allgemeine Messung", "Puffer 1:", "Puffer 2:", "Gemessene Temperatur:",
                                       "Leitfähigkeitskalibrierung", "Leitfähigkeit",
                                       "30 Dez. 2026", "Audit-Trail", "Sortiert nach Spalte:", "Gerätedetails",
                                       "Beschreibung", "Kalibrierung abgeschlossen", "Systembenutzer"})
            QVERIFY2(text.contains(expected), qPrintable(expected + " not in:\n" + text));
        // Hides the translator member of the same name within this test. The match is
        // case-sensitive and for whole words, so Dec is found in 30 Dec 2026 but not inside a
        // longer word. The last alternative finds a label cut short with three dots.
        const QRegularExpression english(
            QStringLiteral("\\b(Dec|Buffer|Measured|Conductivity|Audit Trail|Sorted By|Date Interval|Full text|Device details|"
                           "Serial number|Software version|Description|Comment|Calibration Finished|System User)\\b|Temp\\.\\.\\."));
        // On failure the first English word found is named ahead of the full text.
        QVERIFY2(!english.match(text).hasMatch(), qPrintable(english.match(text).captured() + " in:\n" + text));
    }
};

// Provides main() with the application object that translators and event loop need. The class is
// defined in this source file, so the generated moc code has to be included after it.
QTEST_MAIN(ReportBackendTest)
#include "ReportBackendTest.moc"
