// The export controller against fake backend services on one loopback server: the automatic
// export of a finished logger run (refusals, formats, stems, one signal per start) and the
// audit-trail export as the product report (locations, failures, the job-thread call, shutdown
// during a job).
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/measurement/MeasurementExportController.h"
#include "frontend/measurement/MeasurementPdfReport.h"
#include "frontend/measurement/PdfExportController.h"
#include "frontend/results/ExportController.h"
#include "frontend/results/IAuditTrailExportSource.h"
#include "frontend/results/ResultsController.h"
#include "HeldAnswer.h"
#include "korvane_datastructures_common.pb.h"
#include "korvane_measurementresults_service.grpc.pb.h"
#include "utils/StorageRoots.h"

#include <grpcpp/grpcpp.h>

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTranslator>
#include <QtConcurrent>
#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

using grpc::ServerContext;
using grpc::Status;
using korvane::frontend::ExportController;
using Type = ExportController::ReportType;
namespace common = proto::korvane::ds::common;
namespace mpb = proto::korvane::ds::measurement;

namespace {

// The export calls as "<kind> <path> <stem> <entries>"; a call listed in refused answers "not
// successful", one in down fails in transport. While held, PDF calls wait.
class Exports final : public grpc::korvane::vex::measurementresults::MeasurementResultsService::Service {
public:
    Status GetASpecificMeasurementResult(ServerContext*, const common::UniqueID* id,
                                         mpb::MeasurementResultsResponse* r) override {
        r->mutable_measurementresults()->set_sample_id("S-" + id->uuid());
        r->mutable_status()->set_successfull(true);
        return Status::OK;
    }
    Status ExportReportPDF(ServerContext*, const mpb::ResultsList* l, proto::korvane::ds::status::RequestStatus* r) override {
        std::unique_lock<std::mutex> lock(mutex);
        ++pdfArrivals;
        arrived.notify_all();
        pdfAnswers.waitWhileHeld(lock);
        return answer("PDF", *l, r);
    }
    Status ExportReportCSV(ServerContext*, const mpb::ResultsList* l, proto::korvane::ds::status::RequestStatus* r) override {
        std::lock_guard<std::mutex> lock(mutex);
        return answer("CSV", *l, r);
    }
    Status ExportReportJSON(ServerContext*, const mpb::ResultsList* l, proto::korvane::ds::status::RequestStatus* r) override {
        std::lock_guard<std::mutex> lock(mutex);
        return answer("JSON", *l, r);
    }
    Status answer(const QString& kind, const mpb::ResultsList& list, proto::korvane::ds::status::RequestStatus* r) {
        const QString call = kind + " " + QString::fromStdString(list.resultsavepath().path());
        calls << QString("%1 %2 %3").arg(call, QString::fromStdString(list.reportfilename())).arg(list.genericrequest_size());
        users << QString::fromStdString(list.generated_by_user());
        mpb::MeasurementResults record;
        if (kind == "CSV" && list.genericrequest_size() > 0 && list.genericrequest(0).data().UnpackTo(&record))
            csvCharacters = QString::fromStdString(record.csv_export().separator() + record.csv_export().decimalpoint());
        proto::korvane::ds::audittrail::AuditTrailListResponse trail;
        if (list.genericrequest_size() > 0 && list.genericrequest(0).data().UnpackTo(&trail))
            for (const auto& entry : trail.audittrail()) {
                const auto& details = entry.detailslist().detailskeyvaluelist();
                auditRows << kind + " " + QString::fromStdString(entry.product_event() + "|" + entry.item() + "|" +
                                                                 entry.user_name() + "|" +
                                                                 (details.empty() ? "" : details[0].key()));
            }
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
    void hold(bool on) { on ? pdfAnswers.hold() : pdfAnswers.release(); }
    void fail(QStringList refusedCalls, QStringList downCalls = {}) {
        std::lock_guard<std::mutex> lock(mutex);
        refused = std::move(refusedCalls);
        down = std::move(downCalls);
    }
    // True once that many PDF calls have reached the service, within the time.
    bool waitForPdfCalls(int count, std::chrono::seconds timeout) {
        std::unique_lock<std::mutex> lock(mutex);
        return arrived.wait_for(lock, timeout, [&] { return pdfArrivals >= count; });
    }
    std::mutex mutex;
    korvane::testsupport::HeldAnswer pdfAnswers{mutex};
    std::condition_variable arrived;
    int pdfArrivals = 0;
    QStringList calls;
    QStringList users;
    QStringList auditRows;  // "<kind> <event>|<item>|<user>|<first detail name>" of each audit entry
    QString csvCharacters;
    QStringList refused;
    std::string reason;  // the text of a refusal
    int code = 0;        // its code
    QStringList down;
};

class Trail final : public korvane::frontend::IAuditTrailExportSource {
public:
    proto::korvane::ds::audittrail::AuditTrailListResponse auditTrailListForExport() override {
        calledOn = QThread::currentThread();
        proto::korvane::ds::audittrail::AuditTrailListResponse trail;
        auto* entry = trail.add_audittrail();
        entry->set_product_event("Calibration Finished");
        entry->set_item("Calibration");
        auto* detail = entry->mutable_detailslist()->add_detailskeyvaluelist();
        detail->set_key("Sensor ID");
        detail->set_value("S1");
        // A log-in of a user this database holds, and one of a user it does not (an import
        // replaced the users): the backend names the user the entry recorded, without a link.
        for (const bool held : {true, false}) {
            auto* login = trail.add_audittrail();
            login->set_event(proto::korvane::ds::audittrail::kUserLogin);
            login->set_item("User Management");
            login->set_user_name(held ? "Ann Admin" : "Bob Builder (bob)");
            if (held) login->mutable_useruuidpair()->set_itemuuid("{aaaaaaaa-0000-4000-a000-000000000001}");
        }
        return trail;
    }
    QThread* calledOn = nullptr;
};

mpb::MeasurementResults run() {
    mpb::MeasurementResults results;
    results.mutable_header()->set_itemuuid("m-1");
    auto* result = results.add_result();
    result->set_sensortype("ORP");
    result->set_autoreadendtime("2024-01-01T10:00:00");
    return results;
}

}  // namespace

class ExportControllerTest : public QObject {
    Q_OBJECT

    Exports exports;
    std::unique_ptr<grpc::Server> server;
    QTranslator english;
    std::unique_ptr<UserMangementController> users;
    std::unique_ptr<ResultsController> results;
    std::shared_ptr<Trail> trail = std::make_shared<Trail>();
    std::shared_ptr<PdfExportController> pdfExport = std::make_shared<PdfExportController>(nullptr, nullptr);
    std::shared_ptr<korvane::sensor::MeasurementPdfReport> report =
        std::make_shared<korvane::sensor::MeasurementPdfReport>(nullptr, nullptr);
    std::unique_ptr<ExportController> controller;

    static QString shareName(const QString& path) { return path == "/mnt/share" ? QString("office") : QString(); }

    // The map of one automatic export, after its signal.
    QVariantMap autoExport(const QString& path, const QString& fileName, bool pdf, bool csv, bool json) {
        QSignalSpy finished(controller.get(), &ExportController::autoExportFinished);
        if (!controller->autoExportMeasurementLog(run(), path, fileName, pdf, csv, json)) return {{"refused", true}};
        if (!finished.wait(30000) && finished.isEmpty()) return {{"no signal", true}};
        return finished.first().first().toMap();
    }

private slots:
    void initTestCase() {
        grpc::ServerBuilder builder;
        int port = 0;
        builder.AddListeningPort("127.0.0.1:0", grpc::InsecureServerCredentials(), &port);
        builder.RegisterService(&exports);
        server = builder.BuildAndStart();
        QVERIFY(port > 0);
        qputenv("KORVANE_LEDGERD_GRPC_PORT", QByteArray::number(port));
        QVERIFY(english.load(QStringLiteral(KORVANE_ENGLISH_CATALOGUE)));
        QCoreApplication::installTranslator(&english);
        users = std::make_unique<UserMangementController>(nullptr, nullptr, nullptr, nullptr);
        results = std::make_unique<ResultsController>(nullptr, nullptr, nullptr, nullptr, nullptr,
                                                      "127.0.0.1:" + std::to_string(port));
        results->setCsvSeperator("SEMICOLON");
        results->setCsvDecimalPoint("COMMA");
        controller = std::make_unique<ExportController>(nullptr, users.get(), results.get(), trail, pdfExport, report,
                                                        &ExportControllerTest::shareName);
    }
    void cleanupTestCase() {
        controller.reset();
        server->Shutdown();
    }
    void init() {
        exports.fail({});
        exports.take();
    }

    void refusedStarts() {
        QSignalSpy finished(controller.get(), &ExportController::autoExportFinished);
        QVERIFY(!controller->autoExportMeasurementLog(run(), "", "Run", true, true, true));
        QVERIFY(!controller->autoExportMeasurementLog(run(), "/media/usb", "Run", false, false, false));
        QTest::qWait(50);  // a refused start must not report later
        QCOMPARE(finished.count(), 0);
        QCOMPARE(exports.take(), QStringList());
    }

    void formatsAndStems_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<bool>("csv");
        QTest::addColumn<bool>("json");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("stem gets its underscore")
            << "E2E-Auto" << true << true << true
            << QStringList({"PDF /media/usb E2E-Auto_ 1", "CSV /media/usb E2E-Auto_ 1"});
        QTest::newRow("stem ending with underscore") << "Run_" << false << true << false
                                                     << QStringList({"CSV /media/usb Run_ 1"});
        QTest::newRow("no name: the builder's stem") << "" << true << false << true
                                                     << QStringList({"PDF /media/usb Total-export_Measurement_ 1"});
    }
    void formatsAndStems() {
        QFETCH(QString, fileName);
        QFETCH(bool, pdf);
        QFETCH(bool, csv);
        QFETCH(bool, json);
        const QVariantMap map = autoExport("/media/usb", fileName, pdf, csv, json);
        QCOMPARE(map, QVariantMap({{"status", true}}));
        QTEST(exports.take(), "calls");
        QVERIFY(!controller->isRunning());
        // The results screen's CSV choices, taken when the export started.
        if (csv) QCOMPARE(exports.csvCharacters, QString(";,"));
    }

    void oneExportAtATime() {
        QSignalSpy finished(controller.get(), &ExportController::autoExportFinished);
        exports.hold(true);
        QVERIFY(controller->autoExportMeasurementLog(run(), "/media/usb", "A", true, false, false));
        QVERIFY(!controller->autoExportMeasurementLog(run(), "/media/usb", "B", true, false, false));
        exports.hold(false);
        QVERIFY(finished.wait(30000));
        QTest::qWait(100);  // the refused one must not report as well
        QCOMPARE(finished.count(), 1);
        QCOMPARE(exports.take(), QStringList({"PDF /media/usb A_ 1"}));
        // Free again afterwards.
        QCOMPARE(autoExport("/media/usb", "C", true, false, false), QVariantMap({{"status", true}}));
    }

    void failedFormatsFailTheLocation() {
        // A CSV refused after a written PDF: a file is missing, the location failed.
        exports.fail({"CSV /mnt/share"});
        QCOMPARE(autoExport("/mnt/share", "Run", true, true, false),
                 QVariantMap({{"status", false}, {"mountPath", "/mnt/share"}, {"connName", "office"},
                              {"errorMsg", "Error at Target office"}}));
        // A full drive: the backend's reason is carried into the text, for a PDF and for a list.
        exports.reason = "No space left on device";
        for (const QString refused : {"PDF /mnt/share", "CSV /mnt/share"}) {
            exports.fail({refused});
            QCOMPARE(autoExport("/mnt/share", "Run", true, true, false),
                     QVariantMap({{"status", false}, {"mountPath", "/mnt/share"}, {"connName", "office"},
                                  {"reason", "No space left on device"},
                                  {"errorMsg", "Error at Target office(No space left on device)"}}));
        }
        // A location that is not there (a stick pulled after the page listed it) is not found; one
        // that is there but cannot be written (a write-protected stick) says so, in German too.
        exports.code = proto::korvane::ds::common::kNoFileLocaionAccess;
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(KORVANE_GERMAN_CATALOGUE)));
        const struct {
            std::string backendReason;
            bool inGerman;
            QString reason;
            QString errorMsg;
        } refusals[] = {
            {korvane::utils::STORAGE_LOCATION_MISSING, false, "Not found", "Error at Target office(Not found)"},
            {korvane::utils::STORAGE_LOCATION_NOT_WRITABLE, false, "Cannot be written",
             "Error at Target office(Cannot be written)"},
            {korvane::utils::STORAGE_LOCATION_NOT_WRITABLE, true, "nicht beschreibbar",
             "Fehler am Ziel office (nicht beschreibbar)"},
        };
        for (const auto& refusal : refusals) {
            exports.reason = refusal.backendReason;
            if (refusal.inGerman) QCoreApplication::installTranslator(&german);
            for (const QString refused : {"PDF /mnt/share", "CSV /mnt/share"}) {
                exports.fail({refused});
                QCOMPARE(autoExport("/mnt/share", "Run", true, true, false),
                         QVariantMap({{"status", false}, {"mountPath", "/mnt/share"}, {"connName", "office"},
                                      {"reason", refusal.reason}, {"errorMsg", refusal.errorMsg}}));
            }
            QCoreApplication::removeTranslator(&german);
        }
        exports.code = 0;
        exports.reason.clear();
        // The PDF call failing in transport.
        exports.fail({}, {"PDF /media/usb"});
        QCOMPARE(autoExport("/media/usb", "Run", true, true, false),
                 QVariantMap({{"status", false}, {"errorMsg", "ExportReportPDF grpc response failed !"}}));
        exports.take();
    }

    void auditTrailExport() {
        // A refused PDF at the first location: the second is not tried.
        exports.fail({"PDF /mnt/share"});
        QVariantMap map = controller->exportProductReport({"/mnt/share", "/media/usb"}, Type::Audit_Trail_Export_Type);
        QCOMPARE(map, QVariantMap({{"status", false}, {"mountPath", "/mnt/share"}, {"connName", "office"},
                                   {"errorMsg", "Error at Target office"}}));
        QCOMPARE(exports.take(), QStringList({"PDF /mnt/share AuditTrail-export_ 1"}));

        // An empty path: no call, the locations after it are not tried.
        exports.fail({});
        map = controller->exportProductReport({"", "/media/usb"}, Type::Audit_Trail_Export_Type);
        QCOMPARE(map, QVariantMap({{"status", false}, {"mountPath", ""}, {"connName", ""}}));
        QCOMPARE(exports.take(), QStringList());

        // Prepared on the GUI thread, written from a job thread.
        trail->calledOn = nullptr;
        const ExportController::ProductReportJob prepared = controller->prepareProductReport(Type::Audit_Trail_Export_Type);
        QCOMPARE(trail->calledOn, QThread::currentThread());
        QFuture<QVariantMap> job = QtConcurrent::run([prepared] { return prepared({"/media/usb", "/mnt/share"}); });
        QTRY_VERIFY_WITH_TIMEOUT(job.isFinished(), 30000);
        QCOMPARE(job.result(), QVariantMap({{"status", true}}));
        QCOMPARE(exports.take(), QStringList({"PDF /media/usb AuditTrail-export_ 1", "CSV /media/usb AuditTrail-export_ 1",
                                              "PDF /mnt/share AuditTrail-export_ 1", "CSV /mnt/share AuditTrail-export_ 1"}));
        QCOMPARE(exports.users.last(), users->currentUser());
        // The synchronous export from another thread would read the controllers there: refused.
        job = QtConcurrent::run([this] {
            return controller->exportProductReport({"/media/usb"}, Type::Audit_Trail_Export_Type);
        });
        QTRY_VERIFY_WITH_TIMEOUT(job.isFinished(), 30000);
        QCOMPARE(job.result(), QVariantMap({{"status", false}}));
        QCOMPARE(exports.take(), QStringList());

        // Only the audit trail is a product report; without a source it fails.
        QCOMPARE(controller->exportProductReport({"/media/usb"}, Type::Measurement_Log_Auto_Type),
                 QVariantMap({{"status", false}}));
        ExportController withoutTrail(nullptr, users.get(), nullptr, nullptr, pdfExport, report, {});
        QCOMPARE(withoutTrail.exportProductReport({"/media/usb"}, Type::Audit_Trail_Export_Type),
                 QVariantMap({{"status", false}}));
        QCOMPARE(exports.take(), QStringList());
    }

    // In German the PDF prints the entries' texts as the screen shows them; the table keeps them as
    // stored; both name the same users: the system's, a held user and one the database does not hold.
    void auditTrailPdfInGermanTableAsStored() {
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(KORVANE_GERMAN_CATALOGUE)));
        QCoreApplication::installTranslator(&german);
        const auto restore = qScopeGuard([&german] { QCoreApplication::removeTranslator(&german); });
        exports.auditRows.clear();
        QCOMPARE(controller->exportProductReport({"/media/usb"}, Type::Audit_Trail_Export_Type),
                 QVariantMap({{"status", true}}));
        QCOMPARE(exports.auditRows,
                 QStringList({"PDF Kalibrierung abgeschlossen|Kalibrierung|Systembenutzer|Sensor-ID",
                              "PDF Anmeldung|Benutzerverwaltung|Ann Admin|",
                              "PDF Anmeldung|Benutzerverwaltung|Bob Builder (bob) (nicht in Datenbank)|",
                              "CSV Calibration Finished|Calibration|System User|Sensor ID",
                              "CSV |User Management|Ann Admin|",
                              "CSV |User Management|Bob Builder (bob) (not in database)|"}));
    }

    // The measurement export hands the audit-trail export to this controller. Destroyed while its
    // job waits in the backend (as at shutdown), it waits for the job, which needs nothing of the
    // GUI thread: the audit list was taken when the export started.
    void shutdownDuringAnAuditTrailExport() {
        korvane::sensor::MeasurementExportDependencies deps;
        deps.exportOtherReport = [this](int type) {
            return controller->prepareProductReport(static_cast<Type>(type));
        };
        auto measurementExport = std::make_unique<korvane::sensor::MeasurementExportController>(std::move(deps));
        trail->calledOn = nullptr;
        int arrivalsBefore = 0;
        {
            std::lock_guard<std::mutex> lock(exports.mutex);
            arrivalsBefore = exports.pdfArrivals;
        }
        exports.hold(true);
        measurementExport->exportToLocations({"/media/usb"}, static_cast<int>(Type::Audit_Trail_Export_Type));
        QCOMPARE(trail->calledOn, QThread::currentThread());
        // Released once the job's call is in the backend; a job that never gets there is stuck.
        std::thread releaser([this, arrivalsBefore] {
            if (!exports.waitForPdfCalls(arrivalsBefore + 1, std::chrono::seconds(30))) {
                std::fprintf(stderr, "the export job never reached the backend: deadlocked at shutdown\n");
                std::abort();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            exports.hold(false);
        });
        measurementExport.reset();
        releaser.join();
        QCOMPARE(exports.take(), QStringList({"PDF /media/usb AuditTrail-export_ 1", "CSV /media/usb AuditTrail-export_ 1"}));
    }
};

QTEST_GUILESS_MAIN(ExportControllerTest)
#include "ExportControllerTest.moc"
